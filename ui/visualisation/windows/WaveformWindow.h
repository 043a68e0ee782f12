#pragma once

#include "ui/visualisation/windows/DetachedGraphWindow.h"

namespace IXENWindowing
{
// The detached waveform window.
class WaveformWindow : public DetachedGraphWindow
{
public:
    WaveformWindow (IXENLimiterAudioProcessor& processor, juce::AudioProcessorValueTreeState& state)
        : DetachedGraphWindow (GraphKind::waveform, processor, state)
    {
    }
};
} // namespace IXENWindowing
