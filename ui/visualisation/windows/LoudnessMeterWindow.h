/*
 * Fixes the graph kind to loudness and adds no state of its own; DetachedGraphWindow gets the
 * processor and parameter state.
 */
#pragma once

#include "ui/visualisation/windows/DetachedGraphWindow.h"

namespace IXENWindowing
{
// The detached loudness meter window.
class LoudnessMeterWindow : public DetachedGraphWindow
{
public:
    LoudnessMeterWindow (IXENLimiterAudioProcessor& processorToUse, juce::AudioProcessorValueTreeState& state)
        : DetachedGraphWindow (GraphKind::loudness, processorToUse, state)
    {
    }
};
} // namespace IXENWindowing
