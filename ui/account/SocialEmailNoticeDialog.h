#pragma once

#include "platform/pacing/TickOnce.h"
#include "ui/locale/LocaleListener.h"
#include "ui/theme/ThemeRefreshable.h"
#include "ui/dialogs/DialogPillButtonLookAndFeel.h"

#include <functional>

// Tells the user that a social sign-in gave the account a generated relay address, shows it with a copy
// button and continues the sign-in once the user confirms.
class SocialEmailNoticeDialog : public juce::Component,
                                public Theme::ThemeRefreshable,
                                private LocaleListener
{
public:
    SocialEmailNoticeDialog (const juce::String& email, std::function<void()> onContinue);
    ~SocialEmailNoticeDialog() override;

    int preferredHeightForWidth (int width) const;
    int titleHeightForWidth (int width) const;

    void applyLocaleStrings();
    void applyThemeColours();
    void refreshThemeColours() override;
    void finish();
    void copyAddress();

    void paint (juce::Graphics&) override;
    void resized() override;

    juce::TextButton& getContinueButton() noexcept { return continueButton; }
    juce::TextButton& getCopyButton() noexcept { return copyButton; }
    juce::Label& getEmailLabel() noexcept { return emailLabel; }

private:
    void localeChanged() override;
    void resetCopied();

    juce::String email;
    std::function<void()> continueCallback;
    bool copied = false;
    juce::Label titleLabel, bodyLabel, emailLabel;
    juce::TextButton continueButton, copyButton;
    DialogPillButtonLookAndFeel pillStyle;
    // Puts the copy button's text back a moment after a copy.
    TickOnce copiedReset { *this, [this] { resetCopied(); } };

    JUCE_DECLARE_WEAK_REFERENCEABLE (SocialEmailNoticeDialog)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SocialEmailNoticeDialog)
};
