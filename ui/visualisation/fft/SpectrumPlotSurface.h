#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// An opaque child over the spectrum's plot. Being opaque, it spares everything behind it (the tile's card,
// the page's card, the editor's background) a repaint when the curves move: its owner paints a copy of what
// lies beneath, taken by `PaintBeneath`, and the plot over it through `onPaint`. It never takes the mouse.
class SpectrumPlotSurface : public juce::Component
{
public:
    SpectrumPlotSurface();

    std::function<void (juce::Graphics&)> onPaint;

    void paint (juce::Graphics&) override;
};
