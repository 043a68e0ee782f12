/*
 * Drives the waveform history, its column decimation, the peak table and the axis mapping
 * directly, with no editor or processor. Frames enter a model either through drain(), which reads
 * rings filled by a fake writer, or straight through addFrame(). Every 1024 frames close one
 * column, and the scrolling, callout and visible-range checks then work on those columns. Time
 * comes only from the column rate and from clocks passed in as lambdas, so the results don't
 * depend on how fast the machine runs. The expected numbers mostly follow from that rate and the
 * 4.98 s default view.
 */
#include "ui/visualisation/waveform/WaveformDecimation.h"
#include "ui/visualisation/waveform/WaveformHistoryModel.h"
#include "ui/visualisation/waveform/WaveformPeakTableComponent.h"
#include "ui/visualisation/waveform/WaveformYAxis.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

namespace
{
using Model = WaveformHistoryModel;
using SharedVisualization::SharedAdaptTimelineBuffer;
using SharedVisualization::SharedWaveformBuffer;
using SharedVisualization::WaveformFrame;

// Columns per second at 48 kHz with one frame per sample: 46.875. The default 4.98 s view
// therefore spans 233.4 columns, of which 233 whole ones are shown.
constexpr double cps = 48000.0 / 1024.0;

// Both channels get the same value, so the mean of their magnitudes, and the deeper of their two
// gains, is simply the number passed in.
WaveformFrame frame (float in, float out, float gain)
{
    WaveformFrame f;
    f.inputL = f.inputR = in;
    f.outputL = f.outputR = out;
    f.gainL = f.gainR = gain;
    return f;
}

// Writes frames into a ring as the audio thread would.
struct FakeRingWriter
{
    std::unique_ptr<SharedWaveformBuffer> ring = std::make_unique<SharedWaveformBuffer>();
    std::unique_ptr<SharedAdaptTimelineBuffer> adapt = std::make_unique<SharedAdaptTimelineBuffer>();
    // Index of the next frame, carried on across write() calls. Both rings get the same index,
    // which ties an adaptive sample to its waveform frame.
    int64_t next = 0;

    void write (int n, float in = 0.5f, float out = 0.25f, float gain = 1.0f, bool withAdapt = true)
    {
        for (int i = 0; i < n; ++i)
        {
            auto f = frame (in, out, gain);
            f.frameIndex = next;
            ring->push (f);
            // Leaving the adaptive record out while the waveform frame is still pushed creates the
            // gap that drain() has to report as "no sample".
            if (withAdapt)
            {
                SharedVisualization::AdaptSample s;
                s.frameIndex = (uint64_t) next;
                // The value repeats the index, so a sink can detect a lost, doubled or reordered
                // sample by checking that each is one above the last. A float holds these small
                // integers exactly.
                s.value1 = (float) next;
                adapt->push (s);
            }
            ++next;
        }
    }
};

// Adds exactly this many closed columns only when no column is open. With 784 frames already
// waiting, for example, the boundaries would shift and 784 frames would remain open afterwards.
void addColumns (Model& model, int columns, float outputGain = 0.5f)
{
    for (int i = 0; i < columns * Model::framesPerColumn; ++i)
        model.addFrame (frame (0.5f, outputGain, 1.0f));
}

// Appends one column whose output level is `db` (input and reduction quiet).
void addColumnAt (Model& model, float db)
{
    // Decibels to amplitude: -20 gives 0.1. Input and output both carry it, and the gain of 1
    // keeps the reduction at 0 dB.
    const auto amp = std::pow (10.0f, db / 20.0f);
    for (int i = 0; i < Model::framesPerColumn; ++i)
        model.addFrame (frame (amp, amp, 1.0f));
}
} // namespace

// The cap bounds the work of one tick; a backlog is spread over later ticks without loss. 10000
// records come out as 8192, then 1808, then none.
TEST (WaveformHistoryModel, DrainTakesAtMost8192RecordsPerTickAndContinuesNextTick)
{
    FakeRingWriter writer;
    writer.write (10000);
    Model model (Model::Flavour::window);
    int samples = 0;
    // One below the first index, so the sink's "previous plus one" check also holds for sample 0.
    float lastValue = -1.0f;
    const auto sink = [&] (bool hasSample, const SharedVisualization::AdaptSample& s)
    {
        EXPECT_TRUE (hasSample);
        EXPECT_EQ (s.value1, lastValue + 1.0f);
        lastValue = s.value1;
        ++samples;
    };
    // A clock that stands still keeps the elapsed-time limit out of play, leaving the record cap
    // as the only thing that can end a drain early.
    const auto frozenClock = [] { return 1000u; };

    EXPECT_EQ (model.drain (*writer.ring, 2, writer.adapt.get(), 3, sink, frozenClock), 8192);
    EXPECT_EQ (model.drain (*writer.ring, 2, writer.adapt.get(), 3, sink, frozenClock), 1808);
    EXPECT_EQ (model.drain (*writer.ring, 2, writer.adapt.get(), 3, sink, frozenClock), 0);
    EXPECT_EQ (samples, 10000);
    EXPECT_EQ (model.getCount(), 9);            // 9 × 1024 = 9216
    EXPECT_EQ (model.getRecordsInColumn(), 784); // the open column carries on
    EXPECT_EQ (writer.ring->numAvailable (0), 10000) << "other cursors are untouched";
}

// Three records are taken before the fourth look at the clock, so 97 of the 100 stay in the ring
// for the next tick. The call also shows that drain() accepts a null adaptive ring and an empty
// sink.
TEST (WaveformHistoryModel, DrainStopsOnceTheTickHasRunLongerThanThreeMilliseconds)
{
    FakeRingWriter writer;
    writer.write (100);
    Model model (Model::Flavour::window);
    uint32_t ms = 0;
    // Each look at the clock costs a millisecond: 0 at the start, then 1, 2, 3 pass, 4 stops.
    EXPECT_EQ (model.drain (*writer.ring, 1, nullptr, 0, {}, [&] { return ms++; }), 3);
    EXPECT_EQ (writer.ring->numAvailable (1), 97);
}

TEST (WaveformHistoryModel, MissingAdaptiveRecordsArePassedOnAsNoSample)
{
    FakeRingWriter writer;
    writer.write (2, 0.5f, 0.5f, 1.0f, false);
    Model model (Model::Flavour::window);
    int without = 0;
    model.drain (*writer.ring, 1, writer.adapt.get(), 1, [&] (bool has, const SharedVisualization::AdaptSample& s)
                 {
                     EXPECT_FALSE (has);
                     EXPECT_EQ (s.phase, 3.0f);
                     ++without;
                 });
    EXPECT_EQ (without, 2);
}

// The three extremes sit in different frames (100, 500 and 700), so the test fails if one layer's
// value is picked from the frame where another layer peaks.
TEST (WaveformHistoryModel, ColumnsFoldHighestLevelsAndDeepestReduction)
{
    Model model (Model::Flavour::editor);
    for (int i = 0; i < 1023; ++i)
        model.addFrame (frame (i == 100 ? 1.0f : 0.1f, i == 500 ? 0.5f : 0.05f, i == 700 ? 0.25f : 1.0f));
    // 1023 frames leave the column open: nothing reaches the histories until the 1024th frame
    // closes it.
    EXPECT_EQ (model.getCount(), 0);
    EXPECT_EQ (model.getRecordsInColumn(), 1023);

    model.addFrame (frame (0.1f, 0.05f, 1.0f));
    ASSERT_EQ (model.getCount(), 1);
    EXPECT_NEAR (model.getInputHistory().getValue (0), 0.0f, 1e-5f);
    EXPECT_NEAR (model.getOutputHistory().getValue (0), -6.0206f, 1e-3f);
    EXPECT_NEAR (model.getGainReductionHistory().getValue (0), -12.0412f, 1e-3f);

    // The next column starts from -100 / -100 / 0 again.
    addColumns (model, 1, 0.0f);
    // Silent output is minus infinity in the editor flavour, so the -100 starting value survives
    // the maximum. It also shows that the previous column's -6 dB peak was not carried over.
    EXPECT_FLOAT_EQ (model.getOutputHistory().getValue (1), -100.0f);
    EXPECT_FLOAT_EQ (model.getGainReductionHistory().getValue (1), 0.0f);
}

// The flavours differ at the extremes: editor levels pass through unclamped, window levels are
// held between the floor and +2 dB. Using magnitudes matters for { -0.5, 0.5 }, where a signed
// mean would cancel to silence. A NaN ends at the floor in the window flavour.
TEST (WaveformHistoryModel, LevelFormulas)
{
    const auto inf = std::numeric_limits<float>::infinity();
    struct Case
    {
        float left, right;
        Model::Flavour flavour;
        float floor, expected;
    };
    const Case cases[] = {
        { 0.5f, 0.5f, Model::Flavour::editor, -16.0f, -6.0206f },
        { 1.0f, 0.0f, Model::Flavour::editor, -16.0f, -6.0206f },   // mean of the magnitudes
        { -0.5f, 0.5f, Model::Flavour::window, -16.0f, -6.0206f },
        { 0.0f, 0.0f, Model::Flavour::editor, -16.0f, -inf },        // silence: the column's -100 start wins
        { 0.0f, 0.0f, Model::Flavour::window, -16.0f, -16.0f },      // silence: the floor
        { 0.0f, 0.0f, Model::Flavour::window, -42.0f, -42.0f },
        { 1.99526f, 1.99526f, Model::Flavour::editor, -16.0f, 6.0f }, // +6 dBFS kept
        { 1.99526f, 1.99526f, Model::Flavour::window, -16.0f, 2.0f }, // clamped to +2
        { 0.01f, 0.01f, Model::Flavour::window, -16.0f, -16.0f },    // -40 dB clamped up to the floor
        { std::nanf (""), 0.5f, Model::Flavour::window, -16.0f, -16.0f },
    };
    for (const auto& c : cases)
    {
        const auto v = Model::levelDb (c.left, c.right, c.flavour, c.floor);
        // Infinity needs its own branch: the difference of two equal infinities is NaN, which
        // EXPECT_NEAR would reject.
        if (std::isinf (c.expected))
            EXPECT_TRUE (std::isinf (v) && v < 0) << c.left;
        else
            EXPECT_NEAR (v, c.expected, 1e-3f) << c.left << " " << c.right;
    }

    struct GainCase
    {
        float left, right, expected;
    };
    // The channel with the lower gain decides: { 1.0, 0.1 } gives -20 dB. Gains above 1 count as
    // no reduction, as does a NaN in either channel order shown here, while zero and tiny gains
    // stop at the mute value instead of running to minus infinity.
    const GainCase gains[] = {
        { 1.0f, 1.0f, 0.0f },
        { 1.5f, 1.0f, 0.0f },
        { 0.5f, 1.0f, -6.0206f },
        { 1.0f, 0.1f, -20.0f },
        { 0.0f, 1.0f, Model::muteReductionDb }, // a full mute is the deepest reduction, not none
        { 0.0f, 0.0f, Model::muteReductionDb },
        { 1.0e-6f, 1.0e-6f, Model::muteReductionDb },
        { std::nanf (""), 0.5f, 0.0f },
    };
    for (const auto& c : gains)
        EXPECT_NEAR (Model::gainReductionDb (c.left, c.right), c.expected, 1e-3f) << c.left << " " << c.right;
}

// The offset can only move within the limit last set by updateScrollLimits(), so that call has to
// come after columns are added and before stepping.
TEST (WaveformHistoryModel, PauseScrollBackAndZoom)
{
    Model model (Model::Flavour::window);
    // 141 columns are about 3 s, less than the 4.98 s in view, so there is nothing older to scroll
    // to and stepBack() leaves the offset at zero.
    addColumns (model, (int) std::lround (3.0 * cps));
    model.updateScrollLimits (cps);
    model.setPaused (true);
    model.updateScrollLimits (cps);
    EXPECT_EQ (model.getMaxScrollOffsetSeconds(), 0.0);
    model.stepBack();
    EXPECT_EQ (model.getScrollOffsetSeconds(), 0.0);
    EXPECT_FALSE (model.isForwardEnabled());

    model.reset();
    addColumns (model, (int) std::lround (20.0 * cps));
    model.updateScrollLimits (cps);
    // 938 columns hold about 15 s beyond the visible stretch, but the limit is capped at 5 s.
    EXPECT_DOUBLE_EQ (model.getMaxScrollOffsetSeconds(), 5.0);
    EXPECT_FALSE (model.isPaused());

    model.stepBack(); // pauses, 0.06 × 4.98
    EXPECT_TRUE (model.isPaused());
    EXPECT_NEAR (model.getScrollOffsetSeconds(), 0.2988, 1e-9);
    EXPECT_TRUE (model.isForwardEnabled());
    // 21 steps of 0.2988 s would reach 6.27 s; the offset stops at the 5 s limit, and the next
    // step forward counts from there.
    for (int i = 0; i < 20; ++i)
        model.stepBack();
    EXPECT_DOUBLE_EQ (model.getScrollOffsetSeconds(), 5.0);
    model.stepForward();
    EXPECT_NEAR (model.getScrollOffsetSeconds(), 5.0 - 0.2988, 1e-9);

    // While paused the visible stretch ends the offset before the newest column.
    Model::VisibleColumns visible;
    model.copyVisible (cps, visible);
    EXPECT_EQ ((int) visible.output.size(), 233); // 4.98 × 46.875 = 233.4
    model.setPaused (false);
    EXPECT_EQ (model.getScrollOffsetSeconds(), 0.0);
    EXPECT_FALSE (model.isForwardEnabled());

    // Zooming in multiplies the visible time by 3/4 and zooming out by 4/3, held between 0.5 and
    // 60 s: 0.6 would become 0.45 and is raised to 0.5, 50 would become 66.7 and is lowered to 60.
    struct ZoomCase
    {
        double from;
        bool in;
        double expected;
    };
    for (const auto& z : { ZoomCase { 0.6, true, 0.5 }, ZoomCase { 50.0, false, 60.0 }, ZoomCase { 4.0, true, 3.0 },
                           ZoomCase { 3.0, false, 4.0 } })
    {
        model.setVisibleSeconds (z.from);
        z.in ? model.zoomIn() : model.zoomOut();
        EXPECT_NEAR (model.getVisibleSeconds(), z.expected, 1e-12) << z.from;
    }

    // A column rate of zero makes the scroll limit zero, which disables stepping.
    model.updateScrollLimits (0.0);
    EXPECT_EQ (model.getMaxScrollOffsetSeconds(), 0.0);
}

// Levels repeat every 50 columns, so the newest visible level identifies its column among its
// neighbours: an offset wrong by one column would read -34 or -36 instead of -35.
TEST (WaveformHistoryModel, PausedViewShowsColumnsBeforeTheOffset)
{
    Model model (Model::Flavour::editor);
    for (int c = 0; c < 1000; ++c)
        addColumnAt (model, -(float) (c % 50)); // distinct levels to identify columns
    model.updateScrollLimits (cps);
    model.setPaused (true);
    model.stepBack(); // 0.2988 s = 14 columns
    Model::VisibleColumns visible;
    model.copyVisible (cps, visible);
    ASSERT_EQ (visible.output.size(), 233u);
    // Newest shown column is 999 − 14 = 985, i.e. level −(985 % 50) = −35.
    EXPECT_NEAR (visible.output.back(), -35.0f, 1e-3f);

    model.reset();
    EXPECT_EQ (model.getCount(), 0);
    EXPECT_FALSE (model.isPaused());
    EXPECT_DOUBLE_EQ (model.getVisibleSeconds(), 4.98);
}

// One zoom step out turns 4.98 s into 6.64 s, and in the window flavour that survives a reset
// which empties the history.
TEST (WaveformHistoryModel, ResetKeepsZoomInTheWindowView)
{
    Model model (Model::Flavour::window);
    model.zoomOut();
    addColumns (model, 3);
    model.reset();
    EXPECT_EQ (model.getCount(), 0);
    EXPECT_NEAR (model.getVisibleSeconds(), 4.98 * 4.0 / 3.0, 1e-12);
}

TEST (WaveformDecimation, KeepsThePeakOfEachBucket)
{
    using WaveformDecimation::Keep;
    std::vector<float> columns, points;

    // 600 columns on 300 pixels: each point takes two columns.
    for (int i = 0; i < 600; ++i)
        columns.push_back ((float) (i % 2 == 0 ? i : -i));
    // Even columns hold their index and odd ones its negative. Point 10 covers columns 20 and 21,
    // so the maximum is 20 and the minimum -21; averaging or skipping columns would give neither.
    WaveformDecimation::reduce (columns.data(), 600, 300, Keep::maximum, points);
    ASSERT_EQ (points.size(), 300u);
    EXPECT_EQ (points[0], 0.0f);
    EXPECT_EQ (points[10], 20.0f);
    WaveformDecimation::reduce (columns.data(), 600, 300, Keep::minimum, points);
    EXPECT_EQ (points[10], -21.0f);

    // 301 columns: the last point also takes the 301st.
    columns.assign (301, 0.0f);
    // The only non-zero value sits in the leftover column, so dropping the remainder of 301 / 300
    // would lose the peak.
    columns[300] = 9.0f;
    WaveformDecimation::reduce (columns.data(), 301, 300, Keep::maximum, points);
    ASSERT_EQ (points.size(), 300u);
    EXPECT_EQ (points.back(), 9.0f);

    struct Case
    {
        int n, target, expectedPoints;
    };
    // Fewer columns than pixels give one point per column, no columns give no points, and a target
    // of zero still gives one point. 2800 on 1365 does not divide evenly, yet must give exactly
    // 1365 points.
    for (const auto& c : { Case { 10, 300, 10 }, Case { 0, 300, 0 }, Case { 5, 0, 1 }, Case { 2800, 1365, 1365 } })
    {
        columns.assign ((size_t) c.n, 1.0f);
        WaveformDecimation::reduce (columns.data(), c.n, c.target, Keep::maximum, points);
        EXPECT_EQ ((int) points.size(), c.expectedPoints) << c.n << " on " << c.target;
    }
}

// A slowly rising background has no local maxima of its own, so only the loud columns are candidates.
struct RampHistory
{
    Model model { Model::Flavour::editor };
    // Columns added so far, and so the index of the next one. peak() advances it too, which keeps
    // the background on the same rising line after a loud column.
    int next = 0;

    // With `update` set, the callouts are refreshed after each column, as if every column came in
    // its own tick. Without it, the history is filled while no callout can be placed.
    void ramp (int columns, bool update = true)
    {
        for (int c = 0; c < columns; ++c)
        {
            addColumnAt (model, -50.0f + 0.001f * (float) next++);
            if (update)
                model.updatePeakCallouts (cps);
        }
    }

    // The default 20 following columns carry the peak past the 11.67-column minimum age, so it has
    // been considered as a callout by the time this returns. With 0 it is added without any
    // refresh.
    void peak (float db, int after = 20)
    {
        addColumnAt (model, db);
        ++next;
        ramp (after);
    }

    int activeCount() const
    {
        int n = 0;
        for (const auto& p : model.getPeakCallouts())
            n += p.active ? 1 : 0;
        return n;
    }
};

TEST (WaveformPeakCallouts, BandSeparationAndExpiry)
{
    // 233 visible columns at 4.98 s; candidates lie 5 % to 25 % of the window back: 11.67 to 58.35 columns.
    RampHistory h;
    h.ramp (270, false);
    h.peak (-3.0f, 0);
    h.ramp (11); // 11 columns from the edge: too young
    EXPECT_EQ (h.activeCount(), 0);
    h.ramp (1);
    ASSERT_EQ (h.activeCount(), 1);
    // A reference, not a copy: the later checks rely on this slot ageing in place as columns
    // arrive.
    const auto& first = h.model.getPeakCallouts()[0];
    EXPECT_NEAR (first.peakDb, -3.0f, 1e-3f);
    EXPECT_EQ (first.column, 270);
    EXPECT_NEAR (first.secondsAgo, 12.0 / cps, 1e-9);

    // Still in the band on later ticks, but within 7 % of its own callout: marked once.
    h.ramp (30);
    EXPECT_EQ (h.activeCount(), 1);
    EXPECT_NEAR (first.secondsAgo, 42.0 / cps, 1e-9);

    // Zooming in to 0.5 s: the callout is more than the window plus 0.25 s old and goes.
    h.model.setVisibleSeconds (0.5);
    h.ramp (1);
    EXPECT_EQ (h.activeCount(), 0);
}

// With every column equally loud, only the separation rule limits the callouts: the candidate band
// is about 47 columns wide and marks must lie at least 16.3 columns (7 %) apart.
TEST (WaveformPeakCallouts, FlatHistoryGivesSeparatedCallouts)
{
    Model model (Model::Flavour::editor);
    for (int c = 0; c < 300; ++c)
        addColumnAt (model, -20.0f);
    model.updatePeakCallouts (cps);
    int active = 0;
    for (const auto& p : model.getPeakCallouts())
        active += p.active ? 1 : 0;
    EXPECT_GE (active, 1);
    EXPECT_LE (active, 3);
    const auto& c = model.getPeakCallouts();
    for (int i = 0; i < 3; ++i)
        for (int j = i + 1; j < 3; ++j)
        {
            if (c[(size_t) i].active && c[(size_t) j].active)
            {
                EXPECT_GE (std::abs (c[(size_t) i].secondsAgo - c[(size_t) j].secondsAgo), 0.07 * 4.98);
            }
        }
}

// Peaks are 21 columns apart, more than the 16.3 columns of separation, so all three slots fill. A
// fourth peak may take a slot only when the oldest callout is past 95 % of the window, 221
// columns.
TEST (WaveformPeakCallouts, ReplacesTheOldestOnlyWhenItIsAboutToLeave)
{
    RampHistory h;
    h.ramp (233, false);
    h.peak (-10.0f);
    h.peak (-9.0f);
    h.peak (-8.0f);
    ASSERT_EQ (h.activeCount(), 3);
    EXPECT_NEAR (h.model.getPeakCallouts()[0].peakDb, -10.0f, 1e-3f);

    h.peak (-1.0f); // the oldest is far from 95 % of the window: the higher peak is not shown
    for (const auto& p : h.model.getPeakCallouts())
        EXPECT_GT (std::abs (p.peakDb + 1.0f), 1e-3f);

    // The -10 callout is 83 columns old; 140 more and the next peak reaches the band when it is 235
    // columns old, past 95 % of 233.
    h.ramp (140);
    h.peak (-2.0f);
    EXPECT_NEAR (h.model.getPeakCallouts()[0].peakDb, -2.0f, 1e-3f);
    // The new peak goes into the slot it replaces, so the others keep their places. The -9 callout
    // is 21 columns younger than the -10 one and has not yet passed the 95 % mark.
    EXPECT_NEAR (h.model.getPeakCallouts()[1].peakDb, -9.0f, 1e-3f);

    h.model.reset();
    EXPECT_EQ (h.activeCount(), 0);
}

TEST (WaveformPeakTable, RanksAndFormatting)
{
    struct Case
    {
        std::vector<float> columns;
        std::array<float, 3> expected;
    };
    const auto none = WaveformPeakTableComponent::noValue;
    const Case cases[] = {
        { {}, { none, none, none } },
        { { -1.0f }, { -1.0f, none, none } },
        { { -3.0f, -1.0f, -2.0f, -6.0f }, { -1.0f, -2.0f, -3.0f } },
        { { -1.0f, -1.0f, -1.0f, -1.0f }, { -1.0f, -1.0f, -1.0f } }, // one level fills several ranks
        { { -5.0f, -1.0f, -5.0f }, { -1.0f, -5.0f, -5.0f } },
    };
    for (const auto& c : cases)
        EXPECT_EQ (WaveformPeakTableComponent::topThree (c.columns.data(), (int) c.columns.size()), c.expected);

    // Ranks are printed as linear amplitude with three decimals, not in dB: 10^(-1/20) is 0.891. A
    // rank without a value is shown as a dash.
    EXPECT_EQ (WaveformPeakTableComponent::formatRank (-1.0f), "0.891");
    EXPECT_EQ (WaveformPeakTableComponent::formatRank (0.0f), "1.000");
    EXPECT_EQ (WaveformPeakTableComponent::formatRank (-6.0206f), "0.500");
    EXPECT_EQ (WaveformPeakTableComponent::formatRank (none), "-");

    WaveformPeakTableComponent table;
    table.setColumnRate (cps);
    table.pushColumn (-0.5f); // older than one second
    // 60 columns last 1.28 s, which pushes the -0.5 column out of the one-second short term but
    // leaves it within the long term.
    for (int i = 0; i < 60; ++i)
        table.pushColumn (-10.0f);
    auto ranks = table.computeRanks();
    EXPECT_EQ (ranks.shortTerm[0], -10.0f);
    EXPECT_EQ (ranks.longTerm[0], -0.5f);
    EXPECT_EQ (ranks.longTerm[1], -10.0f);

    // Scrolled back by 1 s, the long-term window no longer holds the newest 47 columns.
    table.setViewState (0.5, true, 1.0);
    ranks = table.computeRanks();
    EXPECT_EQ (ranks.longTerm[0], -0.5f);
    EXPECT_EQ (ranks.shortTerm[0], -10.0f) << "the short term ignores the scroll-back";
    table.reset();
    EXPECT_EQ (table.computeRanks().longTerm[0], none);
}

TEST (WaveformYAxis, AnchorMappingAndWheel)
{
    struct Case
    {
        double value;
        float floor;
    };
    // Floors are interpolated linearly between anchors: 7 is -42 and 8 is -50, so 7.5 gives -46.
    // Values outside 0 to 9 take the floor of the nearest end.
    for (const auto& c : { Case { 0, -8 }, Case { 2, -16 }, Case { 4.5, -27 }, Case { 7.5, -46 }, Case { 8.5, -55 },
                           Case { 9, -60 }, Case { 12, -60 }, Case { -3, -8 } })
    {
        EXPECT_FLOAT_EQ (WaveformYAxis::valueToFloor (c.value), c.floor) << c.value;
        // The way back is checked only inside the range, since clamped values cannot return: 12
        // maps to -60, which maps to 9.
        if (c.value >= 0 && c.value <= 9)
        {
            EXPECT_NEAR (WaveformYAxis::floorToValue (c.floor), c.value, 1e-6) << c.floor;
        }
    }
    EXPECT_EQ (WaveformYAxis::floorToValue (-2.0f), 0.0);
    EXPECT_EQ (WaveformYAxis::floorToValue (-70.0f), 9.0);

    // The wheel scales the shown range, 2 dB down to the floor, by exp(-0.1 × deltaY), then
    // converts the new floor back to a parameter value. From 2, +1 gives about 1.57 and -10 about
    // 7.62. Large turns stop at 0 and 9, and a zero turn changes nothing.
    struct Wheel
    {
        double from;
        float deltaY;
        double expected;
    };
    // From the default (floor -16, 18 dB shown): +1 narrows to 16.29 dB (floor -14.29), -10 widens to 48.93 dB.
    for (const auto& w : { Wheel { 2, 1.0f, 1.0 + (-12.0 - (2.0 - 18.0 * std::exp (-0.1))) / 4.0 },
                           Wheel { 2, -10.0f, 7.0 + ((2.0 - 18.0 * std::exp (1.0)) + 42.0) / -8.0 },
                           Wheel { 2, 50.0f, 0.0 }, Wheel { 2, -50.0f, 9.0 }, Wheel { 9, 0.0f, 9.0 } })
        EXPECT_NEAR (WaveformYAxis::wheelValue (w.from, w.deltaY), w.expected, 1e-5) << w.from << " " << w.deltaY;
}
