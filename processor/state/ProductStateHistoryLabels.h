#pragma once

#include <juce_core/juce_core.h>

namespace ProductState
{
// The history label of a state property whose change records a history row, or empty text for any
// other property.
juce::String historyLabelForProperty (const juce::Identifier& property);

inline const juce::String presetTrackingLabel { "Preset tracking" };
} // namespace ProductState
