#pragma once

#include "account/SocialSignIn.h"
#include "ui/locale/LocaleManager.h"

#include <juce_gui_basics/juce_gui_basics.h>

// Text helpers shared by the account dialogs.
namespace AccountDialogText
{
inline juce::String tr (const char* key)
{
    return LocaleManager::getInstance().getString (key);
}

// The provider as the texts name it ("Apple", "Google"); social::providerName is the server's word.
inline juce::String providerDisplayName (social::Provider provider)
{
    return provider == social::Provider::Apple ? "Apple" : "Google";
}

// Sets a button's text only when it changes, so a language refresh does not repaint every button.
inline void setButtonText (juce::Button& button, const juce::String& text)
{
    if (button.getButtonText() != text)
    {
        button.setButtonText (text);
        button.repaint();
    }
}
} // namespace AccountDialogText
