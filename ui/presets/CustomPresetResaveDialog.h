#pragma once

#include "ui/presets/PresetQuestionCard.h"

// Asks before the selected preset is written again over its file.
class CustomPresetResaveDialog : public PresetQuestionCard
{
public:
    explicit CustomPresetResaveDialog (const juce::String& message);

    juce::String getMessage() const override { return message; }

private:
    juce::String message;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CustomPresetResaveDialog)
};
