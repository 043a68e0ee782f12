#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// An opaque child over the inside of a view's plot. Being opaque, it spares everything behind it (the tile's
// card, the page's card, the editor's background) a repaint when the plot moves: its owner paints what it
// shows through `onPaint`, with a copy of what lies beneath where the plot is translucent. It never takes
// the mouse.
class OpaquePlotSurface : public juce::Component
{
public:
    OpaquePlotSurface();

    std::function<void (juce::Graphics&)> onPaint;

    void paint (juce::Graphics&) override;
};
