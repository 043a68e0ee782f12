#pragma once

#include "processor/IXENLimiterAudioProcessor.h"
#include "support/MessagePump.h"
#include "support/X11TestDisplay.h"
#include "ui/visualisation/graphs/GraphContentFactory.h"
#include "ui/visualisation/graphs/GraphPlaceholderView.h"
#include "support/TestFolders.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cmath>
#include <functional>
#include <vector>

namespace graph_test
{
using brisolan::test::pumpMessages;
using brisolan::test::pumpUntil;

// For the rest of the test (the harness puts the built-in views back), tiles and windows of the kind host
// the frame-counting placeholder, so drain tests can count what a view is fed whatever view the kind has.
inline void usePlaceholderBuilder (GraphKind k)
{
    GraphContentFactory::setBuilder (k, [k] (GraphContentFactory::Host, juce::AudioProcessorValueTreeState&, IXENLimiterAudioProcessor&)
    {
        return std::make_unique<GraphPlaceholderView> (GraphContentFactory::placeholderTitle (k), k <= GraphKind::polar_level);
    });
}

inline juce::File screenshotFolder() { return juce::File (brisolan::test::buildDirectory()).getChildFile ("screenshots"); }

inline void saveScreenshot (juce::Component& component, const juce::String& name)
{
    const auto image = component.createComponentSnapshot (component.getLocalBounds(), true, 1.0f);
    const auto file = screenshotFolder().getChildFile (name + ".png");
    file.getParentDirectory().createDirectory();
    file.deleteFile();
    juce::FileOutputStream out (file);
    juce::PNGImageFormat().writeImageToStream (image, out);
}

// A mouse event on a component, as the framework would deliver it.
inline juce::MouseEvent mouseAt (juce::Component& target, juce::Point<int> position, juce::Point<int> downAt, bool dragged = false)
{
    auto source = juce::Desktop::getInstance().getMainMouseSource();
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent (source, position.toFloat(), juce::ModifierKeys::leftButtonModifier, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                             &target, &target, now, downAt.toFloat(), now, 1, dragged);
}

// Presses at `from`, drags in steps to `to` and releases there, all in the target's coordinates.
inline void dragOn (juce::Component& target, juce::Point<int> from, juce::Point<int> to, int steps = 6)
{
    target.mouseDown (mouseAt (target, from, from));
    for (int i = 1; i <= steps; ++i)
        target.mouseDrag (mouseAt (target, from + (to - from) * i / steps, from, true));
    target.mouseUp (mouseAt (target, to, from, true));
}

// A dark backdrop that gives panels a parent, as the editor does.
class Backdrop : public juce::Component
{
public:
    void paint (juce::Graphics& g) override { g.fillAll (juce::Colour (0xFF0B0A1Au)); }
};

// A programme with phrases and accents: a few tones under a slow envelope with a louder hit every 0.7 s,
// at a fifth of the level where `quiet`.
inline float phraseProgrammeSample (double t, bool quiet, double gain)
{
    constexpr auto twoPi = juce::MathConstants<double>::twoPi;
    const auto phrase = 0.55 + 0.35 * std::sin (twoPi * 0.23 * t);
    const auto hitPhase = std::fmod (t, 0.7);
    const auto hit = hitPhase < 0.03 ? 1.0 + 1.6 * (1.0 - hitPhase / 0.03) : 1.0;
    const auto tone = 0.6 * std::sin (twoPi * 110.0 * t) + 0.3 * std::sin (twoPi * 331.0 * t) + 0.1 * std::sin (twoPi * 1250.0 * t);
    return (float) (gain * phrase * (quiet ? 0.15 : 1.0) * hit * tone);
}

// Records the waveform views have not taken yet, over every cursor of both rings.
inline int waveformBacklog (IXENLimiterAudioProcessor& processor)
{
    int total = 0;
    for (int c = 0; c < processor.waveformBuffer.numCursors; ++c)
        total += processor.waveformBuffer.numAvailable (c);
    for (int c = 0; c < processor.adaptTimelineBuffer.numCursors; ++c)
        total += processor.adaptTimelineBuffer.numAvailable (c);
    return total;
}

// The drain clock of a test's waveform view: held still, so a tick's time limit never cuts a drain short
// on a slow or busy machine.
inline uint32_t stillClock() { return 0; }

// A view on the system clock can meet the drain's time limit before a tick has taken a block's records:
// ticks on, with no new audio, for as long as the views still take something.
inline void tickWhileDraining (IXENLimiterAudioProcessor& processor, const std::function<void()>& tick)
{
    for (auto before = waveformBacklog (processor); before > 0;)
    {
        tick();
        const auto after = waveformBacklog (processor);
        if (after >= before)
            return;
        before = after;
    }
}
// The component and its children painted as a window would paint them, into an image of its size.
inline juce::Image paintWhole (juce::Component& component)
{
    juce::Image image (juce::Image::ARGB, component.getWidth(), component.getHeight(), true);
    juce::Graphics g (image);
    component.paintEntireComponent (g, true);
    return image;
}

// How many pixels differ between two pictures outside the given areas.
inline int changesOutside (const juce::Image& before, const juce::Image& after, const std::vector<juce::Rectangle<int>>& areas)
{
    juce::RectangleList<int> asked;
    for (const auto& a : areas)
        asked.add (a);
    int changed = 0;
    for (int y = 0; y < before.getHeight(); ++y)
        for (int x = 0; x < before.getWidth(); ++x)
            changed += before.getPixelAt (x, y) != after.getPixelAt (x, y) && ! asked.containsPoint ({ x, y }) ? 1 : 0;
    return changed;
}

} // namespace graph_test
