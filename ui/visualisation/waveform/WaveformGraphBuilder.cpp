/*
 * Registers the function that GraphContentFactory runs to make a waveform view wired to the
 * processor's rings, sample rate and leveling restart.
 */
#include "ui/visualisation/waveform/WaveformGraphBuilder.h"

#include "processor/IXENLimiterAudioProcessor.h"
#include "ui/visualisation/graphs/GraphContentFactory.h"
#include "ui/visualisation/waveform/WaveformComponent.h"

namespace WaveformGraphBuilder
{
void registerBuilder()
{
    GraphContentFactory::setBuilder (GraphKind::waveform, [] (GraphContentFactory::Host host, juce::AudioProcessorValueTreeState& state,
                                                              IXENLimiterAudioProcessor& processor) -> std::unique_ptr<juce::Component>
    {
        // Only a window host gets the detached mode; any other host counts as a tile.
        const auto mode = host == GraphContentFactory::Host::window ? WaveformComponent::ConsumerMode::detachedWindow
                                                                    : WaveformComponent::ConsumerMode::graphTile;
        auto view = std::make_unique<WaveformComponent> (mode, &state);
        processor.provideViewRings();
        view->setRings (&processor.waveformBuffer, &processor.adaptTimelineBuffer);
        // The view receives the rate as it stands at creation; nothing here passes on a later
        // change.
        view->setSampleRate (processor.getPreparedSampleRate());
        // The callback holds a plain pointer without ownership, so the processor must outlive the
        // view.
        auto* owner = &processor;
        view->onLevelingRestart = [owner] { owner->requestLevelingRestart(); };
        return view;
    });
}
} // namespace WaveformGraphBuilder
