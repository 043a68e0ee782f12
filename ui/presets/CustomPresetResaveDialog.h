#pragma once

#include "ui/locale/LocaleListener.h"
#include "ui/presets/PresetDialogPillButtonLookAndFeel.h"
#include "ui/theme/ThemeRefreshable.h"

#include <functional>

// Asks before the selected preset is written again over its file. A press detaches the card, clears both
// callbacks and posts the one pressed; the owner destroys the card.
class CustomPresetResaveDialog : public juce::Component,
                                 public Theme::ThemeRefreshable,
                                 private LocaleListener
{
public:
    explicit CustomPresetResaveDialog (const juce::String& message);
    ~CustomPresetResaveDialog() override;

    std::function<void()> onConfirmCallback;
    std::function<void()> onCancelCallback;

    void paint (juce::Graphics&) override;
    void resized() override;
    void refreshThemeColours() override;
    void localeChanged() override;

    const juce::String& getMessage() const noexcept { return message; }
    juce::TextButton& getConfirmButton() noexcept { return confirmButton; }
    juce::TextButton& getCancelButton() noexcept { return cancelButton; }

private:
    void finish (bool confirmed);

    juce::String message;
    juce::TextButton confirmButton;
    juce::TextButton cancelButton;
    PresetDialogPillButtonLookAndFeel pillLookAndFeel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CustomPresetResaveDialog)
};
