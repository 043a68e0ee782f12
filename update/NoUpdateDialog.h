#pragma once

#include "ui/dialogs/PresetDialogPillButtonLookAndFeel.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The short notice after a check the user asked for: "up to date", or that the check failed. It owns
// itself: OK closes it, and the up-to-date notice also closes after three seconds; the failure stays until
// the user has read it. Deletion is always posted, never done inside the button's own click.
class NoUpdateDialog : public juce::Component
{
public:
    static constexpr int autoCloseMs = 3000;

    // Builds the notice, centres it over the owner and shows it.
    static juce::Component::SafePointer<NoUpdateDialog> showOver (juce::Component& owner, const juce::String& installedVersion);
    // The same notice saying that the check could not be made.
    static juce::Component::SafePointer<NoUpdateDialog> showFailureOver (juce::Component& owner);

    explicit NoUpdateDialog (const juce::String& installedVersion);
    NoUpdateDialog (const juce::String& title, const juce::String& message);
    ~NoUpdateDialog() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    juce::TextButton& getOkButton() noexcept { return okButton; }
    juce::Label& getTitleLabel() noexcept { return titleLabel; }
    juce::Label& getMessageLabel() noexcept { return messageLabel; }

    // Takes the notice off its parent now and deletes it on a later turn of the message loop; once only.
    static void closeLater (juce::Component::SafePointer<NoUpdateDialog> notice);

private:
    static juce::Component::SafePointer<NoUpdateDialog> show (juce::Component& owner, std::unique_ptr<NoUpdateDialog> notice,
                                                              bool closesItself);

    juce::Label titleLabel, messageLabel;
    PresetDialogPillButtonLookAndFeel pillLookAndFeel;
    juce::TextButton okButton { "OK" };
    bool closing = false;

    JUCE_DECLARE_NON_COPYABLE (NoUpdateDialog)
};
