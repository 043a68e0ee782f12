/*
 * Selects the polar sample kind for DetachedGraphWindow, handing it the processor and parameter
 * state without further setup.
 */
#pragma once

#include "ui/visualisation/windows/DetachedGraphWindow.h"

namespace IXENWindowing
{
// The detached polar sample window.
class PolarSampleWindow : public DetachedGraphWindow
{
public:
    PolarSampleWindow (IXENLimiterAudioProcessor& processorToUse, juce::AudioProcessorValueTreeState& state)
        : DetachedGraphWindow (GraphKind::polar_sample, processorToUse, state)
    {
    }
};
} // namespace IXENWindowing
