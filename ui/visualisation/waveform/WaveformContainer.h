#pragma once

#include "ui/visualisation/waveform/WaveformComponent.h"

class IXENLimiterAudioProcessor;

// The waveform card of the main editor: the level-history view on the editor's own cursors of the
// waveform and adaptive rings, with tooltips, following the processor's sample rate. It drains only
// while it is visible.
class WaveformContainer : public WaveformComponent
{
public:
    WaveformContainer (juce::AudioProcessorValueTreeState& state, IXENLimiterAudioProcessor& processor);

    void visibilityChanged() override;

protected:
    bool showsTooltips() const override { return true; }
};
