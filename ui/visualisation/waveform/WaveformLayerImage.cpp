#include "ui/visualisation/waveform/WaveformLayerImage.h"

#include "ui/constants/TemplateConstantsV2.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace
{
bool sameFrame (const WaveformLayerImage::Geometry& a, const WaveformLayerImage::Geometry& b) noexcept
{
    return a.width == b.width && a.height == b.height && a.scale == b.scale && a.pixelsPerColumn == b.pixelsPerColumn && a.floorDb == b.floorDb
           && a.topDb == b.topDb && a.input == b.input && a.output == b.output && a.gainReduction == b.gainReduction
           && a.themeGeneration == b.themeGeneration && a.backgroundGeneration == b.backgroundGeneration;
}
} // namespace

float WaveformLayerImage::yOf (float db) const noexcept
{
    const auto h = (float) drawn.height;
    return h - (db - drawn.floorDb) / (drawn.topDb - drawn.floorDb) * h;
}

void WaveformLayerImage::update (const WaveformHistoryModel& model, const Geometry& g)
{
    if (g.width < 1 || g.height < 1)
    {
        image = {};
        valid = false;
        return;
    }

    const auto imageFits = image.isValid() && image.getWidth() == g.width && image.getHeight() == g.height;
    const auto desiredOrigin = (double) g.width - (double) g.newestColumn * g.pixelsPerColumn;
    const auto canScroll = valid && imageFits && sameFrame (g, drawn) && g.newestColumn >= drawn.newestColumn && drawn.newestColumn >= 0
                           && (double) (g.newestColumn - drawn.newestColumn) * g.pixelsPerColumn < 0.5 * g.width;

    if (canScroll)
    {
        if (g.newestColumn == drawn.newestColumn)
            return;
        const auto shift = std::max (0, (int) std::lround (originX - desiredOrigin));
        originX -= shift;
        seam = (seam + shift) % g.width;
        // Everything right of the old newest column (its line cap and closing edge included) is drawn again.
        const auto clipLeft = std::clamp ((int) std::floor (xOfColumn (drawn.newestColumn)) - 3, 0, g.width);
        const auto back = (int) std::ceil ((6.0 + 2.0 * g.pixelsPerColumn) / g.pixelsPerColumn) + 2;
        const auto oldNewest = drawn.newestColumn;
        drawn.newestColumn = g.newestColumn;
        redraw (model, oldNewest - back, clipLeft);
        ++partialRedraws;
        return;
    }

    if (! imageFits)
        image = juce::Image (juce::Image::RGB, g.width, g.height, false);
    drawn = g;
    originX = desiredOrigin;
    seam = 0;
    valid = true;
    ++fullRedraws;
    const auto visibleColumns = (int) std::ceil ((double) g.width / g.pixelsPerColumn) + 2;
    redraw (model, g.newestColumn - visibleColumns, 0);
}

void WaveformLayerImage::draw (juce::Graphics& g, juce::Rectangle<float> area) const
{
    if (! image.isValid() || area.isEmpty())
        return;
    const auto w = image.getWidth(), h = image.getHeight();
    const auto sx = area.getWidth() / (float) w;
    juce::Graphics::ScopedSaveState saved (g);
    // Device pixels onto device pixels: a copy, never a resampling, wherever the plot lies.
    g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);
    const auto place = [&] (int ringLeft, int width, int screenLeft)
    {
        if (width > 0)
            drawVisiblePart (g, image.getClippedImage ({ ringLeft, 0, width, h }),
                             { area.getX() + (float) screenLeft * sx, area.getY(), (float) width * sx, area.getHeight() });
    };
    place (seam, w - seam, 0);
    place (0, seam, w - seam);
}

void WaveformLayerImage::drawVisiblePart (juce::Graphics& g, const juce::Image& picture, juce::Rectangle<float> area)
{
    if (! picture.isValid() || area.isEmpty())
        return;
    const auto clip = g.getClipBounds().toFloat().getIntersection (area);
    if (clip.isEmpty())
        return;
    // The framework blits an image row by row over its whole height whatever the clip: only the pixels
    // behind the clip are handed over.
    const auto sx = (float) picture.getWidth() / area.getWidth(), sy = (float) picture.getHeight() / area.getHeight();
    const auto left = std::max (0, (int) std::floor ((clip.getX() - area.getX()) * sx));
    const auto top = std::max (0, (int) std::floor ((clip.getY() - area.getY()) * sy));
    const auto right = std::min (picture.getWidth(), (int) std::ceil ((clip.getRight() - area.getX()) * sx));
    const auto bottom = std::min (picture.getHeight(), (int) std::ceil ((clip.getBottom() - area.getY()) * sy));
    if (right <= left || bottom <= top)
        return;
    g.drawImageTransformed (picture.getClippedImage ({ left, top, right - left, bottom - top }),
                            juce::AffineTransform::scale (1.0f / sx, 1.0f / sy)
                                .translated (area.getX() + (float) left / sx, area.getY() + (float) top / sy));
}

juce::Image WaveformLayerImage::picture() const
{
    if (! image.isValid())
        return {};
    juce::Image unrolled (juce::Image::RGB, image.getWidth(), image.getHeight(), false);
    juce::Graphics g (unrolled);
    draw (g, unrolled.getBounds().toFloat());
    return unrolled;
}

void WaveformLayerImage::fillBackground (int ringLeft, int width)
{
    if (width < 1)
        return;
    const auto h = drawn.height;
    juce::Image::BitmapData target (image, ringLeft, 0, width, h, juce::Image::BitmapData::writeOnly);
    const auto hasBackground = drawn.background.isValid() && drawn.background.getHeight() > 0;
    std::unique_ptr<juce::Image::BitmapData> source;
    if (hasBackground)
        source = std::make_unique<juce::Image::BitmapData> (drawn.background, juce::Image::BitmapData::readOnly);
    for (int y = 0; y < h; ++y)
    {
        // Each row takes its background pixel as an opaque colour, a plain fill across the strip.
        const auto colour = hasBackground ? source->getPixelColour (0, std::min (y, drawn.background.getHeight() - 1)) : juce::Colours::black;
        juce::PixelRGB pixel;
        pixel.setARGB (0xFF, colour.getRed(), colour.getGreen(), colour.getBlue());
        auto* row = reinterpret_cast<juce::PixelRGB*> (target.getLinePointer (y));
        std::fill (row, row + width, pixel);
    }
}

void WaveformLayerImage::redraw (const WaveformHistoryModel& model, int firstColumn, int clipLeft)
{
    namespace G = TemplateConstantsV2::Graph;
    const auto w = drawn.width, h = drawn.height;
    // The strip [clipLeft, w) on screen lies in the ring at [clipLeft + seam, w + seam), wrapping at w.
    const auto ringLeft = (clipLeft + seam) % w;
    const auto firstPart = std::min (w - clipLeft, w - ringLeft);
    fillBackground (ringLeft, firstPart);
    fillBackground (0, (w - clipLeft) - firstPart);

    juce::Graphics g (image);
    struct Piece
    {
        juce::Rectangle<int> ring;
        float shift; // ring x minus screen x
    };
    const std::array<Piece, 2> pieces { Piece { { ringLeft, 0, firstPart, h }, (float) (ringLeft - clipLeft) },
                                        Piece { { 0, 0, (w - clipLeft) - firstPart, h }, (float) (ringLeft - clipLeft - w) } };
    const auto fillInPieces = [&] (const juce::Path& path, const juce::FillType& fill)
    {
        for (const auto& piece : pieces)
        {
            if (piece.ring.isEmpty())
                continue;
            juce::Graphics::ScopedSaveState saved (g);
            g.reduceClipRegion (piece.ring);
            g.addTransform (juce::AffineTransform::translation (piece.shift, 0.0f));
            g.setFillType (fill);
            g.fillPath (path);
        }
    };

    const auto from = std::max (0, firstColumn);
    const auto first = model.copyColumns (from, drawn.newestColumn - from + 1, columns);
    const auto n = (int) columns.output.size();
    if (n < 1 || drawn.newestColumn < 0)
        return;

    const auto ppc = drawn.pixelsPerColumn;
    const auto decimate = ppc < 1.0;
    const auto bottom = (float) h;
    const auto y0 = yOf (0.0f);

    // One layer: the points of its columns (one per device pixel when columns are narrower), the area down
    // to its baseline in a vertical gradient, and its outline.
    const auto layer = [&] (const std::vector<float>& series, bool keepMinimum, float baseline, juce::ColourGradient gradient, juce::Colour line,
                            float thickness)
    {
        points.clear();
        int bucket = std::numeric_limits<int>::min();
        float value = 0.0f;
        for (int i = 0; i < n; ++i)
        {
            const auto x = xOfColumn (first + i);
            auto v = series[(size_t) i];
            if (! std::isfinite (v))
                v = keepMinimum ? 0.0f : drawn.floorDb - 10.0f;
            if (! decimate)
            {
                points.push_back ({ (float) x, yOf (v) });
                continue;
            }
            const auto b = (int) std::floor (x);
            if (b != bucket)
            {
                if (bucket != std::numeric_limits<int>::min())
                    points.push_back ({ (float) bucket + 0.5f, yOf (value) });
                bucket = b;
                value = v;
            }
            else
            {
                value = keepMinimum ? std::min (value, v) : std::max (value, v);
            }
        }
        if (decimate && bucket != std::numeric_limits<int>::min())
            points.push_back ({ (float) bucket + 0.5f, yOf (value) });
        if (decimate && points.size() > 1)
            points.erase (points.begin()); // the first bucket may hold only part of its columns
        if (points.size() < 2)
            return;

        juce::Path outline, area;
        area.startNewSubPath (points.front().x, baseline);
        for (size_t i = 0; i < points.size(); ++i)
        {
            const auto p = juce::Point<float> (points[i].x, std::clamp (points[i].y, -2.0f, bottom + 2.0f));
            if (i == 0)
                outline.startNewSubPath (p);
            else
                outline.lineTo (p);
            area.lineTo (p);
        }
        area.lineTo (points.back().x, baseline);
        area.closeSubPath();
        juce::Path stroke;
        juce::PathStrokeType (thickness * drawn.scale, juce::PathStrokeType::mitered, juce::PathStrokeType::butt).createStrokedPath (stroke, outline);
        fillInPieces (area, juce::FillType (gradient));
        fillInPieces (stroke, juce::FillType (line));
    };

    const auto alpha = [] (juce::Colour c, int a) { return c.withAlpha ((juce::uint8) a); };
    if (drawn.gainReduction)
        layer (columns.gainReduction, true, y0,
               juce::ColourGradient (alpha (G::GR_COLOR, 0x66), 0.0f, y0, alpha (G::GR_COLOR, 0x03), 0.0f, bottom, false), alpha (G::GR_LINE, 0xCC), 1.0f);
    if (drawn.output)
        layer (columns.output, false, bottom,
               juce::ColourGradient (alpha (G::OUTPUT_WAVEFORM, 0xB2), 0.0f, 0.0f, alpha (G::OUTPUT_WAVEFORM, 0x03), 0.0f, bottom, false),
               alpha (G::OUTPUT_WAVEFORM_LINE, 0xE6), 0.7f);
    if (drawn.input)
        layer (columns.input, false, bottom,
               juce::ColourGradient (alpha (G::INPUT_WAVEFORM, 0xB2), 0.0f, 0.0f, alpha (G::INPUT_WAVEFORM_GRADIENT, 0x03), 0.0f, bottom, false),
               alpha (G::INPUT_WAVEFORM, 0xE6), 0.35f);
}
