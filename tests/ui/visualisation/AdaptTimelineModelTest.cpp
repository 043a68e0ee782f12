/*
 * Feeds hand-made samples to the timeline model one waveform record at a time and checks the
 * events, history columns, card state and evidence that result. A record either carries a new
 * sample or only moves time on, and 1024 records close one column. Clock, leveling switch and
 * evaluation threshold reach the model through callbacks, so a test changes a plain field and the
 * next call sees it. The session tests depend on order: an active sample opens a session, an
 * inactive one with enough evaluations completes it, and the collapse follows on the clock.
 */
#include "ui/visualisation/waveform/AdaptTimelineModel.h"

#include <gtest/gtest.h>

namespace
{
using Kind = AdaptTimelineModel::AdaptEventKind;
using Sample = SharedVisualization::AdaptSample;

// The callbacks capture this, so a fixture has to stay where it was built; a copy would still read
// and count through the original. The fields they read are declared before the model and are
// therefore initialised by the time it is constructed.
struct Fixture
{
    double now = 1000.0;
    bool leveling = true;
    int evals = 2;
    int snapshots = 0;
    AdaptTimelineModel model { { [this] { return now; }, [this] { return leveling; }, [this] { return evals; }, {} } };

    Fixture() { model.onSnapshotWanted = [this] { ++snapshots; }; }

    // Every call uses up one frame index, even if the sample is never fed. Feeding the same sample
    // again repeats its index, which matters where events are checked by frameIndex.
    Sample sample (float phase = 3.0f, bool active = false, uint32_t evalCount = 0, int32_t flags = 0)
    {
        Sample s;
        s.phase = phase;
        s.active = active ? 1 : 0;
        s.evaluationCount = evalCount;
        s.eventCode = flags;
        s.frameIndex = frame++;
        return s;
    }

    // Only the first record is marked as new; the others repeat the sample to fill time. One
    // record is sent even for a count below 1.
    void feed (const Sample& s, int records = 1)
    {
        model.advanceOneWaveformSample (true, s);
        for (int i = 1; i < records; ++i)
            model.advanceOneWaveformSample (false, s);
    }

    uint64_t frame = 0;
};
} // namespace

TEST (AdaptTimelineModel, EventsAndEdgeDetection)
{
    Fixture f;
    f.feed (f.sample (0.0f)); // the first sample after construction raises no phase event
    EXPECT_TRUE (f.model.getEvents().empty());

    // Going from phase 0 to phase 1 raises the event, and termination reason 2 supplies its label.
    // This is the second sample made, hence frame index 1.
    auto hold = f.sample (1.0f);
    hold.terminationReason = 2;
    f.feed (hold);
    ASSERT_EQ (f.model.getEvents().size(), 1u);
    EXPECT_EQ (f.model.getEvents()[0].kind, Kind::PhaseChange);
    EXPECT_EQ (f.model.getEvents()[0].detail, 1);
    EXPECT_EQ (f.model.getEvents()[0].label, "Accel Bend");
    EXPECT_EQ (f.model.getEvents()[0].frameIndex, 1);

    struct Case
    {
        float phase;
        int32_t termination;
        const char* label;
    };
    // A reason gives a label only on entering phase 1: reason 3 yields "Max Drive" there but
    // nothing at 2.5, and reason 0 yields no text even in phase 1. The phase 0 entries between
    // them make the model leave phase 1, so that the next 1.0 is a change again.
    for (const auto& c : { Case { 0.4f, 1, "" }, Case { 1.0f, 1, "Vel Floor" }, Case { 2.5f, 3, "" }, Case { 0.0f, 0, "" },
                           Case { 1.0f, 3, "Max Drive" }, Case { 0.0f, 0, "" }, Case { 1.0f, 0, "" }, Case { 9.0f, 0, "" } })
    {
        auto s = f.sample (c.phase);
        s.terminationReason = c.termination;
        f.feed (s);
        EXPECT_EQ (f.model.getEvents().back().label, c.label) << c.phase;
    }
    EXPECT_EQ (f.model.getEvents().back().detail, 3) << "phases above 3 are clamped";

    // Flags raise one event per rising edge.
    const auto before = f.model.getEvents().size();
    // The phase stays at 3, where the loop above ended, so no phase event disturbs the count. The
    // flag goes 1, 1, 0, 1: the first and last are rising edges, the repeat and the fall add
    // nothing, which makes before + 2.
    f.feed (f.sample (3.0f, false, 0, 1));
    f.feed (f.sample (3.0f, false, 0, 1));
    EXPECT_EQ (f.model.getEvents().size(), before + 1);
    f.feed (f.sample (3.0f, false, 0, 0));
    f.feed (f.sample (3.0f, false, 0, 1));
    EXPECT_EQ (f.model.getEvents().back().kind, Kind::PeakGate);
    EXPECT_EQ (f.model.getEvents().size(), before + 2);

    struct Decision
    {
        int32_t code;
        const char* label;
    };
    for (const auto& d : { Decision { 1, "Analyzing" }, Decision { 2, "Ready" }, Decision { 3, "Switched" }, Decision { 7, "Disabled" } })
    {
        // Lowers the flag between decisions. Without this sample, flag 2 would remain set from the
        // previous pass and the next decision would have no rising edge to report it.
        f.feed (f.sample (3.0f));
        auto s = f.sample (3.0f, false, 0, 2);
        s.decision = d.code;
        f.feed (s);
        EXPECT_EQ (f.model.getEvents().back().kind, Kind::ShadowDecision);
        EXPECT_EQ (f.model.getEvents().back().label, d.label);
    }

    // Two edges on one sample object: starting the analysis gives detail 0, and the ramp of lane B
    // setting in while the analysis is still active gives detail 1.
    auto shadow = f.sample();
    shadow.analysisActive = 1;
    f.feed (shadow);
    EXPECT_EQ (f.model.getEvents().back().kind, Kind::ShadowStart);
    EXPECT_EQ (f.model.getEvents().back().detail, 0);
    shadow.laneBRamping = 1;
    f.feed (shadow);
    EXPECT_EQ (f.model.getEvents().back().detail, 1);
}

TEST (AdaptTimelineModel, ColumnsEventTrimAndWrap)
{
    Fixture f;
    auto s = f.sample (0.0f, true);
    s.value1 = 4.5f;
    s.laneReadouts[2] = 1.25f;
    // One new record and 1022 repeats make 1023, one short of a column. The single record after
    // the check closes it, and 2048 more bring the total to 3072, or three columns.
    f.feed (s, 1023);
    EXPECT_EQ (f.model.getHistoryColumnCount(), 0);
    f.model.advanceOneWaveformSample (false, s);
    EXPECT_EQ (f.model.getHistoryColumnCount(), 1);
    EXPECT_EQ (f.model.getDrive (0), 4.5f);
    EXPECT_EQ (f.model.getLaneDrive (2, 0), 1.25f);
    EXPECT_EQ (f.model.getLatchedLaneDrive()[1], 1.25f);
    f.feed (s, 2048);
    EXPECT_EQ (f.model.getHistoryColumnCount(), 3);

    // 300 events before a column closes: the newest 256 are kept, in order.
    for (int i = 0; i < 300; ++i)
    {
        // Each pass raises the flag and lowers it again, giving one event for two records. The 600
        // records stay under 1024, so no column closes and the list can grow past 256 until the
        // next feed trims it.
        f.model.advanceOneWaveformSample (true, f.sample (0.0f, true, 0, 1));
        f.model.advanceOneWaveformSample (true, f.sample (0.0f, true, 0, 0));
    }
    EXPECT_EQ (f.model.getEvents().size(), 300u);
    f.feed (f.sample (0.0f, true), 1024);
    ASSERT_EQ (f.model.getEvents().size(), 256u);
    EXPECT_LT (f.model.getEvents().front().frameIndex, f.model.getEvents().back().frameIndex);
    // The loop uses frames 1 to 600 and raises its last flag on 599. The closing sample takes 601
    // and leaves the counter at 602, so 602 - 3 = 599 is the newest event.
    EXPECT_EQ (f.model.getEvents().back().frameIndex, (int64_t) f.frame - 3);

    // The write index wraps after 240,000 columns while the count keeps going.
    Fixture g;
    // Two columns beyond the capacity put the write index at 2, while the total is not reduced.
    // This takes about 246 million calls, so extra work per record in the model shows up directly
    // in the run time of this test.
    for (int c = 0; c < AdaptTimelineModel::capacity + 2; ++c)
        for (int r = 0; r < 1024; ++r)
            g.model.advanceOneWaveformSample (false, {});
    EXPECT_EQ (g.model.getHistoryWriteIndex(), 2);
    EXPECT_EQ (g.model.getHistoryColumnCount(), AdaptTimelineModel::capacity + 2);
}

TEST (AdaptTimelineModel, SessionCompletesCollapsesAfterThreeSecondsAndFreezes)
{
    Fixture f;
    EXPECT_TRUE (f.model.isCollapsed());
    f.feed (f.sample (0.0f, true, 1), 2048);
    EXPECT_FALSE (f.model.isCollapsed());
    EXPECT_TRUE (f.model.isSessionActive());
    EXPECT_EQ (f.model.getHistoryColumnCount(), 2);

    // Inactive with the evaluation count at the threshold: complete, snapshot once, collapse 3 s later.
    f.feed (f.sample (1.0f, false, 2));
    EXPECT_TRUE (f.model.isAnalysisComplete());
    EXPECT_EQ (f.snapshots, 1);
    EXPECT_FALSE (f.model.isCollapsed());
    // The limit is tested from both sides: 2999 ms after completion the card is still open, and
    // one more millisecond makes exactly 3000, which is enough.
    f.now += 2999.0;
    f.feed (f.sample (1.0f, false, 2));
    EXPECT_FALSE (f.model.isCollapsed());
    f.now += 1.0;
    f.model.checkAutoCollapse(); // the painting's check, without a sample
    EXPECT_TRUE (f.model.isCollapsed());
    EXPECT_TRUE (f.model.isHistoryClearedAfterSession());
    EXPECT_EQ (f.model.getHistoryColumnCount(), 0);
    EXPECT_EQ (f.snapshots, 1);

    // Frozen: counting stops until the user expands or a new session starts.
    f.feed (f.sample (1.0f, false, 2), 4096);
    EXPECT_EQ (f.model.getHistoryColumnCount(), 0);
    // Expanding lifts the freeze. The 4096 records before it would have made four columns and made
    // none, while the 1024 after it make one.
    f.model.userExpand();
    f.feed (f.sample (1.0f, false, 2), 1024);
    EXPECT_EQ (f.model.getHistoryColumnCount(), 1);
    EXPECT_FALSE (f.model.isCollapsed());

    // A user collapse during a session holds against later active samples.
    f.model.userCollapse();
    // An evaluation count of 0 with an active sample starts a new session, which clears the
    // completed state. Such a sample opened the card at the start of this test, but the user's
    // collapse now takes precedence.
    f.feed (f.sample (0.0f, true, 0), 10);
    EXPECT_TRUE (f.model.isCollapsed());
    EXPECT_FALSE (f.model.isAnalysisComplete());
}

TEST (AdaptTimelineModel, BelowThresholdNeverCompletesAndLevelingOnExpands)
{
    Fixture f;
    f.evals = 4;
    f.feed (f.sample (0.0f, true));
    // Three evaluations against a threshold of 4 do not complete the session, so no snapshot is
    // asked for, however far the clock moves on.
    f.feed (f.sample (1.0f, false, 3));
    f.now += 10000.0;
    f.feed (f.sample (1.0f, false, 3));
    EXPECT_FALSE (f.model.isAnalysisComplete());
    EXPECT_EQ (f.snapshots, 0);

    Fixture g;
    g.leveling = false;
    // A separate model with the last two callbacks left empty. Without a source for the threshold
    // it uses 2, and its clock stands still, so the card can open only through the leveling
    // switch.
    AdaptTimelineModel model { { [] { return 0.0; }, [&g] { return g.leveling; }, {}, {} } };
    EXPECT_EQ (model.engagementThreshold(), 2);
    model.advanceOneWaveformSample (true, {});
    EXPECT_TRUE (model.isCollapsed());
    g.leveling = true;
    model.advanceOneWaveformSample (true, {});
    EXPECT_FALSE (model.isCollapsed()) << "switching leveling on opens the card";
}

TEST (AdaptTimelineModel, ResetEmptiesEverythingAndArmsAgain)
{
    Fixture f;
    // 3000 records are two columns and 952 records of a third, so the reset has both finished and
    // unfinished history to clear. The next sample moves from phase 0 to 1 and provides an event
    // to clear as well.
    f.feed (f.sample (0.0f, true), 3000);
    auto s = f.sample (1.0f, true);
    s.timelineSource = 4;
    f.feed (s);
    ASSERT_FALSE (f.model.getEvents().empty());
    f.model.reset();
    EXPECT_EQ (f.model.getHistoryColumnCount(), 0);
    EXPECT_EQ (f.model.getRecordsSinceColumn(), 0);
    EXPECT_TRUE (f.model.getEvents().empty());
    EXPECT_TRUE (f.model.isCollapsed());
    EXPECT_FALSE (f.model.isSessionActive());
    EXPECT_EQ (f.model.getPhase (0), 3.0f);
    EXPECT_EQ (f.model.getLatestSample().phase, 3.0f);
    EXPECT_EQ (f.model.getLatestSample().timelineSource, 4) << "the rewind state survives a reset";
    // Phase 1 differs from the 3 that the reset restored, so an ordinary comparison would report a
    // change; the first sample has to be exempt again.
    f.feed (f.sample (1.0f));
    EXPECT_TRUE (f.model.getEvents().empty()) << "no phase event for the first sample after a reset";
}

#include "ui/locale/TooltipStrings.h"

TEST (AdaptTimelineTexts, BaselineTooltipDescribesTheBaselineInEveryLanguage)
{
    for (int language = 0; language < 7; ++language)
    {
        // The texts are UTF-8, which a juce::String built from a plain char pointer does not
        // decode. With the wrapper, length() counts characters instead of bytes, so the minimum of
        // 40 means the same in each language.
        const juce::String text = juce::CharPointer_UTF8 (TooltipStrings::adapt_baseline[language]);
        EXPECT_GT (text.length(), 40) << language;
        EXPECT_NE (text, juce::String (juce::CharPointer_UTF8 (TooltipStrings::adapt_song_change[language]))) << language;
    }
    EXPECT_TRUE (juce::String (TooltipStrings::adapt_baseline[0]).startsWith ("Baseline length"));
}

TEST (AdaptTimelineEvidence, GathersEngagedLanePointsOldestFirst)
{
    Fixture f;
    // One closed column, nothing in progress: no snapshot.
    f.feed (f.sample (0.0f, true), 1024);
    EXPECT_FALSE (f.model.refreshEvidenceSnapshot());

    // Column in progress: two points per lane before filtering.
    auto s = f.sample (0.0f, true);
    // The closed column has no drive, so only the column in progress counts as engaged for lane A.
    // Its single point is doubled to 3.0, 3.0, and the acceleration is doubled with it so that
    // both lists keep the same length.
    s.laneReadouts[0] = 3.0f;   // lane A RMS drive
    s.laneReadouts[7] = -0.2f;  // lane A momentary acceleration
    s.laneReadouts[2] = 0.005f; // lane B RMS drive: not engaged on its own
    f.feed (s, 10);
    ASSERT_TRUE (f.model.refreshEvidenceSnapshot());
    const auto& lanes = f.model.getEvidence();
    EXPECT_EQ (lanes[0].rmsDriveDb, (std::vector<float> { 3.0f, 3.0f })) << "one engaged point is duplicated";
    EXPECT_EQ (lanes[0].momentaryAcceleration, (std::vector<float> { -0.2f, -0.2f }));
    EXPECT_TRUE (lanes[1].rmsDriveDb.empty()) << "lane B pending";
    EXPECT_TRUE (lanes[2].rmsDriveDb.empty());

    // More engaged columns keep their order.
    for (int c = 0; c < 3; ++c)
    {
        // Ten records are already in progress, so the first column closes during the 1.0 feed and
        // still reads 1.0, not an average with the earlier zeros. Later feeds close columns at 2.0
        // and 3.0, which gives the order checked below.
        auto t = f.sample (0.0f, true);
        t.laneReadouts[4] = 1.0f + (float) c; // lane C RMS
        f.feed (t, 1024);
    }
    ASSERT_TRUE (f.model.refreshEvidenceSnapshot());
    const auto& c = f.model.getEvidence()[2].rmsDriveDb;
    ASSERT_GE (c.size(), 3u);
    EXPECT_EQ (c[0], 1.0f);
    EXPECT_EQ (c[1], 2.0f);

    // A new session drops the snapshot.
    f.model.reset();
    EXPECT_TRUE (f.model.getEvidence()[0].rmsDriveDb.empty());
}

TEST (AdaptTimelineEvidence, SummaryReadoutTextAndGauge)
{
    EXPECT_EQ (AdaptTimelineModel::summaryText (true, 4.26f, "ANALYZING", "HOLD"), "ANALYZING\n4.3 dB");
    EXPECT_EQ (AdaptTimelineModel::summaryText (false, -1.5f, "ANALYZING", "HOLD"), "HOLD\n-1.5 dB");
    struct Case
    {
        float drive, maxDrive;
        int height;
        float y;
    };
    // At height 50 the dot moves between 45 for no drive and 5 for full drive, so 6 of 12 dB gives
    // 45 - 0.5 * 40 = 25, and drives of 15 and -3 stop at the ends. A maximum of 0 acts as 1 here,
    // so 0.5 also gives 25. Height 8 leaves no room to move and the dot rests at 5.
    for (const auto& c : { Case { 15.0f, 12.0f, 50, 5.0f }, Case { -3.0f, 12.0f, 50, 45.0f }, Case { 6.0f, 12.0f, 50, 25.0f },
                           Case { 0.5f, 0.0f, 50, 25.0f }, Case { 3.0f, 12.0f, 8, 5.0f } })
        EXPECT_FLOAT_EQ (AdaptTimelineModel::gaugeDotY (c.drive, c.maxDrive, c.height), c.y) << c.drive;
}
