#pragma once

#include "processor/IXENLimiterAudioProcessor.h"
#include "support/MessagePump.h"
#include "support/ParameterValues.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <thread>

namespace editor_test
{
using brisolan::test::pumpMessages;
using brisolan::test::pumpFor;
using brisolan::test::setPlain;
using brisolan::test::plainValue;

inline bool isOn (juce::AudioProcessorValueTreeState& state, const juce::String& id)
{
    return state.getParameter (id)->getValue() > 0.5f;
}

// A real processor, as the hosts build it.
inline std::unique_ptr<IXENLimiterAudioProcessor> makeProcessor()
{
    return std::make_unique<IXENLimiterAudioProcessor>();
}

// A parent for panels that must have one to update.
class Parent : public juce::Component
{
public:
    explicit Parent (juce::Component& child, juce::Rectangle<int> bounds)
    {
        setBounds (bounds.withZeroOrigin());
        addAndMakeVisible (child);
        child.setBounds (bounds);
    }
};

// Pushes frames of a stereo sine into the meter ring, as the audio thread writes them.
inline void writeSineFrames (SharedVisualization::SharedMeterBuffer& ring, int frames, float peakGain, double sampleRate = 48000.0,
                             double frequency = 1000.0)
{
    for (int i = 0; i < frames; ++i)
    {
        const auto x = peakGain * (float) std::sin (juce::MathConstants<double>::twoPi * frequency * i / sampleRate);
        ring.push ({ x, x, x * 0.5f, x * 0.5f, 1.0f, 1.0f });
    }
}
} // namespace editor_test
