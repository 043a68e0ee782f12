/*
 * Selects the metering graph kind for DetachedGraphWindow and passes the processor and parameter
 * state on, adding no members.
 */
#pragma once

#include "ui/visualisation/windows/DetachedGraphWindow.h"

namespace IXENWindowing
{
// The detached metering window.
class MeteringWindow : public DetachedGraphWindow
{
public:
    MeteringWindow (IXENLimiterAudioProcessor& processorToUse, juce::AudioProcessorValueTreeState& state)
        : DetachedGraphWindow (GraphKind::metering, processorToUse, state)
    {
    }
};
} // namespace IXENWindowing
