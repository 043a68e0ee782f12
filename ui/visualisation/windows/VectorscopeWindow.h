#pragma once

#include "ui/visualisation/windows/DetachedGraphWindow.h"

namespace IXENWindowing
{
// The detached vectorscope window.
class VectorscopeWindow : public DetachedGraphWindow
{
public:
    VectorscopeWindow (IXENLimiterAudioProcessor& processor, juce::AudioProcessorValueTreeState& state)
        : DetachedGraphWindow (GraphKind::vectorscope, processor, state)
    {
    }
};
} // namespace IXENWindowing
