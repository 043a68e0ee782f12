#pragma once

#include "ui/visualisation/stereo/StereoFieldDrawing.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

// The cached layers of a stereo-field plot (face and grid below the traces, gloss and rim above) and the
// image each frame is composed in. The traces are drawn into an image of their own; where they left the
// pixels empty the frame takes the face and gloss composed beforehand, elsewhere the face, the traces
// clipped to the outline and the gloss, one over the other. Only the part of the frame that the context's
// clip holds is composed, and the frame is drawn in bands over what the plot covers. The layers are
// redrawn when the size in pixels or the colours change.
class PlotLayerFrame
{
public:
    // Brings the layers up to date for a component of the size at the pixel scale; true when they were redrawn.
    bool prepare (float scale, int width, int height, const StereoFieldDrawing::PlotShape& shape,
                  const std::function<void (juce::Graphics&)>& drawGrid);

    // Empties the traces where `g` (the component's context) will paint; the returned context draws traces
    // in the component's coordinates, clipped to that part of the outline's bounds.
    juce::Graphics& beginFrame (juce::Graphics& g);

    // Fills discs of one diameter and colour straight into the traces' pixels; like the discs of one path,
    // overlapping ones do not add up. Centres in the component's coordinates.
    void fillDots (const std::vector<juce::Point<float>>& centres, float diameter, juce::Colour colour);

    // Composes the frame where the traces were begun and draws it into `g`, the context given to beginFrame.
    void finishFrame (juce::Graphics& g, int width, int height);

    // The next prepare redraws the layers, as after a change of theme.
    void invalidate() { background = {}; }

    int getLayerRedraws() const noexcept { return layerRedraws; }
    const juce::Image& getFrame() const noexcept { return frame; }

private:
    struct Band { juce::Image pixels; juce::Point<int> origin; };

    juce::Image background, overlay, composed, frame, traces, outlineMask;
    juce::Rectangle<int> area;   // the outline's bounds in pixels: what traces can change
    juce::Rectangle<int> region; // the part of it that this frame composes, whole chunks wide
    std::vector<uint8_t> tracedChunks; // per row and chunk of `area`: whether the frame holds traces there
    std::vector<Band> bands;
    float pixelScale = 1.0f;
    uint32_t colourKey = 0;
    int componentWidth = 0, componentHeight = 0;
    int layerRedraws = 0;
    std::optional<juce::Graphics> context;
    std::vector<uint8_t> coverage;
    std::vector<int> touched;
};
