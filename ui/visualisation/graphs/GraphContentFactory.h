#pragma once

#include "ui/visualisation/graphs/GraphLayoutState.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <memory>

class IXENLimiterAudioProcessor;

// Builds the component a graph tile or a detached window hosts for a kind. The views that arrive later
// (stereo field, spectrum, spectrogram, waveform) register their builder here; until then a kind shows a
// placeholder surface.
namespace GraphContentFactory
{
enum class Host
{
    tile,
    window
};

using Builder = std::function<std::unique_ptr<juce::Component> (Host, juce::AudioProcessorValueTreeState&, IXENLimiterAudioProcessor&)>;

// Replaces the builder of a kind (0 to 7); an empty builder restores the built-in one.
void setBuilder (GraphKind kind, Builder builder);

// Null for kinds above 7.
std::unique_ptr<juce::Component> create (GraphKind kind, Host host, juce::AudioProcessorValueTreeState& state,
                                         IXENLimiterAudioProcessor& processor);

// The English placeholder title of a kind.
juce::String placeholderTitle (GraphKind kind);
} // namespace GraphContentFactory
