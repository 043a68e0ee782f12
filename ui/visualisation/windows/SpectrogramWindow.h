#pragma once

#include "ui/visualisation/windows/DetachedGraphWindow.h"

namespace IXENWindowing
{
// The detached spectrogram window.
class SpectrogramWindow : public DetachedGraphWindow
{
public:
    SpectrogramWindow (IXENLimiterAudioProcessor& processor, juce::AudioProcessorValueTreeState& state)
        : DetachedGraphWindow (GraphKind::spectrogram, processor, state)
    {
    }
};
} // namespace IXENWindowing
