/*
 * Draws antialiased polylines into a private copy of an image by blending pixels directly. begin
 * refreshes the copy, setGradient fills the colour table, and each drawPolyline call then sends
 * its segments through addSegment and addRun to the pixel writers in the header. drawPolyline maps
 * the pixels for its own duration and passes pointer, stride and alpha on through members, so the
 * private helpers work only while it runs.
 */
#include "ui/visualisation/spectrum/SliceRaster.h"

#include <cmath>
#include <cstring>

void SliceRaster::begin (const juce::Image& base, juce::Rectangle<int> clip)
{
    // The pixel writers test against this area alone, so cutting it to the image's bounds here is
    // what keeps their writes inside the bitmap.
    area = clip.getIntersection (base.getBounds());
    if (image.getWidth() != base.getWidth() || image.getHeight() != base.getHeight() || image.getFormat() != base.getFormat())
    {
        image = base.createCopy();
    }
    else if (! area.isEmpty())
    {
        const juce::Image::BitmapData from (base, area.getX(), area.getY(), area.getWidth(), area.getHeight());
        juce::Image::BitmapData to (image, area.getX(), area.getY(), area.getWidth(), area.getHeight(), juce::Image::BitmapData::writeOnly);
        for (int y = 0; y < to.height; ++y)
            std::memcpy (to.getLinePointer (y), from.getLinePointer (y), (size_t) (to.width * to.pixelStride));
    }
}

namespace
{
// floor for the small coordinates here, without a call into the maths library.
int floorOf (float v) noexcept
{
    // The cast truncates towards zero, so negative fractions need one less: -0.5 casts to 0, which
    // is above v, and gives -1.
    const auto i = (int) v;
    return i - (v < (float) i ? 1 : 0);
}

constexpr int64_t fixedOne = 1 << 16;

int64_t fixedOf (float v) noexcept
{
    const auto x = (double) v * (double) fixedOne + 0.5;
    const auto i = (int64_t) x;
    return i - (x < (double) i ? 1 : 0);
}
} // namespace

void SliceRaster::setGradient (const juce::ColourGradient& gradient, juce::Point<float> from, juce::Point<float> to)
{
    gradient.createLookupTable (colours.data(), lookupSize);
    const auto along = to - from;
    const auto lengthSquared = along.x * along.x + along.y * along.y;
    gradientStart = from;
    // Scaled so that the dot product with (p - from) is already a table index: from x = 0 to x =
    // 100 the step is 10.23, and x = 50 gives 511. Coinciding ends give a zero step, hence colour
    // 0 everywhere.
    gradientStep = lengthSquared > 0.0f ? along * ((float) (lookupSize - 1) / lengthSquared) : juce::Point<float>();
}

// The stroke of a segment seen along its longer axis: per pixel step along it, a band of the stroke's
// thickness across it, shared by the pixels it overlaps.
template <typename Pixel>
void SliceRaster::addSegment (juce::Point<float> a, juce::Point<float> b, float width)
{
    const auto dx = b.x - a.x, dy = b.y - a.y;
    const auto length = std::sqrt (dx * dx + dy * dy);
    // The negated comparison also turns away a NaN length, and a segment without length would
    // divide by zero below.
    if (! (length > 1.0e-6f) || ! std::isfinite (length))
        return;
    segmentColour = colourAt ((a + b) * 0.5f);
    // Width is measured square to the line, thickness along the other axis: at 45 degrees a width
    // of 1 becomes 1.414.
    if (std::abs (dx) >= std::abs (dy))
        addRun<Pixel, true> (a.x, b.x, a.y, dy / dx, width * length / std::abs (dx));
    else
        addRun<Pixel, false> (a.y, b.y, a.x, dx / dy, width * length / std::abs (dy));
}

template <typename Pixel, bool alongX>
void SliceRaster::addRun (float from, float to, float across, float slope, float thickness)
{
    if (from > to)
    {
        // The run must go upwards, so the cross position is moved to the other end before the ends
        // are swapped.
        across += slope * (to - from);
        std::swap (from, to);
    }
    const auto cellStart = alongX ? area.getY() : area.getX(), cellCount = alongX ? area.getHeight() : area.getWidth();
    const auto first = juce::jmax (alongX ? area.getX() : area.getY(), floorOf (from));
    const auto last = juce::jmin ((alongX ? area.getRight() : area.getBottom()) - 1, floorOf (to));
    if (thickness > 1.0f)
    {
        const auto half = 0.5f * thickness;
        for (int step = first; step <= last; ++step)
        {
            const auto start = juce::jmax (from, (float) step), end = juce::jmin (to, (float) step + 1.0f);
            const auto share = end - start;
            // The band is placed by its centre at the middle of the part of this step that the
            // segment covers.
            const auto low = across + slope * (0.5f * (start + end) - from) - half;
            const auto high = low + thickness;
            for (auto cell = floorOf (low); (float) cell < high; ++cell)
                put<Pixel, alongX> (step, cell, (juce::jmin (high, (float) cell + 1.0f) - juce::jmax (low, (float) cell)) * share, cellStart, cellCount);
        }
        return;
    }
    // A band thinner than a pixel lies across two cells at most: the same sums in 16.16 fixed point.
    const auto f0 = fixedOf (from), f1 = fixedOf (to), a0 = fixedOf (across), perStep = fixedOf (slope), thick = fixedOf (thickness);
    // A full pixel at full alpha is 65536 * 65280, which is 255 * 2^24; the shift by 24 below
    // brings it back to 255.
    const auto alpha = (int64_t) (alphaScale * 256.0f + 0.5f);
    for (int step = first; step <= last; ++step)
    {
        const auto stepStart = (int64_t) step * fixedOne;
        const auto start = std::max (f0, stepStart), end = std::min (f1, stepStart + fixedOne);
        const auto share = end - start;
        // The shift by 17 is 16 fraction bits and one more for halving start + end.
        const auto low = a0 + ((perStep * (start + end - 2 * f0)) >> 17) - thick / 2;
        const auto cell = low >> 16;
        const auto inFirst = std::min (thick, ((cell + 1) << 16) - low);
        putLevel<Pixel, alongX> (step, (int) cell, (uint32_t) (((inFirst * share >> 16) * alpha + (1 << 23)) >> 24), cellStart, cellCount);
        putLevel<Pixel, alongX> (step, (int) cell + 1, (uint32_t) ((((thick - inFirst) * share >> 16) * alpha + (1 << 23)) >> 24), cellStart, cellCount);
    }
}

void SliceRaster::drawPolyline (std::span<const juce::Point<float>> points, float width, float alpha)
{
    if (! image.isValid() || points.size() < 2)
        return;
    juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readWrite);
    pixelBase = pixels.data;
    lineStride = pixels.lineStride;
    alphaScale = 255.0f * juce::jlimit (0.0f, 1.0f, alpha);
    if (pixels.pixelStride == (int) sizeof (juce::PixelRGB))
        for (size_t i = 1; i < points.size(); ++i)
            addSegment<juce::PixelRGB> (points[i - 1], points[i], width);
    else
        for (size_t i = 1; i < points.size(); ++i)
            addSegment<juce::PixelARGB> (points[i - 1], points[i], width);
    // The mapping ends with this scope, and the pointer would dangle.
    pixelBase = nullptr;
}
