#pragma once

#include "ui/locale/LocaleListener.h"
#include "ui/presets/PresetDialogPillButtonLookAndFeel.h"
#include "ui/theme/ThemeRefreshable.h"

#include <functional>

// Asks before a user preset is deleted, naming it, and naming the other limiter stage's twin that goes
// with it when there is one. A press detaches the card and posts the matching callback.
class CustomPresetDeleteDialog : public juce::Component,
                                 public Theme::ThemeRefreshable,
                                 private LocaleListener
{
public:
    // twinText: the other stage's preset that is deleted too, as shown to the user; empty when none.
    explicit CustomPresetDeleteDialog (const juce::String& presetName, const juce::String& twinText = {});
    ~CustomPresetDeleteDialog() override;

    std::function<void()> deleteCallback;
    std::function<void()> cancelCallback;

    void paint (juce::Graphics&) override;
    void resized() override;
    void refreshThemeColours() override;
    void localeChanged() override;

    // The message in the current language.
    juce::String getMessage() const;
    juce::TextButton& getDeleteButton() noexcept { return deleteButton; }
    juce::TextButton& getCancelButton() noexcept { return cancelButton; }

private:
    void finish (bool confirmed);

    juce::String presetName;
    juce::String twinText;
    juce::TextButton deleteButton;
    juce::TextButton cancelButton;
    PresetDialogPillButtonLookAndFeel pillLookAndFeel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CustomPresetDeleteDialog)
};
