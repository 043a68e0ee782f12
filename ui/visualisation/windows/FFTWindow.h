#pragma once

#include "ui/visualisation/windows/DetachedGraphWindow.h"

namespace IXENWindowing
{
// The detached spectrum window.
class FFTWindow : public DetachedGraphWindow
{
public:
    FFTWindow (IXENLimiterAudioProcessor& processor, juce::AudioProcessorValueTreeState& state)
        : DetachedGraphWindow (GraphKind::spectrum, processor, state)
    {
    }
};
} // namespace IXENWindowing
