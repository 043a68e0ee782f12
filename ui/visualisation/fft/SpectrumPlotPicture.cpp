/*
 * Composes the plot in software, pixel by pixel: the grid, or a base in its place, then for each
 * curve a gradient fill and its strokes, then the overlay. setLayers comes first, as it sets the
 * scale and area the rest builds on; setCurves turns colours and stroke widths into lookup tables,
 * and compose rebuilds the region it is given from them. Positions are pixels of the grid and
 * overlay images, while picture, base and mask start at the area's top left corner. Fill and
 * strokes use scratch arrays kept between calls, so one object composes one region at a time.
 */
#include "ui/visualisation/fft/SpectrumPlotPicture.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace
{
// The part of a pixel (its centre at distance d from the line's middle) that a line of width w covers.
float lineCoverage (float d, float halfWidth)
{
    // The overlap of the pixel's span, d - 0.5 to d + 0.5, with the line's: for halfWidth 1 and d
    // 1 that is 1 - 0.5 = 0.5. Past the line it turns negative and is held at 0.
    return juce::jlimit (0.0f, 1.0f, std::min (d + 0.5f, halfWidth) - std::max (d - 0.5f, -halfWidth));
}


} // namespace

void SpectrumPlotPicture::setLayers (juce::Rectangle<int> areaToCover, const juce::Image& gridLayer, const juce::Image& overlayLayer,
                                     const juce::Image& clipMask, float pixelScale)
{
    area = areaToCover.getIntersection (gridLayer.getBounds());
    grid = gridLayer;
    overlay = overlayLayer;
    mask = clipMask;
    scale = pixelScale;
    // An earlier base may not fit the new layers; until another is there, compose starts from the
    // grid.
    base = {};
    // Not cleared, so its pixels mean nothing until compose has covered them. The minimum of 1 x 1
    // keeps the image valid for an empty area.
    picture = juce::Image (juce::Image::ARGB, std::max (1, area.getWidth()), std::max (1, area.getHeight()), false);

    // Per row, the longest run the overlay leaves empty (its shading lies at the plot's two ends); per
    // column, the rows the clip covers whole.
    overlayGaps.assign ((size_t) area.getHeight(), {});
    const juce::Image::BitmapData over (overlay, area.getX(), area.getY(), area.getWidth(), area.getHeight());
    for (int y = 0; y < area.getHeight(); ++y)
    {
        const auto* row = (const juce::PixelARGB*) over.getLinePointer (y);
        for (int x = 0; x < area.getWidth();)
        {
            if (row[x].getAlpha() != 0)
            {
                ++x;
                continue;
            }
            auto end = x;
            while (end < area.getWidth() && row[end].getAlpha() == 0)
                ++end;
            // With pixels 10..89 and 95..97 empty, the row keeps 10 to 90, end exclusive; compose
            // tests the smaller gap pixel by pixel.
            if (end - x > overlayGaps[(size_t) y].getLength())
                overlayGaps[(size_t) y] = { area.getX() + x, area.getX() + end };
            x = end;
        }
    }
    solidRows.assign ((size_t) area.getWidth(), {});
    const juce::Image::BitmapData clip (mask, 0, 0, area.getWidth(), area.getHeight());
    for (int x = 0; x < area.getWidth(); ++x)
    {
        int top = 0;
        while (top < area.getHeight() && *clip.getPixelPointer (x, top) != 255)
            ++top;
        auto bottom = top;
        while (bottom < area.getHeight() && *clip.getPixelPointer (x, bottom) == 255)
            ++bottom;
        // The first unbroken run of full coverage. A column without one gets an empty run at the
        // area's bottom, which sends all its fill rows the slow way.
        solidRows[(size_t) x] = { area.getY() + top, area.getY() + bottom };
    }
}

void SpectrumPlotPicture::setCurves (std::vector<Curve> curvesToDraw)
{
    // The passes' tables outlast a frame: the strokes change with the views shown, not with the levels.
    auto previous = std::move (curves);
    curves.clear();
    curves.reserve (curvesToDraw.size());
    // The fill's colours as the software renderer takes them: a table along the gradient, indexed per row.
    const auto toPixels = juce::AffineTransform::scale (scale).translated (-0.5f, -0.5f);
    for (auto& c : curvesToDraw)
    {
        auto& p = curves.emplace_back();
        p.curve = std::move (c);
        p.fillEntries = p.curve.fill.createLookupTable (toPixels, p.fillTable) - 1;
        const auto top = p.curve.fill.point1.transformedBy (toPixels).y, bottom = p.curve.fill.point2.transformedBy (toPixels).y;
        // Table steps per row, with 12 fractional bits: a last index of 255 over 510 rows gives
        // 2048, so row 100 of a gradient starting at 0 reads entry (100 * 2048) >> 12 = 50. Only
        // the heights of the two points count, and they have to differ, as their distance is the
        // divisor.
        p.fillScale = juce::roundToInt ((double) ((int64_t) p.fillEntries << 12) / (double) (bottom - top));
        p.fillStart = juce::roundToInt (top * (float) p.fillScale);
        const auto same = std::find_if (previous.begin(), previous.end(), [&p] (const Prepared& q)
        {
            return std::equal (q.curve.strokes.begin(), q.curve.strokes.end(), p.curve.strokes.begin(), [] (const Stroke& a, const Stroke& b)
                               { return a.colour == b.colour && a.width == b.width && a.offsetY == b.offsetY; });
        });
        // The passes hold widths in pixels, so they fit only the scale they were made at. They are
        // copied and not moved, since several curves may have equal strokes.
        if (same != previous.end() && previousScale == scale)
        {
            p.passes = same->passes;
            p.numPasses = same->numPasses;
            p.reach = same->reach;
            p.lowShift = same->lowShift;
            p.highShift = same->highShift;
        }
        else
        {
            preparePasses (p);
        }
    }
    previousScale = scale;
}

void SpectrumPlotPicture::preparePasses (Prepared& p) const
{
    const auto& strokes = p.curve.strokes;
    for (size_t first = 0; first < strokes.size();)
    {
        // Only neighbours with the same offset share a pass, which keeps the painting order:
        // offsets 0, 0, 1, 0 make three passes.
        auto end = first + 1;
        while (end < strokes.size() && strokes[end].offsetY == strokes[first].offsetY)
            ++end;
        auto& pass = p.passes[(size_t) p.numPasses++];
        pass.shift = strokes[first].offsetY * scale;
        p.lowShift = std::min (p.lowShift, pass.shift);
        p.highShift = std::max (p.highShift, pass.shift);
        // A pixel whose centre lies further than this from the line keeps nothing of it.
        auto passReach = 0.0f;
        for (auto s = first; s < end; ++s)
            passReach = std::max (passReach, 0.5f * strokes[s].width * scale + 0.5f);
        p.reach = std::max (p.reach, passReach);
        pass.reachSquared = passReach * passReach;
        // Indexing by the squared distance spares a root per pixel. A single stroke of width 2 at
        // scale 1 reaches 1.5, so its table spans squares from 0 to 2.25, and entry i stands for
        // the middle of its step.
        pass.stepsPerSquare = (float) Prepared::coverageSteps / pass.reachSquared;
        for (int i = 0; i < Prepared::coverageSteps; ++i)
        {
            const auto distance = std::sqrt (((float) i + 0.5f) / pass.stepsPerSquare);
            juce::PixelARGB colour (0, 0, 0, 0);
            for (auto s = first; s < end; ++s)
            {
                auto layer = strokes[s].colour.getPixelARGB();
                layer.multiplyAlpha (juce::roundToInt (255.0f * lineCoverage (distance, 0.5f * strokes[s].width * scale)));
                // Stacking the strokes on a transparent start gives one premultiplied colour, so a
                // pass costs one blend per pixel however many strokes it has.
                colour.blend (layer);
            }
            pass.colours[(size_t) i] = colour;
        }
        first = end;
    }
}

void SpectrumPlotPicture::compose (juce::Rectangle<int> region)
{
    region = region.getIntersection (area);
    if (region.isEmpty())
        return;
    composedPixels += (int64_t) region.getWidth() * region.getHeight();

    Canvas canvas { juce::Image::BitmapData (picture, region.getX() - area.getX(), region.getY() - area.getY(), region.getWidth(),
                                             region.getHeight(), juce::Image::BitmapData::readWrite),
                    juce::Image::BitmapData (mask, region.getX() - area.getX(), region.getY() - area.getY(), region.getWidth(),
                                             region.getHeight()),
                    region };
    // A base counts only at the picture's exact size. It lies in picture coordinates and the grid
    // in its own, hence the two offsets.
    const auto withBase = base.isValid() && base.getBounds() == picture.getBounds();
    const juce::Image::BitmapData under (withBase ? base : grid, region.getX() - (withBase ? area.getX() : 0),
                                         region.getY() - (withBase ? area.getY() : 0), region.getWidth(), region.getHeight());
    // Overwrites what the region held, so composing it again does not pile up translucent layers.
    // It goes row by row because line strides may differ, and both images need ARGB pixels.
    for (int y = 0; y < region.getHeight(); ++y)
        std::memcpy (canvas.out.getLinePointer (y), under.getLinePointer (y), (size_t) region.getWidth() * sizeof (juce::PixelARGB));

    for (const auto& c : curves)
    {
        // A single point makes no segment, and both steps below read points in pairs.
        if (c.curve.ys.size() < 2)
            continue;
        composeFill (c, canvas);
        for (auto x = region.getX(); x < region.getRight(); ++x)
            composeStrokes (c, canvas, x);
    }

    const juce::Image::BitmapData over (overlay, region.getX(), region.getY(), region.getWidth(), region.getHeight());
    for (int y = 0; y < region.getHeight(); ++y)
    {
        auto* dest = (juce::PixelARGB*) canvas.out.getLinePointer (y);
        const auto* src = (const juce::PixelARGB*) over.getLinePointer (y);
        // In region columns, and possibly past either side, which blendRun clamps: a gap of 10 to
        // 90 in a region of 40 to 60 becomes -30 to 50, so neither run has a pixel and the row is
        // left alone.
        const auto gap = overlayGaps[(size_t) (region.getY() + y - area.getY())] - region.getX();
        const auto blendRun = [&] (int from, int to)
        {
            for (auto x = std::max (0, from); x < std::min (region.getWidth(), to); ++x)
                if (src[x].getAlpha() != 0)
                    dest[x].blend (src[x]);
        };
        if (gap.isEmpty())
        {
            blendRun (0, region.getWidth());
        }
        else
        {
            blendRun (0, gap.getStart());
            blendRun (gap.getEnd(), region.getWidth());
        }
    }
}

void SpectrumPlotPicture::Canvas::blend (int x, int y, juce::PixelARGB colour, float coverage)
{
    const auto cx = x - region.getX(), cy = y - region.getY();
    // The mask has one byte per pixel. Nothing checks x and y here, so they have to lie within the
    // region.
    const auto level = juce::roundToInt (coverage * (float) clip.data[cy * clip.lineStride + cx]);
    auto* pixel = (juce::PixelARGB*) (out.data + cy * out.lineStride) + cx;
    if (level >= 255)
        pixel->blend (colour);
    else if (level > 0)
        pixel->blend (colour, (juce::uint32) level);
}

void SpectrumPlotPicture::composeFill (const Prepared& p, Canvas& canvas) const
{
    // Per column, where the curve crosses its centre: below that row the fill covers whole pixels, but for
    // the plot's rounded corners and its two ends, which take the slow way with the clip's coverage.
    const auto& c = p.curve;
    const auto n = (int) c.ys.size();
    const auto lastX = c.firstX + (float) (n - 1) * c.spacing;
    const auto& region = canvas.region;
    const auto width = region.getWidth();
    solidFrom.resize ((size_t) width);
    solidTo.resize ((size_t) width);
    auto highest = region.getBottom();
    const auto colourAt = [&p] (int y) { return p.fillTable[juce::jlimit (0, p.fillEntries, (y * p.fillScale - p.fillStart) >> 12)]; };
    for (int i = 0; i < width; ++i)
    {
        const auto x = region.getX() + i;
        auto& from = solidFrom[(size_t) i];
        auto& to = solidTo[(size_t) i];
        from = to = region.getBottom();
        // How much of the pixel's width the curve spans: 1 inside, less at its two ends, where it
        // scales the coverage. Such a column keeps an empty solid range and takes the slow way
        // throughout.
        const auto across = std::min ((float) x + 1.0f, lastX) - std::max ((float) x, c.firstX);
        if (across <= 0.0f)
            continue;
        const auto centre = (float) x + 0.5f;
        const auto j = juce::jlimit (0, n - 2, (int) std::floor ((centre - c.firstX) / c.spacing));
        const auto t = juce::jlimit (0.0f, 1.0f, (centre - (c.firstX + (float) j * c.spacing)) / c.spacing);
        // With firstX 10 and spacing 2, column 13 has its centre at 13.5, so j = 1 and t = 0.75;
        // heights of 20 and 22 there give an edge of 21.5. Row 21 is then half covered and row 22
        // is the first whole one.
        const auto edge = c.ys[(size_t) j] + t * (c.ys[(size_t) j + 1] - c.ys[(size_t) j]);
        const auto first = std::max (region.getY(), (int) std::floor (edge));
        highest = std::min (highest, first);
        const auto inside = solidRows[(size_t) (x - area.getX())];
        if (across >= 1.0f)
        {
            from = juce::jlimit (first, region.getBottom(), std::max ((int) std::ceil (edge), inside.getStart()));
            // The slow rows stop where the solid run begins and resume where it ends, so no pixel
            // gets the fill twice, which would show with a translucent colour.
            to = juce::jlimit (from, region.getBottom(), inside.getEnd());
        }
        const auto slow = [&] (int y)
        {
            canvas.blend (x, y, colourAt (y), std::min (1.0f, across) * juce::jlimit (0.0f, 1.0f, (float) y + 1.0f - edge));
        };
        for (auto y = first; y < from; ++y)
            slow (y);
        for (auto y = to; y < region.getBottom(); ++y)
            slow (y);
    }

    // Row by row, as the colour is constant along a row.
    for (auto y = highest; y < region.getBottom(); ++y)
    {
        const auto colour = colourAt (y);
        auto* dest = (juce::PixelARGB*) canvas.out.getLinePointer (y - region.getY());
        for (int i = 0; i < width; ++i)
            if (y >= solidFrom[(size_t) i] && y < solidTo[(size_t) i])
                dest[i].blend (colour);
    }
}

void SpectrumPlotPicture::composeStrokes (const Prepared& p, Canvas& canvas, int x) const
{
    // The strokes of one column at once, each pixel blended with the passes in order; the distances to the
    // line are found for a few rows at a time.
    using Lanes = juce::dsp::SIMDRegister<float>;
    constexpr auto lanes = (int) Lanes::size();
    const auto& c = p.curve;
    const auto n = (int) c.ys.size();
    const auto reach = p.reach;
    const auto centre = (float) x + 0.5f;
    // The segments within reach of the column's centre: with firstX 0, spacing 1, reach 1.5 and x
    // = 100 they are 99 to 102.
    const auto first = (int) std::floor ((centre - reach - c.firstX) / c.spacing);
    const auto last = (int) std::floor ((centre + reach - c.firstX) / c.spacing);
    if (last < 0 || first > n - 2)
        return;

    // The segments within reach of the column, each with the rows it can touch.
    struct Segment
    {
        float x1, y1, dx, dy, inverse, low, high;
    };
    std::array<Segment, 16> segments;
    const auto from = std::max (0, first);
    // At most sixteen are measured, which is enough while 2 * reach / spacing is no more than 15.
    const auto count = std::min ((int) segments.size(), std::min (n - 2, last) - from + 1);
    auto low = std::numeric_limits<float>::max(), high = std::numeric_limits<float>::lowest();
    for (int k = 0; k < count; ++k)
    {
        const auto i = from + k;
        const auto y1 = c.ys[(size_t) i], y2 = c.ys[(size_t) i + 1];
        const auto dx = c.spacing, dy = y2 - y1;
        segments[(size_t) k] = { c.firstX + (float) i * c.spacing, y1, dx, dy, 1.0f / (dx * dx + dy * dy),
                                 std::min (y1, y2) - reach, std::max (y1, y2) + reach };
        low = std::min (low, std::min (y1, y2));
        high = std::max (high, std::max (y1, y2));
    }
    const auto& region = canvas.region;
    const auto top = std::max (region.getY(), (int) std::floor (low + p.lowShift - reach));
    const auto bottom = std::min (region.getBottom(), (int) std::ceil (high + p.highShift + reach) + 1);
    if (bottom <= top)
        return;

    // Per pass, the squared distance of each row's pixel centre from the nearest segment. A segment is
    // measured only on the rows it can reach: on the others it lies beyond every stroke's reach.
    const auto groups = (bottom - top + lanes - 1) / lanes;
    // Laid out pass after pass with groups entries each; ten rows in lanes of four make three
    // groups. Rows that no segment reaches keep the maximum and so fail the reach test below.
    nearest.assign ((size_t) (groups * p.numPasses), Lanes::expand (std::numeric_limits<float>::max()));
    Lanes laneRows;
    for (int i = 0; i < lanes; ++i)
        laneRows.set ((size_t) i, (float) i);
    for (int s = 0; s < p.numPasses; ++s)
    {
        const auto shift = p.passes[(size_t) s].shift;
        auto* distances = nearest.data() + s * groups;
        for (int k = 0; k < count; ++k)
        {
            const auto& g = segments[(size_t) k];
            const auto firstRow = std::max (top, (int) std::floor (g.low + shift - 0.5f));
            const auto lastRow = std::min (bottom - 1, (int) std::ceil (g.high + shift - 0.5f));
            if (lastRow < firstRow)
                continue;
            const auto along = (centre - g.x1) * g.dx;
            for (auto q = (firstRow - top) / lanes; q <= (lastRow - top) / lanes; ++q)
            {
                // The pixel is moved against the pass's shift, so all passes can use the same
                // segments.
                const auto py = (Lanes::expand ((float) (top + q * lanes)) + laneRows) + 0.5f - shift;
                // The nearest point along the segment, held to its ends. For a segment from (0, 0)
                // to (1, 1) and a pixel centre at (0.5, 1.5), t = (1.5 + 0.5) * 0.5 = 1 and the
                // squared distance is 0.5.
                const auto t = Lanes::min (Lanes::max (((py - g.y1) * g.dy + along) * g.inverse, Lanes::expand (0.0f)),
                                           Lanes::expand (1.0f));
                const auto ex = (t * g.dx + g.x1) - centre, ey = (t * g.dy + g.y1) - py;
                distances[q] = Lanes::min (distances[q], ex * ex + ey * ey);
            }
        }
    }

    auto* pixel = (juce::PixelARGB*) canvas.out.getPixelPointer (x - region.getX(), 0);
    const auto* clip = canvas.clip.getPixelPointer (x - region.getX(), 0);
    for (auto y = top; y < bottom; ++y)
    {
        auto& dest = *(juce::PixelARGB*) ((juce::uint8*) pixel + (y - region.getY()) * canvas.out.lineStride);
        const int cover = clip[(y - region.getY()) * canvas.clip.lineStride];
        const auto q = (y - top) / lanes;
        const auto lane = (size_t) ((y - top) % lanes);
        for (int s = 0; s < p.numPasses; ++s)
        {
            const auto& pass = p.passes[(size_t) s];
            const auto squared = nearest[(size_t) (s * groups + q)].get (lane);
            // The colour table ends at the reach, so this test has to come before the lookup.
            if (squared >= pass.reachSquared)
                continue;
            auto colour = pass.colours[(size_t) (squared * pass.stepsPerSquare)];
            // Fades a copy, since the table entry serves other pixels too.
            if (cover != 255)
                colour.multiplyAlpha (cover);
            if (colour.getAlpha() != 0)
                dest.blend (colour);
        }
    }
}
