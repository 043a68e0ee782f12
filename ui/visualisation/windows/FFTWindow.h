/*
 * Fixes the graph kind to spectrum; the processor and the parameter state go straight on to
 * DetachedGraphWindow.
 */
#pragma once

#include "ui/visualisation/windows/DetachedGraphWindow.h"

namespace IXENWindowing
{
// The detached spectrum window.
class FFTWindow : public DetachedGraphWindow
{
public:
    FFTWindow (IXENLimiterAudioProcessor& processorToUse, juce::AudioProcessorValueTreeState& state)
        : DetachedGraphWindow (GraphKind::spectrum, processorToUse, state)
    {
    }
};
} // namespace IXENWindowing
