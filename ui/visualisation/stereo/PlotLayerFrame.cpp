/*
 * Caches the fixed layers of the plot and recomposes just the part that traces can change. prepare
 * comes first, since it sets the images, the scale and the area; beginFrame then wipes old traces
 * and hands out a context, traces arrive through it or through fillDots, and finishFrame merges
 * them into the frame and paints it. Work is tracked in chunks of eight pixels within a row: a
 * flag per chunk records that the frame holds traces there, which tells beginFrame what to wipe
 * and finishFrame what to restore.
 */
#include "ui/visualisation/stereo/PlotLayerFrame.h"

#include <cmath>
#include <cstring>

namespace
{
constexpr int bandRows = 8;
constexpr int dotSamples = 4; // per pixel and axis: a disc's coverage of a pixel out of 16 samples
constexpr int chunk = 8;      // pixels looked at at once

// The pixels are premultiplied, so a fully transparent one is zero in all four channels. ORing the
// words gives zero exactly when the whole run is empty, with no branch per pixel.
bool emptyPixels (const juce::PixelARGB* pixels, int count)
{
    uint32_t any = 0;
    for (int i = 0; i < count; ++i)
        any |= pixels[i].getNativeARGB();
    return any == 0;
}

template <typename Pixel>
Pixel* pixelAt (const juce::Image::BitmapData& data, int x, int y)
{
    return reinterpret_cast<Pixel*> (data.getPixelPointer (x, y));
}
} // namespace

bool PlotLayerFrame::prepare (float scale, int width, int height, const StereoFieldDrawing::PlotShape& shape,
                              const std::function<void (juce::Graphics&)>& drawGrid)
{
    const auto iw = StereoFieldDrawing::layerSize (scale, width), ih = StereoFieldDrawing::layerSize (scale, height);
    // The component's size is compared as well as the size in pixels, so a resize that rounds to
    // the same pixel size still redraws the layers.
    if (! StereoFieldDrawing::layerOutOfDate (background, iw, ih, colourKey) && width == componentWidth && height == componentHeight)
        return false;

    componentWidth = width;
    componentHeight = height;
    pixelScale = scale;
    background = StereoFieldDrawing::renderBackgroundLayer (scale, iw, ih, shape, drawGrid);
    overlay = StereoFieldDrawing::renderOverlayLayer (scale, iw, ih, shape);
    // Face and gloss without traces: the source for pixels that no trace covers.
    composed = background.createCopy();
    {
        juce::Graphics g (composed);
        g.drawImageAt (overlay, 0, 0);
    }
    // The frame starts without traces, which agrees with the chunk flags being zeroed below.
    frame = composed.createCopy();
    traces = juce::Image (juce::Image::ARGB, iw, ih, true);
    outlineMask = juce::Image (juce::Image::SingleChannel, iw, ih, true);
    {
        juce::Graphics g (outlineMask);
        g.addTransform (juce::AffineTransform::scale (scale));
        g.setColour (juce::Colours::white);
        g.fillPath (shape.outline);
    }
    // One byte per pixel, zero between calls of fillDots; touched lists the pixels that are not
    // zero during a call.
    coverage.assign ((size_t) iw * (size_t) ih, 0);
    touched.clear();
    // The outline's bounds in pixels, with a margin of 3 for soft edges, cut to the image so that
    // later loops can index it without further checks.
    area = shape.outline.getBounds().transformedBy (juce::AffineTransform::scale (scale)).getSmallestIntegerContainer().expanded (3)
               .getIntersection (frame.getBounds());
    // The chunk count is rounded up: an area 50 pixels wide needs (50 + 7) / 8 = 7 flags per row,
    // the last for a chunk of 2 pixels.
    tracedChunks.assign ((size_t) area.getHeight() * (size_t) ((area.getWidth() + chunk - 1) / chunk), 0);
    region = {};

    // The bands to draw: per run of rows, the columns where the face or the gloss shows.
    bands.clear();
    const juce::Image::BitmapData pixels (composed, juce::Image::BitmapData::readOnly);
    for (int top = 0; top < ih; top += bandRows)
    {
        // An inverted range: rows with visible pixels widen it, and if none has any, start stays
        // above end and no band is made.
        int start = iw, end = 0;
        for (int y = top; y < juce::jmin (ih, top + bandRows); ++y)
        {
            const auto* row = pixelAt<const juce::PixelARGB> (pixels, 0, y);
            int first = 0, last = iw;
            while (first < iw && row[first].getAlpha() == 0)
                ++first;
            while (last > first && row[last - 1].getAlpha() == 0)
                --last;
            if (first < last)
                start = juce::jmin (start, first), end = juce::jmax (end, last);
        }
        if (start < end)
        {
            const juce::Rectangle<int> band (start, top, end - start, juce::jmin (ih, top + bandRows) - top);
            // A clipped image shares the frame's pixels, so bands built once here show whatever
            // finishFrame later writes into the frame.
            bands.push_back ({ frame.getClippedImage (band), band.getPosition() });
        }
    }
    ++layerRedraws;
    return true;
}

juce::Graphics& PlotLayerFrame::beginFrame (juce::Graphics& g)
{
    context.reset();
    const auto clip = g.getClipBounds().toFloat().transformedBy (juce::AffineTransform::scale (pixelScale)).getSmallestIntegerContainer();
    region = area.getIntersection (clip);
    if (! region.isEmpty())
    {
        // Widens the clip to whole chunks, because a flag speaks for its entire chunk. With the
        // area starting at x = 10, a clip from 21 to 40 gives first = 1 and last = 4, so the
        // region runs from 18 to 42 or to the area's right edge if that comes sooner.
        const auto first = (region.getX() - area.getX()) / chunk, last = (region.getRight() - area.getX() + chunk - 1) / chunk;
        region = region.withLeft (area.getX() + first * chunk).withRight (juce::jmin (area.getRight(), area.getX() + last * chunk));
    }
    const auto chunksPerRow = (area.getWidth() + chunk - 1) / chunk;
    {
        juce::Image::BitmapData pixels (traces, juce::Image::BitmapData::readWrite);
        // Chunks without a flag are skipped, which saves clearing the whole image for a few thin
        // lines. The last chunk of a row may be narrower than eight pixels.
        for (int y = region.getY(); y < region.getBottom(); ++y)
            for (int x = region.getX(); x < region.getRight(); x += chunk)
                if (tracedChunks[(size_t) ((y - area.getY()) * chunksPerRow + (x - area.getX()) / chunk)] != 0)
                    std::memset (pixels.getPixelPointer (x, y), 0, (size_t) juce::jmin (chunk, area.getRight() - x) * sizeof (juce::PixelARGB));
    }
    context.emplace (traces);
    context->addTransform (juce::AffineTransform::scale (pixelScale));
    // The context is already scaled, so the region is converted back to component units before it
    // limits the clip.
    context->reduceClipRegion (region.toFloat().transformedBy (juce::AffineTransform::scale (1.0f / pixelScale)).getSmallestIntegerContainer());
    return *context;
}

void PlotLayerFrame::fillDots (const std::vector<juce::Point<float>>& centres, float diameter, juce::Colour colour)
{
    if (region.isEmpty() || centres.empty())
        return;
    const auto iw = traces.getWidth();
    // A path fills discs this small a little lighter than their area: the same ink takes 0.97 of the radius.
    const auto radius = 0.97f * 0.5f * diameter * pixelScale, radiusSquared = radius * radius;
    // First pass: gather how much of each pixel the discs cover, without touching the image.
    for (const auto& c : centres)
    {
        const auto cx = c.x * pixelScale, cy = c.y * pixelScale;
        const auto x0 = juce::jmax (region.getX(), (int) std::floor (cx - radius)), x1 = juce::jmin (region.getRight() - 1, (int) std::floor (cx + radius));
        // The pixel range of the disc, cut to the region; a disc wholly outside leaves an empty
        // range.
        const auto y0 = juce::jmax (region.getY(), (int) std::floor (cy - radius)), y1 = juce::jmin (region.getBottom() - 1, (int) std::floor (cy + radius));
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
            {
                int inside = 0;
                for (int sy = 0; sy < dotSamples; ++sy)
                {
                    const auto dy = (float) y + ((float) sy + 0.5f) / dotSamples - cy;
                    for (int sx = 0; sx < dotSamples; ++sx)
                    {
                        const auto dx = (float) x + ((float) sx + 0.5f) / dotSamples - cx;
                        inside += dx * dx + dy * dy <= radiusSquared ? 1 : 0;
                    }
                }
                if (inside == 0)
                    continue;
                auto& level = coverage[(size_t) y * (size_t) iw + (size_t) x];
                // The smallest step added below is (255 + 8) / 16 = 16, so a covered pixel is
                // never left at zero and enters the list once.
                if (level == 0)
                    touched.push_back (y * iw + x);
                // Rounded share of 255: 4 of 16 samples give (1020 + 8) / 16 = 64, all 16 give
                // 255. Where discs meet, the sum stops at full coverage.
                level = (uint8_t) juce::jmin (255, (int) level + (inside * 255 + dotSamples * dotSamples / 2) / (dotSamples * dotSamples));
            }
    }

    juce::Image::BitmapData pixels (traces, juce::Image::BitmapData::readWrite);
    const juce::PixelARGB source (colour.getPixelARGB());
    // Second pass: each listed pixel is blended once with its total coverage, so a translucent
    // colour does not darken where discs overlap. Resetting the level leaves the buffer ready for
    // the next call.
    for (const auto index : touched)
    {
        auto& level = coverage[(size_t) index];
        pixelAt<juce::PixelARGB> (pixels, index % iw, index / iw)->blend (source, level);
        level = 0;
    }
    touched.clear();
}

void PlotLayerFrame::finishFrame (juce::Graphics& g, int width, int height)
{
    // Ends the drawing into the traces before their pixels are read.
    context.reset();
    if (! frame.isValid())
        return;
    const auto chunksPerRow = (area.getWidth() + chunk - 1) / chunk;
    {
        const juce::Image::BitmapData face (background, juce::Image::BitmapData::readOnly);
        const juce::Image::BitmapData gloss (overlay, juce::Image::BitmapData::readOnly);
        const juce::Image::BitmapData both (composed, juce::Image::BitmapData::readOnly);
        const juce::Image::BitmapData mask (outlineMask, juce::Image::BitmapData::readOnly);
        const juce::Image::BitmapData drawn (traces, juce::Image::BitmapData::readOnly);
        juce::Image::BitmapData pixels (frame, juce::Image::BitmapData::readWrite);
        for (int y = region.getY(); y < region.getBottom(); ++y)
            for (int x = region.getX(); x < region.getRight(); x += chunk)
            {
                const auto n = juce::jmin (chunk, region.getRight() - x);
                auto& traced = tracedChunks[(size_t) ((y - area.getY()) * chunksPerRow + (x - area.getX()) / chunk)];
                const auto* trace = pixelAt<const juce::PixelARGB> (drawn, x, y);
                auto* to = pixelAt<juce::PixelARGB> (pixels, x, y);
                if (emptyPixels (trace, n))
                {
                    // The traces that were here are gone, so the plain layers are put back. If the
                    // flag was clear, the frame already holds them and nothing is copied.
                    if (traced != 0)
                        std::memcpy (to, pixelAt<const juce::PixelARGB> (both, x, y), (size_t) n * sizeof (juce::PixelARGB));
                    traced = 0;
                    continue;
                }
                traced = 1;
                const auto* under = pixelAt<const juce::PixelARGB> (face, x, y);
                const auto* over = pixelAt<const juce::PixelARGB> (gloss, x, y);
                const auto* plain = pixelAt<const juce::PixelARGB> (both, x, y);
                const auto* inside = mask.getPixelPointer (x, y);
                for (int i = 0; i < n; ++i)
                {
                    auto t = trace[i];
                    // Soft clipping at the outline: a mask of 0 removes the trace, values between
                    // fade it along the edge.
                    if (inside[i] != 255)
                        t.multiplyAlpha ((int) inside[i]);
                    if (t.getNativeARGB() == 0)
                    {
                        to[i] = plain[i];
                        continue;
                    }
                    // Order matters: the face lies below, the trace over it and the gloss on top,
                    // so the gloss also shines over the traces.
                    auto pixel = under[i];
                    pixel.blend (t);
                    if (over[i].getNativeARGB() != 0)
                        pixel.blend (over[i]);
                    to[i] = pixel;
                }
            }
    }
    // Maps image pixels to component units: a frame 450 pixels wide in a component 300 wide is
    // drawn at 2/3.
    const auto toComponent = juce::AffineTransform::scale ((float) width / (float) frame.getWidth(), (float) height / (float) frame.getHeight());
    const auto clip = g.getClipBounds();
    for (const auto& band : bands)
    {
        const auto placed = band.pixels.getBounds().withPosition (band.origin).toFloat().transformedBy (toComponent);
        // The band is moved to its place in the frame while still in pixels, then scaled.
        if (clip.toFloat().intersects (placed))
            g.drawImageTransformed (band.pixels, juce::AffineTransform::translation (band.origin.toFloat()).followedBy (toComponent));
    }
}
