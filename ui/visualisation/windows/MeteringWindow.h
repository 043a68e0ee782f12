#pragma once

#include "ui/visualisation/windows/DetachedGraphWindow.h"

namespace IXENWindowing
{
// The detached metering window.
class MeteringWindow : public DetachedGraphWindow
{
public:
    MeteringWindow (IXENLimiterAudioProcessor& processor, juce::AudioProcessorValueTreeState& state)
        : DetachedGraphWindow (GraphKind::metering, processor, state)
    {
    }
};
} // namespace IXENWindowing
