#pragma once

#include <juce_dsp/juce_dsp.h>
#include <juce_graphics/juce_graphics.h>

#include <array>
#include <cstdint>
#include <vector>

// The inside of the spectrum's plot as one picture: the grid beneath, the curves (a shaded fill and three
// strokes each) written straight into its pixels, the shading and rim above. Only the parts asked for are
// composed again, so a frame that moves the curves a little costs little, and a paint copies one layer.
// All coordinates are physical pixels of the view's cached images.
class SpectrumPlotPicture
{
public:
    struct Stroke
    {
        juce::Colour colour;
        float width = 1.0f;
        float offsetY = 0.0f;
    };

    struct Curve
    {
        float firstX = 0.0f, spacing = 1.0f;   // x of the first point and the distance between points
        std::vector<float> ys;                 // y of each point
        juce::ColourGradient fill;             // vertical, in the view's points; transformed like the strokes
        std::array<Stroke, 3> strokes;         // drawn over the fill in this order
    };

    // The picture covers `area` of the images: `grid` under the curves, `overlay` over them, both the size of
    // the view; the curves are clipped to `mask`, a single channel image covering `area`. `scale` maps the
    // view's points to physical pixels. Every pixel has to be composed again before the picture is shown.
    void setLayers (juce::Rectangle<int> area, const juce::Image& grid, const juce::Image& overlay, const juce::Image& mask, float scale);
    // Inside a window: what lies beneath the plot with the grid over it, as large as the picture and opaque. The
    // curves are composed over it instead of the grid alone, so that the picture is opaque too.
    void setBase (const juce::Image& opaqueBase) { base = opaqueBase; }
    void setCurves (std::vector<Curve> curvesToDraw);
    // Composes the pixels of `region` again from the layers and the curves.
    void compose (juce::Rectangle<int> region);

    const juce::Image& getImage() const noexcept { return picture; }
    juce::Rectangle<int> getArea() const noexcept { return area; }
    int getNumCurves() const noexcept { return (int) curves.size(); }
    const Curve& getCurve (int i) const { return curves[(size_t) i].curve; }
    // How many pixels have been composed so far, counting a pixel again each time.
    int64_t getComposedPixels() const noexcept { return composedPixels; }

private:
    struct Prepared
    {
        Curve curve;
        juce::HeapBlock<juce::PixelARGB> fillTable;
        int fillEntries = 0, fillScale = 0, fillStart = 0;
        // Strokes that follow one another at the same offset are blended as one pass: per step of the squared
        // distance of a pixel's centre from the line, up to the square of the pass's reach, the colour (its
        // alpha premultiplied) that their coverages there give, the later over the earlier.
        static constexpr int coverageSteps = 1024;
        struct Pass
        {
            float shift = 0.0f, reachSquared = 0.0f, stepsPerSquare = 0.0f;
            std::array<juce::PixelARGB, coverageSteps> colours;
        };
        std::array<Pass, 3> passes;
        int numPasses = 0;
        float reach = 0.0f, lowShift = 0.0f, highShift = 0.0f;
    };

    // The part of the picture being composed; x and y are the images' pixels.
    struct Canvas
    {
        juce::Image::BitmapData out, clip;
        juce::Rectangle<int> region;

        void blend (int x, int y, juce::PixelARGB colour, float coverage);
    };

    void preparePasses (Prepared&) const;
    void composeFill (const Prepared&, Canvas&) const;
    void composeStrokes (const Prepared&, Canvas&, int x) const;

    juce::Rectangle<int> area;
    juce::Image picture, grid, overlay, mask, base;
    float scale = 1.0f, previousScale = 0.0f;
    std::vector<Prepared> curves;
    int64_t composedPixels = 0;
    std::vector<juce::Range<int>> overlayGaps, solidRows;
    mutable std::vector<int> solidFrom, solidTo;
    mutable std::vector<juce::dsp::SIMDRegister<float>> nearest;
};
