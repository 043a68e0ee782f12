#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// An opaque child over the inside of a waveform view's plot. Being opaque, it spares everything behind it
// (the card, the editor's backdrop) a repaint when the history scrolls; what it shows is painted by its
// owner through `onPaint`. It never takes the mouse.
class WaveformPlotSurface : public juce::Component
{
public:
    WaveformPlotSurface();

    std::function<void (juce::Graphics&)> onPaint;

    void paint (juce::Graphics&) override;
};
