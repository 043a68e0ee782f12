#pragma once

#include "ui/presets/PresetQuestionCard.h"

// Asks before a user preset is deleted, naming it, and naming the other limiter stage's twin that goes
// with it when there is one.
class CustomPresetDeleteDialog : public PresetQuestionCard
{
public:
    // twinText: the other stage's preset that is deleted too, as shown to the user; empty when none.
    explicit CustomPresetDeleteDialog (const juce::String& presetName, const juce::String& twinText = {});

    juce::String getMessage() const override;
    juce::TextButton& getDeleteButton() noexcept { return getConfirmButton(); }

private:
    juce::String presetName;
    juce::String twinText;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CustomPresetDeleteDialog)
};
