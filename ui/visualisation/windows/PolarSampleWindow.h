#pragma once

#include "ui/visualisation/windows/DetachedGraphWindow.h"

namespace IXENWindowing
{
// The detached polar sample window.
class PolarSampleWindow : public DetachedGraphWindow
{
public:
    PolarSampleWindow (IXENLimiterAudioProcessor& processor, juce::AudioProcessorValueTreeState& state)
        : DetachedGraphWindow (GraphKind::polar_sample, processor, state)
    {
    }
};
} // namespace IXENWindowing
