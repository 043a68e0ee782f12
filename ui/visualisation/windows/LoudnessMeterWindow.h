#pragma once

#include "ui/visualisation/windows/DetachedGraphWindow.h"

namespace IXENWindowing
{
// The detached loudness meter window.
class LoudnessMeterWindow : public DetachedGraphWindow
{
public:
    LoudnessMeterWindow (IXENLimiterAudioProcessor& processor, juce::AudioProcessorValueTreeState& state)
        : DetachedGraphWindow (GraphKind::loudness, processor, state)
    {
    }
};
} // namespace IXENWindowing
