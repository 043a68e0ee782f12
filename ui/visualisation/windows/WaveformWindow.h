/*
 * Selects the waveform kind for DetachedGraphWindow and forwards the processor and parameter
 * state, with no further setup.
 */
#pragma once

#include "ui/visualisation/windows/DetachedGraphWindow.h"

namespace IXENWindowing
{
// The detached waveform window.
class WaveformWindow : public DetachedGraphWindow
{
public:
    WaveformWindow (IXENLimiterAudioProcessor& processorToUse, juce::AudioProcessorValueTreeState& state)
        : DetachedGraphWindow (GraphKind::waveform, processorToUse, state)
    {
    }
};
} // namespace IXENWindowing
