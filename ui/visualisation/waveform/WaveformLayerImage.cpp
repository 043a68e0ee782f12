#include "ui/visualisation/waveform/WaveformLayerImage.h"

#include "ui/constants/TemplateConstantsV2.h"

#include <algorithm>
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

const juce::Image& WaveformLayerImage::update (const WaveformHistoryModel& model, const Geometry& g)
{
    if (g.width < 1 || g.height < 1)
    {
        image = {};
        valid = false;
        return image;
    }

    const auto imageFits = image.isValid() && image.getWidth() == g.width && image.getHeight() == g.height;
    const auto desiredOrigin = (double) g.width - (double) g.newestColumn * g.pixelsPerColumn;
    const auto canScroll = valid && imageFits && sameFrame (g, drawn) && g.newestColumn >= drawn.newestColumn && drawn.newestColumn >= 0
                           && (double) (g.newestColumn - drawn.newestColumn) * g.pixelsPerColumn < 0.5 * g.width;

    if (canScroll)
    {
        if (g.newestColumn == drawn.newestColumn)
            return image;
        const auto shift = std::max (0, (int) std::lround (originX - desiredOrigin));
        if (shift > 0)
            image.moveImageSection (0, 0, shift, 0, g.width - shift, g.height);
        originX -= shift;
        // Everything right of the old newest column (its line cap and closing edge included) is drawn again.
        const auto clipLeft = std::max (0, (int) std::floor (xOfColumn (drawn.newestColumn)) - 3);
        const auto back = (int) std::ceil ((6.0 + 2.0 * g.pixelsPerColumn) / g.pixelsPerColumn) + 2;
        const auto oldNewest = drawn.newestColumn;
        drawn.newestColumn = g.newestColumn;
        redraw (model, oldNewest - back, clipLeft);
        ++partialRedraws;
        return image;
    }

    if (! imageFits)
        image = juce::Image (juce::Image::ARGB, g.width, g.height, true);
    drawn = g;
    originX = desiredOrigin;
    valid = true;
    ++fullRedraws;
    const auto visibleColumns = (int) std::ceil ((double) g.width / g.pixelsPerColumn) + 2;
    redraw (model, g.newestColumn - visibleColumns, 0);
    return image;
}

void WaveformLayerImage::redraw (const WaveformHistoryModel& model, int firstColumn, int clipLeft)
{
    namespace G = TemplateConstantsV2::Graph;
    const auto w = drawn.width, h = drawn.height;
    image.clear ({ clipLeft, 0, w - clipLeft, h });
    if (drawn.background.isValid() && drawn.background.getFormat() == juce::Image::ARGB && image.getFormat() == juce::Image::ARGB)
    {
        // Each row takes its background pixel as it stands (premultiplied), a plain copy across the strip.
        const juce::Image::BitmapData source (drawn.background, juce::Image::BitmapData::readOnly);
        juce::Image::BitmapData target (image, clipLeft, 0, w - clipLeft, h, juce::Image::BitmapData::writeOnly);
        const auto rows = std::min (h, drawn.background.getHeight());
        for (int y = 0; y < rows; ++y)
        {
            const auto pixel = *reinterpret_cast<const juce::PixelARGB*> (source.getPixelPointer (0, y));
            auto* row = reinterpret_cast<juce::PixelARGB*> (target.getLinePointer (y));
            std::fill (row, row + (w - clipLeft), pixel);
        }
    }
    juce::Graphics g (image);
    g.reduceClipRegion (clipLeft, 0, w - clipLeft, h);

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
        g.setGradientFill (gradient);
        g.fillPath (area);
        g.setColour (line);
        g.strokePath (outline, juce::PathStrokeType (thickness * drawn.scale, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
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
