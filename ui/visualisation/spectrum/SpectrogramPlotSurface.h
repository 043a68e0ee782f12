#pragma once

#include "platform/pacing/FrameBudget.h"
#include "ui/visualisation/spectrum/SliceRaster.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// An opaque child over the spectrogram's plot. What lies beneath it (the view's grid and labels, the tile's
// card, the editor's backdrop) is painted into an image and kept, so that a frame of slices costs a copy of
// that image with the slices drawn into it: nothing beneath is blended again under each repainted area.
// A repaint the surface did not ask for may come from a change beneath it: the kept image is painted anew
// there, as the window would have painted it. Within an ancestor drawn translucent or transformed the surface
// is not opaque: its slices are drawn over what the window paints beneath it.
class SpectrogramPlotSurface : public juce::Component
{
public:
    // Each paint is a piece of the view's frame, counted by the view's budget.
    explicit SpectrogramPlotSurface (FrameBudget& viewBudget);

    // Draws the frame's slices into the raster, begun over the underlay; points are in the surface's pixels.
    std::function<void (SliceRaster&, float pixelScale)> onDrawSlices;
    // Called as each paint begins, with whether it covers the whole surface, before the slices are drawn.
    std::function<void (bool wholeSurface, float pixelScale)> onPaintStart;

    // Repaints an area (surface coordinates) for a new frame of slices: nothing beneath it has changed.
    void repaintForSlices (juce::Rectangle<int> area);

    void paint (juce::Graphics&) override;

    // The areas asked for by repaintForSlices since the last paint.
    const juce::RectangleList<int>& getSliceAreasPending() const noexcept { return askedFor; }
    // How many times any part of the underlay was painted anew.
    int getUnderlayRedraws() const noexcept { return underlayRedraws; }

private:
    // Whether every ancestor is drawn plainly (opaque, untransformed, without an effect).
    bool canCoverBeneath() const;

    FrameBudget& budget;
    juce::Image underlay;
    float underlayScale = 0.0f;
    juce::Point<int> underlayOrigin;
    juce::RectangleList<int> askedFor;
    SliceRaster raster;
    int underlayRedraws = 0;
};
