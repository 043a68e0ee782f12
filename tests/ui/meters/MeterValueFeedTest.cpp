/*
 * Checks how meter panels read one shared ring of frames. A lease lends a panel a read cursor for
 * as long as the lease lives; a feed reads through its cursor, or takes a valid snapshot instead,
 * and keeps the results as decibel values addressed by group plus slot. Each test makes its own
 * ring, because lent cursors and read positions belong to the ring and would otherwise carry over.
 * A feed starts at the newest frame, so frames meant to be seen must be pushed after it is
 * constructed and before update is called.
 */
#include "ui/meters/MeterValueFeed.h"

#include <gtest/gtest.h>

#include <set>

namespace
{
using SharedVisualization::MeterFrame;
using SharedVisualization::SharedMeterBuffer;

// The meter ring is large; one per test, off the stack.
struct MeterRing
{
    std::unique_ptr<SharedMeterBuffer> ring = std::make_unique<SharedMeterBuffer>();

    // Writes identical frames with both gains at 1, which means no reduction, so only the level
    // values can move.
    void push (int count, float level = 0.5f)
    {
        for (int i = 0; i < count; ++i)
            ring->push ({ level, level, level, level, 1.0f, 1.0f });
    }
};
} // namespace

TEST (MeterCursorLease, EveryPanelGetsACursorOfItsOwnAndNeverAnEngineCursor)
{
    MeterRing m;

    // Both cursors are free on a new ring, so each lease gets the one it asks for. The two stay
    // alive to the end and keep 0 and 1 occupied.
    MeterCursorLease column (*m.ring, 0), row (*m.ring, 1);
    EXPECT_EQ (column.getCursor(), 0);
    EXPECT_EQ (row.getCursor(), 1);

    // A second editor asking for the column's cursor, and graph panels, take spare cursors.
    std::vector<std::unique_ptr<MeterCursorLease>> others;

    // The first of the four asks for cursor 0, which is already lent, and must be given a spare
    // one instead of sharing it.
    for (int i = 0; i < 4; ++i)
        others.push_back (std::make_unique<MeterCursorLease> (*m.ring, i == 0 ? 0 : MeterCursorLease::firstSpareCursor));

    std::set<int> taken { 0, 1 };

    for (auto& lease : others)
    {
        EXPECT_TRUE (lease->holdsCursor());
        // insert reports false for a number already in the set, so this catches a cursor that was
        // lent twice.
        EXPECT_TRUE (taken.insert (lease->getCursor()).second) << "cursor shared: " << lease->getCursor();
        EXPECT_LT (lease->getCursor(), 6);
    }

    // Two named leases and four others hold six different cursors below 6. None is left, so this
    // lease exists but holds nothing.
    MeterCursorLease exhausted (*m.ring, MeterCursorLease::firstSpareCursor);
    EXPECT_FALSE (exhausted.holdsCursor());

    const auto freed = others.back()->getCursor();
    // Destroying the lease is what returns its cursor to the ring.
    others.pop_back();
    EXPECT_FALSE (MeterCursorLease::isLent (*m.ring, freed));
    // Just one cursor is free at this point, so the new lease can only receive the one given back.
    MeterCursorLease reused (*m.ring, MeterCursorLease::firstSpareCursor);
    EXPECT_EQ (reused.getCursor(), freed);

    // Asking for an engine cursor by number must not hand it out, even though all the panel
    // cursors are lent.
    MeterCursorLease engineCursor (*m.ring, 6);
    EXPECT_NE (engineCursor.getCursor(), 6);
}

// A clock the test moves by hand.
struct ManualClock
{
    double now = 1000.0;
    // The returned function reads this object through its pointer, so the clock must outlive the
    // feed that uses it and must not be moved.
    MeterValueFeed::Clock get() { return [this] { return now; }; }
};

TEST (MeterValueFeed, StartsAtTheNewestFrameAndReadsEverythingWaiting)
{
    MeterRing m;
    m.push (300);   // written before the panel existed: not shown

    MeterValueFeed feed (*m.ring, 0);
    m.push (5000);   // a 16 ms tick at 192 kHz is 3072 frames: all of them count

    feed.update (nullptr);
    // Nothing may stay behind for the next tick, or the display would fall further behind with
    // every pass.
    EXPECT_EQ (m.ring->numAvailable (0), 0);
}

TEST (MeterValueFeed, ABacklogLongerThanOnePassIsDroppedNotShownLate)
{
    MeterRing m;
    MeterValueFeed feed (*m.ring, 0);
    m.push (20000, 1.0f);                               // old: a stalled message thread
    m.push (MeterValueFeed::maxRecordsPerPass, 0.01f);  // the newest pass

    feed.update (nullptr);

    EXPECT_EQ (m.ring->numAvailable (0), 0);
    // A level of 0.01 is 20 * log10 (0.01) = -40 dB. Had a single old frame at 1.0 been read, the
    // peak would be 0 dB, so this proves that the backlog was skipped and not merely read quickly.
    EXPECT_NEAR (feed.get (MeterValueFeed::input + MeterValueFeed::leftPrimary), -40.0f, 0.01f);
}

TEST (MeterValueFeed, RingGivesPeakLevelsAndPeakReduction)
{
    MeterRing m;
    MeterValueFeed feed (*m.ring, 0);

    // A frame holds input left and right, output left and right, then gain left and right. Levels
    // count by magnitude: -0.5 gives the same -6.02 dB as 0.5, and 0.25 gives -12.04 dB.
    m.ring->push ({ 0.25f, -0.5f, 0.0f, std::numeric_limits<float>::quiet_NaN(), 0.5f, 1.2f });
    // The quieter input values must not lower the peaks of the first frame, while the output's 1.0
    // raises the left peak from silence to 0 dB.
    m.ring->push ({ 0.1f, 0.1f, 1.0f, 0.0f, 0.9f, std::numeric_limits<float>::quiet_NaN() });
    feed.update (nullptr);

    EXPECT_NEAR (feed.get (MeterValueFeed::input + MeterValueFeed::leftPrimary), -12.04f, 0.01f);
    EXPECT_NEAR (feed.get (MeterValueFeed::input + MeterValueFeed::rightPrimary), -6.02f, 0.01f);
    EXPECT_NEAR (feed.get (MeterValueFeed::output + MeterValueFeed::leftPrimary), 0.0f, 0.01f);
    EXPECT_FLOAT_EQ (feed.get (MeterValueFeed::output + MeterValueFeed::rightPrimary), -100.0f);   // zero and NaN count as silence

    // The drive bars show the largest reduction; a gain of 1 or more, or no number, reduces nothing.
    EXPECT_NEAR (feed.get (MeterValueFeed::drive + MeterValueFeed::leftPrimary), 6.02f, 0.01f);
    EXPECT_FLOAT_EQ (feed.get (MeterValueFeed::drive + MeterValueFeed::rightPrimary), 0.0f);

    // RMS, labels and the averaged reduction are not carried by the ring: they keep their values.
    EXPECT_FLOAT_EQ (feed.get (MeterValueFeed::input + MeterValueFeed::leftSecondary), -100.0f);
    EXPECT_FLOAT_EQ (feed.get (MeterValueFeed::drive + MeterValueFeed::leftSecondary), 0.0f);
}

TEST (MeterValueFeed, PassesWithoutFramesHoldThePeaksBrieflyThenShowSilence)
{
    MeterRing m;
    ManualClock clock;
    MeterValueFeed feed (*m.ring, 0, clock.get());
    const auto inputPeak = [&feed] { return feed.get (MeterValueFeed::input + MeterValueFeed::leftPrimary); };
    const auto reduction = [&feed] { return feed.get (MeterValueFeed::drive + MeterValueFeed::leftPrimary); };

    m.ring->push ({ 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f });
    feed.update (nullptr);
    ASSERT_NEAR (inputPeak(), -6.02f, 0.01f);

    // A host block of 2048 frames at 44.1 kHz lasts 46 ms: the ticks between two blocks find nothing.
    for (const auto elapsed : { 16.0, 32.0, 46.0, MeterValueFeed::idleHoldMs - 1.0 })
    {
        // Set from the frame's time and not from the previous step, because the hold runs from the
        // last frame read. Passes that find nothing must not prolong it, or the silence expected
        // below would never come.
        clock.now = 1000.0 + elapsed;
        feed.update (nullptr);
        EXPECT_NEAR (inputPeak(), -6.02f, 0.01f) << elapsed;
        EXPECT_NEAR (reduction(), 6.02f, 0.01f) << elapsed;
    }

    // Reaching the hold time exactly already ends it: levels fall to -100 and reduction to 0.
    clock.now = 1000.0 + MeterValueFeed::idleHoldMs;
    feed.update (nullptr);
    EXPECT_FLOAT_EQ (inputPeak(), -100.0f);
    EXPECT_FLOAT_EQ (reduction(), 0.0f);
}

TEST (MeterValueFeed, AValidSnapshotWinsAndLeavesTheCursorAlone)
{
    MeterRing m;
    MeterValueFeed feed (*m.ring, 0);
    m.push (100);

    // Each field that is set gets a different value, so a mix-up of channels, groups or slots
    // would show.
    IXENVisualization::MeterSnapshot snapshot;
    snapshot.inputPeakL = -3.0f;
    snapshot.inputRmsR = -9.0f;
    snapshot.outputPeakR = -1.0f;
    snapshot.gainReductionPeakL = 4.0f;
    snapshot.gainReductionAverageR = 2.0f;
    snapshot.valid = true;

    feed.update (&snapshot);

    // All 100 frames are still waiting, so the snapshot replaced the ring for this pass instead of
    // being combined with it.
    EXPECT_EQ (m.ring->numAvailable (0), 100);
    EXPECT_FLOAT_EQ (feed.get (MeterValueFeed::input + MeterValueFeed::leftPrimary), -3.0f);
    EXPECT_FLOAT_EQ (feed.get (MeterValueFeed::input + MeterValueFeed::rightSecondary), -9.0f);
    // The label slot repeats the RMS value, not the peak; for the drive group it repeats the
    // averaged reduction.
    EXPECT_FLOAT_EQ (feed.get (MeterValueFeed::input + MeterValueFeed::rightLabel), -9.0f);
    EXPECT_FLOAT_EQ (feed.get (MeterValueFeed::output + MeterValueFeed::rightPrimary), -1.0f);
    EXPECT_FLOAT_EQ (feed.get (MeterValueFeed::drive + MeterValueFeed::leftPrimary), 4.0f);
    EXPECT_FLOAT_EQ (feed.get (MeterValueFeed::drive + MeterValueFeed::rightLabel), 2.0f);

    // An invalid snapshot counts like none: the feed goes back to the ring and reads the frames
    // left waiting.
    snapshot.valid = false;
    feed.update (&snapshot);
    EXPECT_EQ (m.ring->numAvailable (0), 0);
}

TEST (MeterValueFeed, TwoOpenPanelsEachSeeEveryFrame)
{
    MeterRing m;
    MeterValueFeed tile (*m.ring, MeterCursorLease::firstSpareCursor);
    // Both panels make the same request; the lease has to separate them, since with one cursor the
    // first reader would use up the frames of the second.
    MeterValueFeed window (*m.ring, MeterCursorLease::firstSpareCursor);

    // One frame at 0 dB goes in ahead of ten at -40 dB. A panel that missed the first frame would
    // show -40.
    m.ring->push ({ 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f });
    m.push (10, 0.01f);

    tile.update (nullptr);
    window.update (nullptr);

    EXPECT_NE (tile.getCursor(), window.getCursor());
    EXPECT_NEAR (tile.get (MeterValueFeed::input + MeterValueFeed::leftPrimary), 0.0f, 1.0e-4f);
    EXPECT_NEAR (window.get (MeterValueFeed::input + MeterValueFeed::leftPrimary), 0.0f, 1.0e-4f);
}

TEST (MeterValueFeed, ResetReturnsToTheStartValues)
{
    MeterRing m;
    MeterValueFeed feed (*m.ring, 0);
    m.push (10, 1.0f);
    feed.update (nullptr);
    ASSERT_GT (feed.get (MeterValueFeed::input), -1.0f);

    feed.reset();

    // The first twelve values are input and output levels, which start at -100; the last six are
    // reductions, which start at 0.
    for (int i = 0; i < 18; ++i)
        EXPECT_FLOAT_EQ (feed.get (i), i < 12 ? -100.0f : 0.0f) << i;
}
