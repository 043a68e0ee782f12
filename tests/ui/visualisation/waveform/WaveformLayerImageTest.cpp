/*
 * Checks how the history model takes records from the rings and how the layer image turns its
 * columns into pixels. The tests fill a model with made-up levels, pass it to the image with a
 * geometry, and compare the result with a fresh drawing, with what reaches the screen, or with the
 * picture before the step. The geometry's newest column has to be set again after columns are
 * added, since it is what tells the image how far to scroll.
 */
#include "ui/visualisation/waveform/WaveformHistoryModel.h"
#include "ui/visualisation/waveform/WaveformLayerImage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace
{
// A shared ring whose chosen slots read as torn (the writer is in the middle of them) on every try.
template <typename Ring>
struct TearingRing
{
    // The tests push through this member directly, while the calls below forward the reading side,
    // so the model can drain the wrapper as it would the ring itself.
    Ring ring;
    std::set<int> torn;

    int numAvailable (int cursor) const noexcept { return ring.numAvailable (cursor); }
    int readPosition (int cursor) const noexcept { return ring.readPosition (cursor); }
    void advance (int cursor) noexcept { ring.advance (cursor); }
    void advance (int cursor, uint32_t entryFrames) noexcept { ring.advance (cursor, entryFrames); }
    uint32_t readOffset (int cursor) const noexcept { return ring.readOffset (cursor); }
    template <typename Payload>
    bool tryRead (int slot, Payload& into) const noexcept
    {
        // The set is asked first, so a torn slot fails without touching the payload. Slots count
        // from the ring's start: with ten pushes into a new ring, slot 4 holds the fifth record.
        return torn.count (slot) == 0 && ring.tryRead (slot, into);
    }
};

// Appends whole columns whose level moves between 0.10 and 0.60, with 0.4 more on every 37th. The
// clock is the caller's, so later calls continue the same curve. At clock 37 the level is 0.35 +
// 0.25 * sin (1.85) + 0.4 = 0.99, so the output is held at 0.9 and the gain is 0.9 / 0.99 = 0.91.
void addColumns (WaveformHistoryModel& model, int columns, int& clock)
{
    SharedVisualization::MeterFrame frame;
    for (int c = 0; c < columns; ++c, ++clock)
    {
        const auto t = (double) clock;
        const auto level = (float) (0.35 + 0.25 * std::sin (t * 0.05) + (clock % 37 == 0 ? 0.4 : 0.0));
        frame.inputL = frame.inputR = level * 0.8f;
        frame.outputL = frame.outputR = std::min (level, 0.9f);
        frame.gainL = frame.gainR = level > 0.9f ? 0.9f / level : 1.0f;
        for (int i = 0; i < WaveformHistoryModel::framesPerColumn; ++i)
            model.addFrame (frame);
    }
}
} // namespace

TEST (WaveformHistoryModel, TornSlotEndsTheTickWithoutMovingTheCursor)
{
    auto waveform = std::make_unique<TearingRing<SharedVisualization::SharedWaveformBuffer>>();
    auto adapt = std::make_unique<TearingRing<SharedVisualization::SharedAdaptTimelineBuffer>>();
    for (int i = 0; i < 10; ++i)
    {
        SharedVisualization::WaveformFrame frame;
        // The index doubles as a label, so that the samples passed to the sink can be told apart
        // below.
        frame.frameIndex = (uint64_t) i;
        waveform->ring.push (frame);
        SharedVisualization::AdaptSample sample;
        sample.frameIndex = (uint64_t) i;
        adapt->ring.push (sample);
    }
    // The two rings react differently to a torn slot: the waveform's ends the drain, the adaptive
    // one's is passed over.
    waveform->torn = { 4 };
    adapt->torn = { 2 };

    WaveformHistoryModel model (WaveformHistoryModel::Flavour::window);
    std::vector<std::pair<bool, uint64_t>> samples;
    const WaveformHistoryModel::AdaptSampleSink sink = [&] (bool has, const SharedVisualization::AdaptSample& s) { samples.push_back ({ has, s.frameIndex }); };
    // A clock that stands still shows the drain no passing time, so the counts below depend on the
    // records alone.
    const WaveformHistoryModel::Clock still = [] { return 0u; };

    // Records 0 to 3 go in and slot 4 stops the drain. The second try meets the same slot and
    // takes nothing; once it reads well, the remaining six follow.
    EXPECT_EQ (model.drainRings (*waveform, 1, adapt.get(), 1, sink, still), 4);
    EXPECT_EQ (waveform->ring.readPosition (1), 4) << "the torn slot is left for the next tick";
    EXPECT_EQ (model.drainRings (*waveform, 1, adapt.get(), 1, sink, still), 0);

    waveform->torn.clear();
    EXPECT_EQ (model.drainRings (*waveform, 1, adapt.get(), 1, sink, still), 6);
    // One sample for each waveform record: the failed tries on slot 4 added none.
    ASSERT_EQ (samples.size(), 10u);
    EXPECT_FALSE (samples[2].first) << "a torn adaptive record is passed on as no sample";
    // The record in slot 2 carried index 2, so a 0 here shows that nothing of it leaked through.
    EXPECT_EQ (samples[2].second, 0u) << "with the default sample";
    EXPECT_TRUE (samples[3].first);
    EXPECT_EQ (samples[3].second, 3u) << "and its cursor moved on anyway";
    EXPECT_EQ (model.getRecordsInColumn(), 10);
}

TEST (WaveformLayerImage, ScrollingStepByStepDrawsWhatAFullRedrawDraws)
{
    WaveformHistoryModel model (WaveformHistoryModel::Flavour::window);
    int clock = 0;
    addColumns (model, 300, clock);

    // At 3 px a column, 600 px show 200 columns, so the 300 already in the model fill the plot
    // from the start.
    WaveformLayerImage::Geometry geometry;
    geometry.width = 600;
    geometry.height = 200;
    geometry.pixelsPerColumn = 3.0;
    geometry.input = true;
    // One pixel wide and as high as the plot: the background gives one colour for each row.
    juce::Image background (juce::Image::ARGB, 1, 200, true);
    background.clear (background.getBounds(), juce::Colour (0xFF09040Fu));
    geometry.background = background;

    WaveformLayerImage scrolled;
    geometry.newestColumn = model.getCount() - 1;
    scrolled.update (model, geometry);
    // Enough steps for the image's seam to go round more than once.
    for (int step = 0; step < 150; ++step)
    {
        // Steps of 1, 2 and 3 columns add 300 columns in all, or 900 px, one and a half times the
        // image's width.
        addColumns (model, 1 + step % 3, clock);
        geometry.newestColumn = model.getCount() - 1;
        scrolled.update (model, geometry);
    }
    // The first update draws in full, and each of the 150 steps must redraw just a part; otherwise
    // the comparison below would set one full redraw against another.
    EXPECT_EQ (scrolled.getFullRedraws(), 1);
    EXPECT_EQ (scrolled.getPartialRedraws(), 150);
    EXPECT_NEAR (scrolled.xOfColumn (geometry.newestColumn), 600.0, 0.5) << "the newest column sits on the right edge";

    WaveformLayerImage fresh;
    scrolled.update (model, geometry);
    fresh.update (model, geometry);
    const auto a = scrolled.picture(), b = fresh.picture();
    // Both images have to put the same column at the same x, or the pixel comparison would measure
    // a shift instead of a fault in the scrolling.
    const auto offset = scrolled.xOfColumn (0) - fresh.xOfColumn (0);
    ASSERT_LE (std::abs (offset), 1.0e-9);

    // Only the anti-aliasing where a redrawn strip meets the copied picture may differ.
    double totalDifference = 0.0;
    int worstColumn = 0;
    // Two measures, because a narrow fault hides in the average. A single pixel column that is off
    // by 30 adds just 30 / 600 = 0.05 to the overall figure, well within its limit, but sets
    // worstColumn to 30. The cast cuts off the fraction, so the limit of 2 allows a column average
    // below 3.
    for (int x = 0; x < 600; ++x)
    {
        double columnDifference = 0.0;
        for (int y = 0; y < 200; ++y)
        {
            const auto p = a.getPixelAt (x, y), q = b.getPixelAt (x, y);
            columnDifference += std::abs ((int) p.getRed() - (int) q.getRed()) + std::abs ((int) p.getGreen() - (int) q.getGreen())
                                + std::abs ((int) p.getBlue() - (int) q.getBlue());
        }
        totalDifference += columnDifference;
        worstColumn = std::max (worstColumn, (int) (columnDifference / 200.0));
    }
    EXPECT_LT (totalDifference / (600.0 * 200.0), 0.5);
    EXPECT_LE (worstColumn, 2) << "a seam or a strip left from an older picture would show here";

    // On a display at pixel scale 2 the plot is half as large in the context's units: still a copy, seam
    // and all, pixel for pixel.
    juce::Image doubled (juce::Image::RGB, 600, 200, true);
    {
        // 300 by 100 units at scale 2 are 600 by 200 pixels, the size of the picture, so drawing
        // needs no resampling and the match can be exact.
        juce::Graphics g (doubled);
        g.addTransform (juce::AffineTransform::scale (2.0f));
        scrolled.draw (g, { 0.0f, 0.0f, 300.0f, 100.0f });
    }
    int mismatches = 0;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 600; ++x)
            mismatches += doubled.getPixelAt (x, y) != a.getPixelAt (x, y) ? 1 : 0;
    EXPECT_EQ (mismatches, 0);

    // A reset (fewer columns) or a change of zoom draws everything again.
    geometry.pixelsPerColumn = 1.3;
    // No column was added since the last update, so the full redraw counted here comes from the
    // zoom alone.
    scrolled.update (model, geometry);
    EXPECT_EQ (scrolled.getFullRedraws(), 2);
}

TEST (WaveformLayerImage, NarrowColumnsKeepTheHighestPeakOfEachPixel)
{
    WaveformHistoryModel model (WaveformHistoryModel::Flavour::window);
    SharedVisualization::MeterFrame quiet, loud;
    quiet.outputL = quiet.outputR = 0.05f;
    quiet.gainL = quiet.gainR = 1.0f;
    loud = quiet;
    loud.outputL = loud.outputR = 1.0f;
    for (int c = 0; c < 400; ++c)
        for (int i = 0; i < WaveformHistoryModel::framesPerColumn; ++i)
            model.addFrame (c == 301 ? loud : quiet);

    WaveformLayerImage layers;
    WaveformLayerImage::Geometry geometry;
    geometry.width = 100;
    geometry.height = 100;
    geometry.pixelsPerColumn = 0.25; // four columns per pixel
    geometry.newestColumn = 399;
    // Leaves out the gain-reduction layer, whose line could otherwise touch the pixels probed
    // below.
    geometry.gainReduction = false;
    layers.update (model, geometry);
    const auto image = layers.picture();
    // The loud column is 98 columns behind the newest, or 24.5 px from the right edge, which puts
    // it near x 75.
    const auto peakX = (int) std::floor (layers.xOfColumn (301));
    // 0 dBFS on a -16..+2 scale sits 2/18 of the height below the top; without a background the plot is black.
    EXPECT_GT (image.getPixelAt (peakX, 14).getBrightness(), 0.1f) << "the one loud column survives the decimation";
    // Six pixels to the left is 24 columns earlier. The quiet level of 0.05 is -26 dB, below the
    // scale's floor of -16, so nothing may be drawn there.
    EXPECT_EQ (image.getPixelAt (peakX - 6, 14).getARGB(), 0xFF000000u);
}

// Rows that no column draws on are filled with their background colour on screen rather than copied: the
// screen must still show the image pixel for pixel, wherever the history has scrolled to and after a
// resize, at pixel scale 1 and 2, and through a clip that cuts rows in half.
TEST (WaveformLayerImage, FilledRowsShowWhatTheImageHolds)
{
    // Quiet at first, then ever louder: new columns draw on rows that no column drew on before.
    WaveformHistoryModel model (WaveformHistoryModel::Flavour::window);
    const auto addLevel = [&model] (int columns, float level)
    {
        SharedVisualization::MeterFrame frame;
        frame.inputL = frame.inputR = level * 0.8f;
        frame.outputL = frame.outputR = std::min (level, 0.9f);
        frame.gainL = frame.gainR = level > 0.9f ? 0.9f / level : 1.0f;
        for (int i = 0; i < columns * WaveformHistoryModel::framesPerColumn; ++i)
            model.addFrame (frame);
    };
    addLevel (400, 0.02f);

    // The gradient gives neighbouring rows different colours where it can, so a row filled with
    // another row's colour shows up as a mismatch.
    const auto backgroundOf = [] (int height)
    {
        juce::Image background (juce::Image::ARGB, 1, height, false);
        for (int y = 0; y < height; ++y)
            background.setPixelAt (0, y, juce::Colour (0xFF09040Fu).interpolatedWith (juce::Colour (0xFF301848u), (float) y / (float) height));
        return background;
    };
    WaveformLayerImage::Geometry geometry;
    geometry.pixelsPerColumn = 6.0;
    geometry.input = true;

    WaveformLayerImage layers;
    // Returns the number of pixels that differ, so 0 means the screen shows the image. The target
    // rectangle is divided by the scale, so that the drawing covers the picture's size in pixels
    // whatever the scale.
    const auto showsTheImage = [&layers] (float scale, juce::Rectangle<int> clip)
    {
        const auto picture = layers.picture();
        juce::Image screen (juce::Image::ARGB, picture.getWidth(), picture.getHeight(), true);
        {
            juce::Graphics g (screen);
            g.addTransform (juce::AffineTransform::scale (scale));
            g.reduceClipRegion (clip);
            layers.draw (g, { 0.0f, 0.0f, (float) picture.getWidth() / scale, (float) picture.getHeight() / scale });
        }
        const auto inside = (clip.toFloat() * scale).getSmallestIntegerContainer();
        int mismatches = 0;
        // Pixels outside the clip are left out of the count. At scale 1 the clip's edge pixels are
        // compared too; at scale 2 a border of one pixel is skipped.
        for (int y = 0; y < picture.getHeight(); ++y)
            for (int x = 0; x < picture.getWidth(); ++x)
                if (inside.contains (x, y) && (inside.reduced (1).contains (x, y) || scale == 1.0f))
                    mismatches += screen.getPixelAt (x, y) != picture.getPixelAt (x, y) ? 1 : 0;
        return mismatches;
    };

    // The same image object goes through both sizes, so the second round tests a resize with the
    // loud history of the first still in the model.
    for (const auto& [width, height] : { std::pair { 600, 240 }, std::pair { 520, 300 } })
    {
        geometry.width = width;
        geometry.height = height;
        geometry.background = backgroundOf (height);
        // Raised along with the new background, so that the image can tell it from the one before.
        ++geometry.backgroundGeneration;
        for (int step = 0; step < 60; ++step)
        {
            // The level climbs from 0.02 to 1.2 within a round. The 60 steps add 150 columns,
            // while at 6 px a column the wider plot shows 100, so by the end the visible columns
            // have come in by scrolling.
            addLevel (1 + step % 4, 0.02f + 0.02f * (float) step);
            geometry.newestColumn = model.getCount() - 1;
            layers.update (model, geometry);
            // The comparison visits each pixel three times over, so it runs at steps 0, 13, 26, 39
            // and 52.
            if (step % 13 != 0)
                continue;
            EXPECT_EQ (showsTheImage (1.0f, { 0, 0, width, height }), 0) << width << "x" << height << ", step " << step;
            EXPECT_EQ (showsTheImage (1.0f, { 30, height / 3, width / 2, height / 3 }), 0) << "through a clip";
            EXPECT_EQ (showsTheImage (2.0f, { 0, 0, width / 2, height / 2 }), 0) << "at pixel scale 2";
        }
        // Once every column came in by scrolling, the rows above the loudest stay plain fills.
        const auto rows = layers.drawnRows();
        EXPECT_GT (rows, 0);
        // The output is capped at 0.9, just under 0 dB, so rows near the top of the scale stay
        // free of it.
        EXPECT_LT (rows, height) << "some rows hold only the background, or nothing is filled";
    }
}

TEST (WaveformLayerImage, AScrollStepChangesNoRowButThoseItReports)
{
    // Quiet programme under a flat gain-reduction line, with a loud column now and then that scrolls in,
    // along and out: every row left out of the report shows the same before and after the step.
    WaveformHistoryModel model (WaveformHistoryModel::Flavour::window);
    int clock = 0;
    const auto addColumn = [&model, &clock] (bool loud)
    {
        SharedVisualization::MeterFrame frame;
        // A loud column does not advance the clock, so the quiet curve carries on after it where
        // it left off.
        const auto level = loud ? 0.7f : (float) (0.12 + 0.02 * std::sin ((double) clock++ * 0.4));
        frame.inputL = frame.inputR = frame.outputL = frame.outputR = level;
        frame.gainL = frame.gainR = 1.0f;
        for (int i = 0; i < WaveformHistoryModel::framesPerColumn; ++i)
            model.addFrame (frame);
    };
    WaveformLayerImage::Geometry geometry;
    geometry.width = 400;
    geometry.height = 200;
    geometry.pixelsPerColumn = 5.0;
    geometry.background = juce::Image (juce::Image::ARGB, 1, geometry.height, false);
    for (int y = 0; y < geometry.height; ++y)
        geometry.background.setPixelAt (0, y, juce::Colour (0xFF09040Fu).interpolatedWith (juce::Colour (0xFF301848u), (float) y / 200.0f));

    WaveformLayerImage layers;
    for (int i = 0; i < 200; ++i)
        addColumn (false);
    geometry.newestColumn = model.getCount() - 1;
    layers.update (model, geometry);
    // True when one of the row ranges reported by the latest update holds this row. The answer
    // changes with each update, so it has to be asked before the next one.
    const auto covered = [&layers] (int y)
    {
        for (const auto rows : layers.rowsChangedByLastUpdate())
            if (rows.contains (y))
                return true;
        return false;
    };
    EXPECT_TRUE (covered (0) && covered (geometry.height - 1)) << "a new picture is reported changed all over";

    int quietSteps = 0;
    for (int step = 0; step < 150; ++step)
    {
        SCOPED_TRACE ("step " + juce::String (step));
        // Step 10 adds one loud column and step 11 adds two. The plot shows 400 / 5 = 80 columns
        // and moves 1.5 a step on average, so they have left it after some 55 steps.
        for (int c = 0; c < 1 + step % 2; ++c)
            addColumn (step == 10 || step == 11);
        const auto before = layers.picture();
        geometry.newestColumn = model.getCount() - 1;
        layers.update (model, geometry);
        const auto after = layers.picture();
        int reported = 0;
        for (int y = 0; y < geometry.height; ++y)
        {
            // A reported row may change or not, so it is just counted. The rows left out are the
            // ones that must match pixel for pixel.
            if (covered (y))
            {
                ++reported;
                continue;
            }
            for (int x = 0; x < geometry.width; ++x)
                ASSERT_EQ (before.getPixelAt (x, y), after.getPixelAt (x, y)) << "row " << y << " left out of the report changed at x " << x;
        }
        // Reporting every row would satisfy the check above, so this one asks for a short report
        // as well: under 66 of the 200 rows. Steps 121 to 149 are 29, and each has to meet it.
        if (step > 120)
            quietSteps += reported < geometry.height / 3 ? 1 : 0;
    }
    EXPECT_EQ (quietSteps, 29) << "once the loud columns are gone, only the rows the quiet programme reaches are reported";
}
