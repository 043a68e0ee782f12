#include "ui/visualisation/waveform/WaveformContainer.h"

#include "processor/IXENLimiterAudioProcessor.h"

WaveformContainer::WaveformContainer (juce::AudioProcessorValueTreeState& state, IXENLimiterAudioProcessor& processor)
    : WaveformComponent (ConsumerMode::editor, &state)
{
    setRings (&processor.waveformBuffer, &processor.adaptTimelineBuffer);
    const auto rate = processor.getPreparedSampleRate();
    setSampleRate (rate > 0.0 ? rate : 48000.0);
    auto* owner = &processor;
    onLevelingRestart = [owner] { owner->requestLevelingRestart(); };
    localeChanged();
}

void WaveformContainer::visibilityChanged()
{
    // A hidden card neither drains nor repaints; shown again it starts from the present.
    setViewEnabled (isVisible());
}
