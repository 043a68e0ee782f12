#pragma once

#include "ui/theme/ThemeRefreshable.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

class DialogPillButtonLookAndFeel;

// The small themed card an account form shows when an action fails: a bold title, a wrapped message
// and one OK button that takes the card out of its parent. The owner deletes it later.
class CustomErrorDialog : public juce::Component,
                          public Theme::ThemeRefreshable
{
public:
    CustomErrorDialog (const juce::String& title, const juce::String& message);
    ~CustomErrorDialog() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void refreshThemeColours() override;

    void onClose();

    static DialogPillButtonLookAndFeel& getDialogLookAndFeel();

    // The readable text colour over a fill: the default primary text over dark fills, near-black over light.
    static juce::Colour textColourFor (juce::Colour fill);

    juce::String getTitle() const { return title; }
    juce::String getMessage() const { return message; }
    juce::TextButton& getOkButton() noexcept { return okButton; }

    std::function<void()> onDismissed;

private:
    juce::String title;
    juce::String message;
    juce::TextButton okButton;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CustomErrorDialog)
};
