/*
 * Selects the vectorscope kind for DetachedGraphWindow and forwards the processor and parameter
 * state, with no further setup.
 */
#pragma once

#include "ui/visualisation/windows/DetachedGraphWindow.h"

namespace IXENWindowing
{
// The detached vectorscope window.
class VectorscopeWindow : public DetachedGraphWindow
{
public:
    VectorscopeWindow (IXENLimiterAudioProcessor& processorToUse, juce::AudioProcessorValueTreeState& state)
        : DetachedGraphWindow (GraphKind::vectorscope, processorToUse, state)
    {
    }
};
} // namespace IXENWindowing
