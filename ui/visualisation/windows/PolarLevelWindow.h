#pragma once

#include "ui/visualisation/windows/DetachedGraphWindow.h"

namespace IXENWindowing
{
// The detached polar level window.
class PolarLevelWindow : public DetachedGraphWindow
{
public:
    PolarLevelWindow (IXENLimiterAudioProcessor& processor, juce::AudioProcessorValueTreeState& state)
        : DetachedGraphWindow (GraphKind::polar_level, processor, state)
    {
    }
};
} // namespace IXENWindowing
