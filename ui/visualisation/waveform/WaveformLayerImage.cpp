/*
 * Keeps the plotted waveform as an opaque picture in device pixels, used as a ring in the
 * horizontal direction so that scrolling moves a seam instead of pixels. update either advances
 * the seam and redraws a strip at the right, or starts again when the frame changed or the jump is
 * too wide; the geometry it stores in drawn is what the other methods work from. After each redraw
 * the rows of one colour and the rows that changed are noted. draw relies on those notes to fill
 * plain rows and copy the rest, in two parts split at the seam.
 */
#include "ui/visualisation/waveform/WaveformLayerImage.h"

#include "ui/constants/TemplateConstantsV2.h"
#include "ui/painting/VisibleImagePart.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>

namespace
{
// The newest column is left out, since a change in it alone is what allows a scroll. The
// background image is not compared either: new background pixels are noticed only through a new
// backgroundGeneration.
bool sameFrame (const WaveformLayerImage::Geometry& a, const WaveformLayerImage::Geometry& b) noexcept
{
    return a.width == b.width && a.height == b.height && a.scale == b.scale && a.pixelsPerColumn == b.pixelsPerColumn && a.floorDb == b.floorDb
           && a.topDb == b.topDb && a.input == b.input && a.output == b.output && a.gainReduction == b.gainReduction
           && a.themeGeneration == b.themeGeneration && a.backgroundGeneration == b.backgroundGeneration;
}
} // namespace

// Reads the size and background from drawn, so drawn must be set first. Only the leftmost
// background pixel of each row counts, and a background shorter than the plot repeats its last
// row.
void WaveformLayerImage::takeRowColours()
{
    const auto h = drawn.height;
    rowColours.assign ((size_t) h, {});
    const auto hasBackground = drawn.background.isValid() && drawn.background.getHeight() > 0;
    std::unique_ptr<juce::Image::BitmapData> source;
    if (hasBackground)
        source = std::make_unique<juce::Image::BitmapData> (drawn.background, juce::Image::BitmapData::readOnly);
    for (int y = 0; y < h; ++y)
    {
        // Each row takes its background pixel as an opaque colour, a plain fill across the plot.
        const auto colour = hasBackground ? source->getPixelColour (0, std::min (y, drawn.background.getHeight() - 1)) : juce::Colours::black;
        rowColours[(size_t) y].setARGB (0xFF, colour.getRed(), colour.getGreen(), colour.getBlue());
    }
}

float WaveformLayerImage::yOf (float db) const noexcept
{
    const auto h = (float) drawn.height;
    // topDb lies at y = 0 and floorDb at y = h: with 180 rows and a range of -16 to +2, 0 dB lands
    // on row 20. The two limits must differ.
    return h - (db - drawn.floorDb) / (drawn.topDb - drawn.floorDb) * h;
}

// Foretells whether update would take its scrolling path, without changing anything. It repeats
// the conditions of canScroll, so the two must be changed together; unlike there, an unchanged
// newest column gives false.
bool WaveformLayerImage::wouldScroll (const Geometry& g) const noexcept
{
    return valid && image.isValid() && image.getWidth() == g.width && image.getHeight() == g.height && sameFrame (g, drawn)
           && g.newestColumn > drawn.newestColumn && drawn.newestColumn >= 0
           && (double) (g.newestColumn - drawn.newestColumn) * g.pixelsPerColumn < 0.5 * g.width;
}

void WaveformLayerImage::noteChangedRows (const std::vector<juce::uint32>& plainBefore)
{
    // Depends on the runs that redraw records at its end, so this has to follow a redraw.
    drawnRowMask = rowsDrawn();
    const auto w = image.getWidth(), h = image.getHeight();
    plainRows.assign ((size_t) h, 0);
    const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readOnly);
    for (int y = 0; y < h; ++y)
    {
        if (! drawnRowMask[(size_t) y])
        {
            // A PixelRGB reports its native ARGB value with full alpha, so even black is not 0 and
            // 0 is free to mark a row of mixed colours.
            plainRows[(size_t) y] = rowColours[(size_t) y].getNativeARGB();
            continue;
        }
        const auto* line = pixels.getLinePointer (y);
        const auto stride = (size_t) pixels.pixelStride;
        // Comparing the row with itself moved by one pixel succeeds only if each pixel equals its
        // neighbour, which means the whole row has one colour.
        if (w < 2 || std::memcmp (line, line + stride, (size_t) (w - 1) * stride) == 0)
            plainRows[(size_t) y] = reinterpret_cast<const juce::PixelRGB*> (line)->getNativeARGB();
    }
    changedRows.clear();
    for (int y = 0; y < h; ++y)
    {
        const auto plain = plainRows[(size_t) y];
        // A row is unchanged only if it was and still is the same plain colour. A mixed row always
        // counts as changed, because scrolling shifts its content. An empty plainBefore marks
        // every row.
        if (plain != 0 && y < (int) plainBefore.size() && plainBefore[(size_t) y] == plain)
            continue;
        if (! changedRows.empty() && changedRows.back().getEnd() == y)
            changedRows.back().setEnd (y + 1);
        else
            changedRows.push_back ({ y, y + 1 });
    }
}

void WaveformLayerImage::update (const WaveformHistoryModel& model, const Geometry& g)
{
    if (g.width < 1 || g.height < 1)
    {
        image = {};
        valid = false;
        drawnRowMask.clear();
        plainRows.clear();
        changedRows.clear();
        return;
    }

    const auto imageFits = image.isValid() && image.getWidth() == g.width && image.getHeight() == g.height;
    // The x of column 0 that puts the newest column on the right edge: 600 pixels, 2 per column
    // and newest column 1000 give -1400, and -1400 + 2000 is 600.
    const auto desiredOrigin = (double) g.width - (double) g.newestColumn * g.pixelsPerColumn;
    const auto canScroll = valid && imageFits && sameFrame (g, drawn) && g.newestColumn >= drawn.newestColumn && drawn.newestColumn >= 0
                           && (double) (g.newestColumn - drawn.newestColumn) * g.pixelsPerColumn < 0.5 * g.width;

    if (canScroll)
    {
        // No new column in the same frame: the picture still holds, and empty changedRows tell
        // that nothing needs repainting.
        if (g.newestColumn == drawn.newestColumn)
        {
            changedRows.clear();
            return;
        }
        // Copied because noteChangedRows overwrites plainRows while it compares against the old
        // state.
        const auto before = plainRows;
        // The ring can move only by whole pixels, so originX takes the rounded shift and the rest
        // carries over. At 0.4 pixels per column the first new column shifts by 0 and the second,
        // with 0.8 due, by 1.
        const auto shift = std::max (0, (int) std::lround (originX - desiredOrigin));
        originX -= shift;
        seam = (seam + shift) % g.width;
        // Everything right of the old newest column (its line cap and closing edge included) is drawn again.
        const auto clipLeft = std::clamp ((int) std::floor (xOfColumn (drawn.newestColumn)) - 3, 0, g.width);
        // Starts far enough left for the line to enter the strip from outside it, which keeps the
        // area's left edge out of sight. At 0.5 pixels per column this is 16 columns, or 8 pixels,
        // against the 3 pixels of margin above.
        const auto back = (int) std::ceil ((6.0 + 2.0 * g.pixelsPerColumn) / g.pixelsPerColumn) + 2;
        const auto oldNewest = drawn.newestColumn;
        drawn.newestColumn = g.newestColumn;
        redraw (model, oldNewest - back, clipLeft);
        ++partialRedraws;
        noteChangedRows (before);
        return;
    }

    // The new image is not cleared, as redraw from x = 0 fills every pixel with its row colour
    // first.
    if (! imageFits)
        image = juce::Image (juce::Image::RGB, g.width, g.height, false);
    // Set before the calls below, since takeRowColours, yOf and redraw all read drawn.
    drawn = g;
    takeRowColours();
    drawnRuns.assign ((size_t) g.width, {});
    originX = desiredOrigin;
    seam = 0;
    valid = true;
    ++fullRedraws;
    // The two extra columns carry the line past the left edge, where the first bucket may be
    // dropped.
    const auto visibleColumns = (int) std::ceil ((double) g.width / g.pixelsPerColumn) + 2;
    redraw (model, g.newestColumn - visibleColumns, 0);
    // A new picture may differ anywhere.
    noteChangedRows ({});
}

void WaveformLayerImage::draw (juce::Graphics& g, juce::Rectangle<float> area) const
{
    if (! image.isValid() || area.isEmpty())
        return;
    const auto h = image.getHeight();
    juce::Graphics::ScopedSaveState saved (g);
    // Device pixels onto device pixels: a copy, never a resampling, wherever the plot lies.
    g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);
    auto scale = g.getInternalContext().getPhysicalPixelScaleFactor();
    const auto whole = [] (float v) { return std::abs (v - std::round (v)) < 1.0e-3f; };
    // Plain fills match the copied rows only when image rows fall exactly on device rows: a whole
    // scale, a whole origin and equal sizes. Otherwise the whole picture goes through drawRows.
    const auto rowsLandOnPixels = whole (scale) && scale >= 1.0f && whole (area.getX()) && whole (area.getY())
                                  && juce::roundToInt (area.getWidth() * scale) == image.getWidth()
                                  && juce::roundToInt (area.getHeight() * scale) == h && (int) rowColours.size() == h && (int) plainRows.size() == h;
    if (! rowsLandOnPixels)
    {
        drawRows (g, area, 0, h);
        return;
    }
    // Rows of one colour all across (most are the background) are plain fills, cheaper than a copy.
    const auto clip = g.getClipBounds().toFloat().getIntersection (area);
    if (clip.isEmpty())
        return;
    // Rounded outwards so that partly covered rows are included: with the area at y = 10, scale 2
    // and a clip from 15 to 20.5, rows 10 to 20 are painted.
    const auto firstRow = std::max (0, (int) std::floor ((clip.getY() - area.getY()) * scale));
    const auto endRow = std::min (h, (int) std::ceil ((clip.getBottom() - area.getY()) * scale));
    for (int row = firstRow; row < endRow;)
    {
        auto next = row + 1;
        const auto colour = plainRows[(size_t) row];
        // Neighbouring rows of the same kind are gathered into one call, either a copy of mixed
        // rows or a fill of one colour.
        if (colour == 0)
        {
            while (next < endRow && plainRows[(size_t) next] == 0)
                ++next;
            drawRows (g, area, row, next);
        }
        else
        {
            while (next < endRow && plainRows[(size_t) next] == colour)
                ++next;
            g.setColour (juce::Colour (colour));
            const juce::Rectangle<float> rows (area.getX(), area.getY() + (float) row / scale, area.getWidth(), (float) (next - row) / scale);
            if (juce::approximatelyEqual (scale, 1.0f))
                g.fillRect (rows.toNearestInt());
            else
                g.fillRect (rows);
        }
        row = next;
    }
}

void WaveformLayerImage::drawRows (juce::Graphics& g, juce::Rectangle<float> area, int firstRow, int endRow) const
{
    const auto w = image.getWidth(), h = image.getHeight();
    // Logical units per image pixel, 0.5 on a display of scale 2, which place both parts in the
    // area.
    const auto sx = area.getWidth() / (float) w, sy = area.getHeight() / (float) h;
    const auto rows = endRow - firstRow;
    const auto place = [&] (int ringLeft, int width, int screenLeft)
    {
        if (width > 0 && rows > 0)
            VisibleImagePart::draw (g, image.getClippedImage ({ ringLeft, firstRow, width, rows }),
                             { area.getX() + (float) screenLeft * sx, area.getY() + (float) firstRow * sy, (float) width * sx, (float) rows * sy });
    };
    // With 600 pixels and seam 150, ring pixels 150 to 599 go to the left and 0 to 149 follow at x
    // = 450. With seam 0 the second part is empty and skipped.
    place (seam, w - seam, 0);
    place (0, seam, w - seam);
}

std::vector<bool> WaveformLayerImage::rowsDrawn() const
{
    const auto h = image.getHeight();
    // Counts run starts minus run ends per row, so the running sum below is the number of runs
    // covering a row. The run { 3, 7 } adds at 3 and subtracts at 7, covering rows 3 to 6; the
    // extra entry takes runs that end at h.
    std::vector<int> starts ((size_t) h + 1, 0);
    for (const auto& column : drawnRuns)
        for (int i = 0; i < column.count; ++i)
        {
            ++starts[(size_t) column.runs[(size_t) i].first];
            --starts[(size_t) column.runs[(size_t) i].end];
        }
    std::vector<bool> rows ((size_t) h, false);
    for (int y = 0, open = 0; y < h; ++y)
    {
        open += starts[(size_t) y];
        rows[(size_t) y] = open > 0;
    }
    return rows;
}

// Counts from the mask of the last noted redraw, without looking at pixels.
int WaveformLayerImage::drawnRows() const
{
    return (int) std::count (drawnRowMask.begin(), drawnRowMask.end(), true);
}

// Records, for each ring column of the strip, the row runs that differ from the background. The
// strip must not wrap, so redraw passes its two parts separately. An openSince of -1 means no run
// is open in that column.
void WaveformLayerImage::searchDrawnRows (int ringLeft, int width)
{
    if (width < 1)
        return;
    const auto h = image.getHeight();
    const juce::Image::BitmapData pixels (image, ringLeft, 0, width, h, juce::Image::BitmapData::readOnly);
    std::vector<int> openSince ((size_t) width, -1);
    for (int x = 0; x < width; ++x)
        drawnRuns[(size_t) (ringLeft + x)].count = 0;
    const auto closeRun = [] (ColumnRuns& column, Run run)
    {
        if (column.count == maxRuns)
        {
            // Merge the two neighbours with the smallest gap between them (the new run counts as one).
            auto& last = column.runs[(size_t) maxRuns - 1];
            // Merging covers the gap too, so a full list may report extra rows but never loses a
            // drawn one. If maxRuns were 2, the runs { 0, 2 } and { 5, 6 } with a new { 20, 22 }
            // would become { 0, 6 } and { 20, 22 }, since gap 3 beats gap 14.
            auto best = maxRuns - 1;
            auto bestGap = run.first - last.end;
            for (int i = 0; i + 1 < maxRuns; ++i)
            {
                const auto gap = column.runs[(size_t) i + 1].first - column.runs[(size_t) i].end;
                if (gap < bestGap)
                {
                    bestGap = gap;
                    best = i;
                }
            }
            if (best == maxRuns - 1)
            {
                last.end = run.end;
                return;
            }
            column.runs[(size_t) best].end = column.runs[(size_t) best + 1].end;
            for (int i = best + 1; i + 1 < maxRuns; ++i)
                column.runs[(size_t) i] = column.runs[(size_t) i + 1];
            column.runs[(size_t) maxRuns - 1] = run;
            return;
        }
        column.runs[(size_t) column.count++] = run;
    };
    std::vector<juce::PixelRGB> plainRow ((size_t) width);
    int open = 0;
    for (int y = 0; y < h; ++y)
    {
        const auto background = rowColours[(size_t) y];
        const auto* row = reinterpret_cast<const juce::PixelRGB*> (pixels.getLinePointer (y));
        // Most rows of a full redraw are background all across: one comparison of the whole row.
        std::fill (plainRow.begin(), plainRow.end(), background);
        if (std::memcmp (row, plainRow.data(), (size_t) width * sizeof (juce::PixelRGB)) == 0)
        {
            // A background row ends every open run; the loop stops as soon as none is left.
            for (int x = 0; open > 0 && x < width; ++x)
                if (openSince[(size_t) x] >= 0)
                {
                    closeRun (drawnRuns[(size_t) (ringLeft + x)], { openSince[(size_t) x], y });
                    openSince[(size_t) x] = -1;
                    --open;
                }
            continue;
        }
        for (int x = 0; x < width; ++x)
        {
            const auto differs = row[x].getRed() != background.getRed() || row[x].getGreen() != background.getGreen()
                                 || row[x].getBlue() != background.getBlue();
            auto& since = openSince[(size_t) x];
            if (differs && since < 0)
            {
                since = y;
                ++open;
            }
            else if (! differs && since >= 0)
            {
                closeRun (drawnRuns[(size_t) (ringLeft + x)], { since, y });
                since = -1;
                --open;
            }
        }
    }
    // Runs that reach the bottom edge have no differing row below to end them, so they are closed
    // at h.
    for (int x = 0; x < width; ++x)
        if (openSince[(size_t) x] >= 0)
            closeRun (drawnRuns[(size_t) (ringLeft + x)], { openSince[(size_t) x], h });
}

// Unrolls the ring into a new image with the oldest pixels at the left: screen x comes from ring x
// (x + seam) % w.
juce::Image WaveformLayerImage::picture() const
{
    if (! image.isValid())
        return {};
    const auto w = image.getWidth(), h = image.getHeight();
    juce::Image unrolled (juce::Image::RGB, w, h, false);
    const juce::Image::BitmapData from (image, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData to (unrolled, juce::Image::BitmapData::writeOnly);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            to.setPixelColour (x, y, from.getPixelColour ((x + seam) % w, y));
    return unrolled;
}

// Erases the strip, including content that scrolled off the left and now lies in ring pixels
// reused at the right.
void WaveformLayerImage::fillBackground (int ringLeft, int width)
{
    if (width < 1)
        return;
    const auto h = drawn.height;
    juce::Image::BitmapData target (image, ringLeft, 0, width, h, juce::Image::BitmapData::writeOnly);
    for (int y = 0; y < h; ++y)
    {
        auto* row = reinterpret_cast<juce::PixelRGB*> (target.getLinePointer (y));
        std::fill (row, row + width, rowColours[(size_t) y]);
    }
}

void WaveformLayerImage::redraw (const WaveformHistoryModel& model, int firstColumn, int clipLeft)
{
    namespace G = TemplateConstantsV2::Graph;
    const auto w = drawn.width, h = drawn.height;
    // The strip [clipLeft, w) on screen lies in the ring at [clipLeft + seam, w + seam), wrapping at w.
    const auto ringLeft = (clipLeft + seam) % w;
    // With w = 600, seam = 100 and clipLeft = 480, the strip starts at ring 580: 20 pixels fit
    // before the end and 100 continue at 0. The shifts are then 100 and -500, so screen x 500
    // meets ring x 0.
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
            // The clip is set before the translation because it is in ring coordinates, while the
            // path is in screen coordinates.
            g.reduceClipRegion (piece.ring);
            g.addTransform (juce::AffineTransform::translation (piece.shift, 0.0f));
            g.setFillType (fill);
            g.fillPath (path);
        }
    };

    const auto from = std::max (0, firstColumn);
    // The result can be later than from when older columns are no longer held, so positions are
    // counted from first.
    const auto first = model.copyColumns (from, drawn.newestColumn - from + 1, columns);
    const auto n = (int) columns.output.size();
    if (n < 1 || drawn.newestColumn < 0)
    {
        // The strip is plain background now, and its old runs have to be replaced even though
        // nothing is plotted.
        findDrawnRows (ringLeft, firstPart);
        findDrawnRows (0, (w - clipLeft) - firstPart);
        return;
    }

    const auto ppc = drawn.pixelsPerColumn;
    // Below one pixel per column several columns share a pixel, four of them at 0.25, and only
    // their extreme is plotted.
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
            // Non-finite values cannot go into a path: reduction falls back to none, and a level
            // to 10 dB under the floor, out of sight below the plot.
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
                // A bucket is written once the next one begins, at its pixel's centre; the last
                // one has no successor and is written after the loop.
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
            // Values off the scale are held 2 pixels outside the plot, so the line leaves the view
            // instead of running along its edge.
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
        // The thickness is in logical pixels and the picture in device pixels, hence the scale.
        juce::PathStrokeType (thickness * drawn.scale, juce::PathStrokeType::mitered, juce::PathStrokeType::butt).createStrokedPath (stroke, outline);
        fillInPieces (area, juce::FillType (gradient));
        fillInPieces (stroke, juce::FillType (line));
    };

    // The cast selects the 0 to 255 overload of withAlpha rather than the float one: 0x66 is 102
    // of 255, or 40 %.
    const auto alpha = [] (juce::Colour c, int a) { return c.withAlpha ((juce::uint8) a); };
    // Painted in this order, input ends up on top of output, and both on top of the reduction,
    // which hangs from the 0 dB line while the levels stand on the bottom edge.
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
    findDrawnRows (ringLeft, firstPart);
    findDrawnRows (0, (w - clipLeft) - firstPart);
}

// Marking too many rows costs only time, because noteChangedRows compares the pixels of each
// marked row before calling it mixed.
void WaveformLayerImage::findDrawnRows (int ringLeft, int width)
{
    // A full redraw counts every row as drawn rather than search the whole image: its columns are
    // searched as they come back in from the right.
    if (width == image.getWidth())
    {
        for (auto& column : drawnRuns)
        {
            column.runs[0] = { 0, image.getHeight() };
            column.count = 1;
        }
        return;
    }
    searchDrawnRows (ringLeft, width);
}
