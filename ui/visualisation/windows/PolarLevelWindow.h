/*
 * Selects the polar level kind for DetachedGraphWindow, handing it the processor and parameter
 * state without further setup.
 */
#pragma once

#include "ui/visualisation/windows/DetachedGraphWindow.h"

namespace IXENWindowing
{
// The detached polar level window.
class PolarLevelWindow : public DetachedGraphWindow
{
public:
    PolarLevelWindow (IXENLimiterAudioProcessor& processorToUse, juce::AudioProcessorValueTreeState& state)
        : DetachedGraphWindow (GraphKind::polar_level, processorToUse, state)
    {
    }
};
} // namespace IXENWindowing
