/*
 * Selects the spectrogram kind for DetachedGraphWindow and forwards the processor and parameter
 * state, with no further setup.
 */
#pragma once

#include "ui/visualisation/windows/DetachedGraphWindow.h"

namespace IXENWindowing
{
// The detached spectrogram window.
class SpectrogramWindow : public DetachedGraphWindow
{
public:
    SpectrogramWindow (IXENLimiterAudioProcessor& processorToUse, juce::AudioProcessorValueTreeState& state)
        : DetachedGraphWindow (GraphKind::spectrogram, processorToUse, state)
    {
    }
};
} // namespace IXENWindowing
