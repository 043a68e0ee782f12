/*
 * Lets control tests edit parameters with made-up mouse input and count what a host hears of it.
 * LimiterTree builds a value tree from the limiter's own parameter layout, and controls attach to
 * that tree. A test calls loadEnglishTexts before it builds a control, then sends events through
 * dragWithMouse. HostRecorder listens on the tree's processor and counts the resulting gestures
 * and changes.
 */
#pragma once

#include "processor/IXENLimiterAudioProcessor.h"
#include "support/MessagePump.h"
#include "support/ParameterValues.h"
#include "support/TreeProcessor.h"
#include "ui/locale/LocaleManager.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <map>

namespace controls_test
{
using brisolan::test::pumpMessages;
using brisolan::test::pumpFor;

// The keyed texts in English, as the editor loads them before it builds its panels.
inline void loadEnglishTexts()
{
    // The static initialiser runs once per process, so later calls only pump messages.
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
    // The position is also passed as the mouse-down position, so a handler asking this event for
    // its offset from the drag start gets zero.
    return { juce::Desktop::getInstance().getMainMouseSource(), position, mods,
             juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
             juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
             juce::MouseInputSource::defaultTiltY, &component, &component, now, position, now, 1, false };
}

// A press, a drag in steps and a release, delivered to the component as the framework would.
inline void dragWithMouse (juce::Component& component, juce::Point<float> from, juce::Point<float> to, int steps = 4)
{
    component.mouseDown (mouseAt (component, from));

    // With 4 steps the drags land at 1/4, 2/4, 3/4 and all of the way, so the last one is already
    // at the release position.
    for (int i = 1; i <= steps; ++i)
        component.mouseDrag (mouseAt (component, from + (to - from) * ((float) i / (float) steps)));

    component.mouseUp (mouseAt (component, to, {}));
}

using brisolan::test::TreeProcessor;

struct LimiterTree
{
    LimiterTree() : state (processor, nullptr, "Parameters", IXENLimiterAudioProcessor::createParameterLayout()) {}

    void set (const juce::String& id, float plainValue) { brisolan::test::setPlain (state, id, plainValue); }
    float get (const juce::String& id) const { return brisolan::test::plainValue (state, id); }

    // Declared before the state, which is constructed with a reference to it and must be destroyed
    // first.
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
        // The identifier must exist in the layout, because the looked-up parameter is dereferenced
        // directly.
        return state.getParameter (id)->getParameterIndex();
    }

    juce::AudioProcessor& processor;
    // Reading with operator[] inserts a zero entry, so check a map for emptiness before looking up
    // an index in it.
    std::map<int, int> begins, ends, changes;
    int totalBegins = 0, totalEnds = 0;
};
} // namespace controls_test
