#pragma once

#include "ui/locale/LocaleListener.h"
#include "ui/dialogs/PresetDialogPillButtonLookAndFeel.h"
#include "ui/theme/ThemeRefreshable.h"

#include <functional>

// A question about a preset on the preset dialog card: the title and message painted, cancel on the left and
// the confirming button on the right. A press detaches the card, clears both callbacks and posts the one
// pressed; the owner destroys the card.
class PresetQuestionCard : public juce::Component,
                           public Theme::ThemeRefreshable,
                           private LocaleListener
{
public:
    ~PresetQuestionCard() override;

    std::function<void()> onConfirmCallback;
    std::function<void()> onCancelCallback;

    void paint (juce::Graphics&) override;
    void resized() override;
    void refreshThemeColours() override;
    void localeChanged() override;

    // The message in the current language.
    virtual juce::String getMessage() const = 0;
    juce::TextButton& getConfirmButton() noexcept { return confirmButton; }
    juce::TextButton& getCancelButton() noexcept { return cancelButton; }

protected:
    // The locale keys of the title and of the confirming button; both buttons are buttonWidth wide.
    PresetQuestionCard (const char* titleKey, const char* confirmKey, int buttonWidth);

private:
    void finish (bool confirmed);

    const char* titleKey;
    const char* confirmKey;
    int buttonWidth;
    juce::TextButton confirmButton;
    juce::TextButton cancelButton;
    PresetDialogPillButtonLookAndFeel pillLookAndFeel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetQuestionCard)
};
