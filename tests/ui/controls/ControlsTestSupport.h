#pragma once

#include "processor/IXENLimiterAudioProcessor.h"
#include "ui/locale/LocaleManager.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <map>

namespace juce
{
// The framework's own step of its dispatch loop; the build permits no modal loops, so tests drive the
// queue through it directly.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

namespace controls_test
{
// Runs every message already posted to the message thread, and any they post in turn.
inline void pumpMessages (int rounds = 8)
{
    for (int i = 0; i < rounds; ++i)
        while (juce::dispatchNextMessageOnSystemQueue (true))
        {
        }
}

// Lets timers fire for a while, running the queue in between.
inline void pumpFor (int milliseconds)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) milliseconds;

    while (juce::Time::getMillisecondCounter() < end)
    {
        pumpMessages (1);
        juce::Thread::sleep (2);
    }

    pumpMessages();
}

// The keyed texts in English, as the editor loads them before it builds its panels.
inline void loadEnglishTexts()
{
    static const bool loaded = []
    {
        LocaleManager::getInstance().initialize ("en");
        return true;
    }();
    juce::ignoreUnused (loaded);
    pumpMessages();
}

// A mouse event at a position in the component's own coordinates.
inline juce::MouseEvent mouseAt (juce::Component& component, juce::Point<float> position,
                                 juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier)
{
    const auto now = juce::Time::getCurrentTime();
    return { juce::Desktop::getInstance().getMainMouseSource(), position, mods,
             juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
             juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
             juce::MouseInputSource::defaultTiltY, &component, &component, now, position, now, 1, false };
}

// A press, a drag in steps and a release, delivered to the component as the framework would.
inline void dragWithMouse (juce::Component& component, juce::Point<float> from, juce::Point<float> to, int steps = 4)
{
    component.mouseDown (mouseAt (component, from));

    for (int i = 1; i <= steps; ++i)
        component.mouseDrag (mouseAt (component, from + (to - from) * ((float) i / (float) steps)));

    component.mouseUp (mouseAt (component, to, {}));
}

// The smallest processor that owns the limiter's real parameter tree.
class TreeProcessor : public juce::AudioProcessor
{
public:
    const juce::String getName() const override { return "tree"; }
    void prepareToPlay (double, int) override {}
    void releaseResources() override {}
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool hasEditor() const override { return false; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}
    void getStateInformation (juce::MemoryBlock&) override {}
    void setStateInformation (const void*, int) override {}
};

struct LimiterTree
{
    LimiterTree() : state (processor, nullptr, "Parameters", IXENLimiterAudioProcessor::createParameterLayout()) {}

    void set (const juce::String& id, float plainValue)
    {
        auto* parameter = state.getParameter (id);
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (plainValue));
    }

    float get (const juce::String& id) const
    {
        auto* parameter = state.getParameter (id);
        return parameter->convertFrom0to1 (parameter->getValue());
    }

    TreeProcessor processor;
    juce::AudioProcessorValueTreeState state;
};

// What the host hears: change gestures and value changes per parameter index.
struct HostRecorder : public juce::AudioProcessorListener
{
    explicit HostRecorder (juce::AudioProcessor& p) : processor (p) { processor.addListener (this); }
    ~HostRecorder() override { processor.removeListener (this); }

    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float) override { ++changes[index]; }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override { ++begins[index]; ++totalBegins; }
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override { ++ends[index]; ++totalEnds; }

    int indexOf (juce::AudioProcessorValueTreeState& state, const juce::String& id) const
    {
        return state.getParameter (id)->getParameterIndex();
    }

    juce::AudioProcessor& processor;
    std::map<int, int> begins, ends, changes;
    int totalBegins = 0, totalEnds = 0;
};
} // namespace controls_test
