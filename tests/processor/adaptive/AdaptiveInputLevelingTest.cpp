#include "CaptureWorkerTestSupport.h"

#include "processor/IXENLimiterAudioProcessor.h"
#include "processor/chain/AllocationCounter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <random>
#include <thread>
#include <vector>

namespace
{
constexpr double rate = 48000.0;
constexpr int block = 512;

using Leveling = AdaptiveInputLeveling;

// The leveling of a real processor with its three real shadows, on a synthesised programme: a sine bed with
// noise, peaking near -6 dBFS, so the limiter engages once the trial drive passes about 6 dB. The sessions
// are quick: a 1 s baseline, 20 ms evaluations and 5 dB/s ramps.
class AdaptiveInputLevelingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        processor = std::make_unique<IXENLimiterAudioProcessor>();
        set ("adaptBaselineMs", 1000.0f);
        set ("adaptEvalIntervalMs", 20.0f);
        set ("adaptRampRateDbSec", 5.0f);
        set ("inputLevelingEnabled", 1.0f);
        processor->setRateAndBufferSizeDetails (rate, block);
        processor->prepareToPlay (rate, block);
        buffer.setSize (2, block);
    }

    void set (const juce::String& id, float plainValue)
    {
        auto* parameter = processor->getParameterTree().getParameter (id);
        ASSERT_NE (parameter, nullptr) << id;
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (plainValue));
    }

    Leveling& leveling() { return processor->getAdaptiveLeveling(); }

    // A fresh processor, for tests that run a table of cases.
    void startOver()
    {
        processor.reset();
        SetUp();
        trace.clear();
        position = 0;
        blocksProcessed = 0;
    }

    // The shadow's storage cannot be obtained when it is prepared again: it measures nothing from now on.
    void failPreparationOf (int lane)
    {
        auto* shadow = processor->getShadowProcessor (lane);
        {
            allocationcounter::FailScope outOfMemory;
            shadow->prepareToPlay (rate, block);
        }
        ASSERT_FALSE (shadow->isOperational());
    }

    void processBlock()
    {
        std::uniform_real_distribution<float> noise (-0.25f, 0.25f);
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < block; ++i)
            {
                const auto t = (double) (position + i) / rate;
                buffer.setSample (c, i, loudness * (0.25f * (float) std::sin (juce::MathConstants<double>::twoPi * 220.0 * t + c) + noise (random)));
            }
        position += block;

        juce::MidiBuffer midi;
        processor->processBlock (buffer, midi);
        ++blocksProcessed;
    }

    struct BlockState
    {
        int stage, lanesRun, bCountdown, cCountdown;
        bool bWarming, bRamping, started;
        int decision;
        float driveDb;
    };

    // Processes until `done` says so or `maximumSeconds` of audio have passed; keeps every block's state.
    template <typename Done>
    bool processUntil (Done done, double maximumSeconds = 20.0)
    {
        const auto maximumBlocks = (int) (maximumSeconds * rate / block);
        for (int b = 0; b < maximumBlocks; ++b)
        {
            if (b % 64 == 63)
                letTheCaptureWorkerKeepUp();

            processBlock();
            auto& l = leveling();
            trace.push_back ({ l.adaptSlowStage.load(), l.getLanesRun(), l.laneBWarmupCountdown.load(), l.laneCWarmupCountdown.load(),
                               l.laneBWarming.load(), l.laneBRamping.load(), l.adaptSessionStarted.load(), l.adaptDecision.load(),
                               l.adaptDriveDb.load() });
            if (done())
                return true;
        }
        return false;
    }

    bool decided() { return leveling().adaptDecision.load() == Leveling::driveDecided && ! leveling().adaptAnalysisActive.load()
                            && (leveling().adaptSlowStage.load() == Leveling::decided || leveling().adaptSlowStage.load() == Leveling::noStage); }

    int firstBlockWhere (const std::function<bool (const BlockState&)>& condition) const
    {
        for (size_t i = 0; i < trace.size(); ++i)
            if (condition (trace[i]))
                return (int) i;
        return -1;
    }

    float weightedDecision (float targetPercent, float wA, float wBr, float wBm, float wCr, float wCm)
    {
        auto& l = leveling();
        const auto sum = wA * l.passAMomentaryDriveDb.load() + wBr * l.passBRmsDriveDb.load() + wBm * l.passBMomentaryDriveDb.load()
                       + wCr * l.passCRmsDriveDb.load() + wCm * l.passCMomentaryDriveDb.load();
        return targetPercent * sum / std::max (wA + wBr + wBm + wCr + wCm, 0.0001f);
    }

    // The test renders many times faster than real time, while the capture worker drains the shadows' capture
    // lanes only every few tens of milliseconds; a lane left published for long enough would make the shadow
    // drop evaluations a live host's pace never loses. Waits, as that pace would, until the worker took them.
    void letTheCaptureWorkerKeepUp()
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds (20);
        const auto anyPublished = [this]
        {
            for (int shadow = 0; shadow < 3; ++shadow)
            {
                auto& lanes = processor->getShadowProcessor (shadow)->getCaptureLanes();
                for (int lane = 0; lane < AdaptiveEvalCaptureLanes::numLanes; ++lane)
                    if (lanes.getState (lane) == AdaptiveEvalCaptureLanes::published)
                        return true;
            }
            return false;
        };

        while (anyPublished())
        {
            if (std::chrono::steady_clock::now() > deadline)
            {
                ADD_FAILURE() << "the capture worker never took the published lanes";
                return;
            }
            std::this_thread::sleep_for (std::chrono::milliseconds (1));
        }
    }

    void waitForTheCaptureWorker()
    {
        ASSERT_TRUE (captureworkertest::waitForOneWholePass (processor->getCaptureWorker()))
            << "the capture worker stopped making passes";
    }

    std::unique_ptr<IXENLimiterAudioProcessor> processor;
    juce::AudioBuffer<float> buffer;
    std::mt19937 random { 11 };
    long position = 0;
    float loudness = 1.0f;
    int blocksProcessed = 0;
    std::vector<BlockState> trace;
};
} // namespace

// The slow mode end to end: lane A's pass, lane B ramping from its warm chain once lane A's peak gate opened,
// lane C's pass once lane A held, then the weighted decision of the five pass drives.
TEST_F (AdaptiveInputLevelingTest, SlowModeRunsTheThreeLanesAndAppliesTheWeightedDecision)
{
    set ("adaptShadowAnalysisMode", 1.0f);
    set ("adaptTargetPercent", 0.8f);
    ASSERT_TRUE (processUntil ([this] { return leveling().adaptSlowStage.load() == Leveling::decided; }));

    const auto start = firstBlockWhere ([] (const BlockState& s) { return s.started; });
    ASSERT_EQ (start, 0) << "armed before the first chain pass, started at its end";

    // At 48 kHz lane B's warm-up begins 12,000 samples and lane C's 60,000 samples after the session start,
    // counted in whole blocks of 512.
    EXPECT_EQ (firstBlockWhere ([] (const BlockState& s) { return s.bWarming; }) - start, 24);
    EXPECT_EQ (firstBlockWhere ([] (const BlockState& s) { return s.cCountdown == -1; }) - start, 118);
    EXPECT_EQ (trace[(size_t) start].bCountdown, 12000);
    EXPECT_EQ (trace[(size_t) start].cCountdown, 60000);

    // The stages only move forward, through each of them.
    std::vector<int> stages;
    for (const auto& s : trace)
        if (stages.empty() || stages.back() != s.stage)
            stages.push_back (s.stage);
    EXPECT_EQ (stages, (std::vector<int> { 1, 2, 3, 5 }));

    // Lanes B and C run only in blocks in which lane A runs.
    for (const auto& s : trace)
    {
        if ((s.lanesRun & 6) != 0)
        {
            ASSERT_TRUE ((s.lanesRun & 1) != 0);
        }
    }

    auto& l = leveling();
    EXPECT_TRUE (l.passARecorded && l.passBRecorded && l.passCRecorded);
    const auto expected = weightedDecision (0.8f, 1.0f, 0.7f, 1.0f, 1.5f, 1.0f);
    EXPECT_NEAR (l.adaptDriveDb.load(), expected, 1.0e-5f);
    EXPECT_NEAR (l.adaptUnscaledDriveDb.load() * 0.8f, expected, 1.0e-5f);
    EXPECT_GT (l.adaptDriveDb.load(), 1.0f) << "the programme leaves headroom the leveling takes";
    EXPECT_LE (l.adaptDriveDb.load(), 12.0f);
    EXPECT_EQ (l.adaptTimelineSource.load(), Leveling::weightedDecision);
    EXPECT_EQ (l.adaptDecidedSessionId.load(), l.passCSessionId.load());
    EXPECT_EQ (l.getAnalysisSummary().getPassCount(), 5) << "A's momentary pass, B's and C's two passes, each once";

    // A decided analysis is not armed again and the lanes rest.
    trace.clear();
    processUntil ([] { return false; }, 0.5);
    for (const auto& s : trace)
        EXPECT_EQ (s.lanesRun, 0);
    EXPECT_FALSE (l.adaptAnalysisArmed.load());
    EXPECT_NEAR (l.adaptDriveDb.load(), expected, 1.0e-5f);
}

TEST_F (AdaptiveInputLevelingTest, AWeightChangeAfterTheDecisionIsReDerivedWithinOneWorkerPeriod)
{
    set ("adaptShadowAnalysisMode", 1.0f);
    ASSERT_TRUE (processUntil ([this] { return leveling().adaptSlowStage.load() == Leveling::decided; }));
    const auto decidedDrive = leveling().adaptDriveDb.load();

    // Lane B's RMS pass alone: its replay with unchanged settings gives back exactly the drive lane B held.
    // The parameter changes themselves ask for the re-derivation.
    set ("adaptWeightA1Momentary", 0.0f);
    set ("adaptWeightBRms", 2.0f);
    set ("adaptWeightBMomentary", 0.0f);
    set ("adaptWeightCRms", 0.0f);
    set ("adaptWeightCMomentary", 0.0f);

    waitForTheCaptureWorker();
    processBlock();

    auto& l = leveling();
    EXPECT_NEAR (l.adaptDriveDb.load(), l.passBRmsDriveDb.load(), 1.0e-5f);
    EXPECT_NE (l.adaptDriveDb.load(), decidedDrive);
    EXPECT_EQ (l.adaptTimelineSource.load(), Leveling::reDerived);
    EXPECT_EQ (l.adaptSlowStage.load(), Leveling::decided) << "no new analysis";
}

// Lane B decides before lane C's pass ends. A weight change then must not replay lane C's unfinished pass
// (as 0 dB, about halving the drive); the re-derivation follows the weighted decision.
TEST_F (AdaptiveInputLevelingTest, AWeightChangeWhileLaneCStillRunsIsReDerivedOnlyAfterTheDecision)
{
    set ("adaptShadowAnalysisMode", 1.0f);
    ASSERT_TRUE (processUntil ([this] { return leveling().passBRecorded.load() && leveling().adaptSlowStage.load() == Leveling::laneCPass; }));
    auto& l = leveling();
    ASSERT_NE (l.adaptDecidedSessionId.load(), 0u) << "lane B decided";
    const auto laneBDrive = l.adaptDriveDb.load();

    set ("adaptWeightCRms", 2.0f);
    waitForTheCaptureWorker();
    processBlock();
    ASSERT_EQ (l.adaptSlowStage.load(), Leveling::laneCPass);
    EXPECT_EQ (l.adaptDriveDb.load(), laneBDrive);
    EXPECT_TRUE (l.adaptReDeriveRequested.load()) << "kept for the end of the analysis";

    ASSERT_TRUE (processUntil ([this] { return leveling().adaptSlowStage.load() == Leveling::decided; }));
    const auto weighted = weightedDecision (1.0f, 1.0f, 0.7f, 1.0f, 2.0f, 1.0f);
    waitForTheCaptureWorker();
    processBlock();
    EXPECT_EQ (l.adaptTimelineSource.load(), Leveling::reDerived);
    EXPECT_FALSE (l.adaptReDeriveRequested.load());
    EXPECT_NEAR (l.adaptDriveDb.load(), weighted, 0.25f * weighted) << "every pass replayed";
}

TEST_F (AdaptiveInputLevelingTest, FastModeLetsLaneADecideWithoutTheTargetScale)
{
    set ("adaptShadowAnalysisMode", 0.0f);
    set ("adaptTargetPercent", 0.5f);
    ASSERT_TRUE (processUntil ([this] { return decided(); }));

    for (const auto& s : trace)
    {
        ASSERT_EQ (s.lanesRun & 6, 0) << "only lane A runs in the fast mode";
        ASSERT_EQ (s.stage, Leveling::noStage);
    }

    const auto laneA = processor->getShadowProcessor (0)->getShadowAnalysisResult();
    auto& l = leveling();
    EXPECT_TRUE (laneA.completed);
    EXPECT_EQ (l.adaptDriveDb.load(), laneA.rmsDriveDb);
    EXPECT_GT (l.adaptDriveDb.load(), 1.0f);
    EXPECT_EQ (l.adaptDecidedSessionId.load(), laneA.sessionId);

    // While lane A ramped the applied drive followed it up, never down.
    float previous = 0.0f;
    for (const auto& s : trace)
    {
        ASSERT_GE (s.driveDb, previous);
        previous = s.driveDb;
    }
}

// Each shadow numbers its own sessions, so the decided id lane B or C left can carry the number of lane A's
// running session; lane A's completion still decides.
TEST_F (AdaptiveInputLevelingTest, FastModeLaneADecidesWhateverIdAnotherLaneDecidedWith)
{
    set ("adaptShadowAnalysisMode", 0.0f);
    auto* laneA = processor->getShadowProcessor (0);
    ASSERT_TRUE (processUntil ([laneA] { return laneA->getShadowAnalysisResult().active; }));
    auto& l = leveling();
    l.adaptDecidedSessionId = laneA->getShadowAnalysisResult().sessionId;

    ASSERT_TRUE (processUntil ([this] { return decided(); }));
    const auto result = laneA->getShadowAnalysisResult();
    EXPECT_TRUE (result.completed);
    EXPECT_TRUE (l.adaptDecisionEvent.load()) << "lane A's decision is marked on the timeline";
    EXPECT_EQ (l.adaptDriveDb.load(), result.rmsDriveDb);
}

// Wherever a slow-mode analysis stands, switching to the fast mode clears its stage at the next block; lanes
// B and C rest and the session ends decided.
TEST_F (AdaptiveInputLevelingTest, SwitchingToTheFastModeClearsTheSlowStageWhereverItStands)
{
    struct Case
    {
        const char* name;
        std::function<bool (const Leveling&)> switchNow;
    };
    const std::vector<Case> cases = {
        { "lane A's pass before lane B warms",
          [] (const Leveling& l) { return l.adaptSlowStage.load() == Leveling::laneAPass && ! l.laneBWarming.load(); } },
        { "lane B's ramp", [] (const Leveling& l) { return l.adaptSlowStage.load() == Leveling::laneBRamp && l.laneBRamping.load(); } },
        { "lane C's pass after lane B's",
          [] (const Leveling& l) { return l.adaptSlowStage.load() == Leveling::laneCPass && l.passBRecorded.load(); } },
        { "lane C's pass after lane A's and lane B's",
          [] (const Leveling& l)
          { return l.adaptSlowStage.load() == Leveling::laneCPass && l.passARecorded.load() && l.passBRecorded.load(); } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        startOver();
        set ("adaptShadowAnalysisMode", 1.0f);
        ASSERT_TRUE (processUntil ([&] { return c.switchNow (leveling()); }));

        set ("adaptShadowAnalysisMode", 0.0f);
        processBlock();
        auto& l = leveling();
        EXPECT_EQ (l.adaptSlowStage.load(), Leveling::noStage);
        EXPECT_FALSE (l.laneBWarming.load() || l.laneBRamping.load());
        EXPECT_FALSE (l.passARecorded.load() || l.passBRecorded.load() || l.passCRecorded.load());

        trace.clear();
        ASSERT_TRUE (processUntil ([this] { return decided(); }));
        for (const auto& s : trace)
        {
            ASSERT_EQ (s.stage, Leveling::noStage);
            ASSERT_EQ (s.lanesRun & 6, 0);
        }
        EXPECT_EQ (l.adaptSlowStage.load(), Leveling::noStage);
    }
}

// A shadow whose preparation failed measures nothing. Without lane A no analysis starts and a running one
// ends; without lane B or C the slow mode ends through lane A alone. The leveling never stays analysing.
TEST_F (AdaptiveInputLevelingTest, AShadowThatStopsWorkingNeverLeavesTheLevelingAnalysing)
{
    if (! allocationcounter::countsMalloc())
        GTEST_SKIP() << "the sanitizer build cannot make the framework's buffers fail";

    struct Case
    {
        const char* name;
        int lane;
        std::function<bool (const Leveling&)> failNow;
    };
    const auto beforeTheSession = [] (const Leveling&) { return true; };
    const std::vector<Case> cases = {
        { "lane A before the session", 0, beforeTheSession },
        { "lane A during lane B's ramp", 0, [] (const Leveling& l) { return l.adaptSlowStage.load() == Leveling::laneBRamp; } },
        { "lane B before the session", 1, beforeTheSession },
        { "lane B during its ramp", 1, [] (const Leveling& l) { return l.adaptSlowStage.load() == Leveling::laneBRamp; } },
        { "lane C before the session", 2, beforeTheSession },
        { "lane C during its pass", 2, [] (const Leveling& l) { return l.adaptSlowStage.load() == Leveling::laneCPass; } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        startOver();
        set ("adaptShadowAnalysisMode", 1.0f);
        if (! c.failNow (leveling()))
        {
            ASSERT_TRUE (processUntil ([&] { return c.failNow (leveling()); }));
        }
        failPreparationOf (c.lane);

        auto& l = leveling();
        auto* laneA = processor->getShadowProcessor (0);
        if (c.lane == 0)
        {
            trace.clear();
            processUntil ([] { return false; }, 1.0);
            for (const auto& s : trace)
                ASSERT_EQ (s.lanesRun, 0);
            EXPECT_FALSE (l.adaptAnalysisActive.load() || l.adaptAnalysisArmed.load() || l.adaptSessionStarted.load());
            EXPECT_NE (l.adaptDecision.load(), Leveling::analysing);

            laneA->prepareToPlay (rate, block);   // working again: a new analysis runs to its decision
            ASSERT_TRUE (processUntil ([this] { return leveling().adaptSlowStage.load() == Leveling::decided; }));
            EXPECT_TRUE (l.passBRecorded.load() && l.passCRecorded.load());
            continue;
        }

        ASSERT_TRUE (processUntil ([this] { return decided(); }));
        EXPECT_EQ (l.adaptSlowStage.load(), Leveling::decided);
        EXPECT_EQ (l.adaptDecidedSessionId.load(), laneA->getShadowAnalysisResult().sessionId) << "lane A decided";
        EXPECT_EQ (l.adaptDriveDb.load(), laneA->getShadowAnalysisResult().rmsDriveDb);
    }
}

TEST_F (AdaptiveInputLevelingTest, ARestartDropsTheDriveAndStartsANewSessionAtOnce)
{
    set ("adaptShadowAnalysisMode", 0.0f);
    ASSERT_TRUE (processUntil ([this] { return decided(); }));
    const auto firstSession = leveling().adaptDecidedSessionId.load();
    ASSERT_GT (leveling().adaptDriveDb.load(), 0.0f);

    processor->requestLevelingRestart();
    processBlock();

    auto& l = leveling();
    EXPECT_EQ (l.adaptDriveDb.load(), 0.0f);
    EXPECT_TRUE (l.adaptSessionStarted.load());
    EXPECT_TRUE (l.adaptAnalysisActive.load());
    EXPECT_EQ (l.adaptDecidedSessionId.load(), 0u);

    processBlock();
    const auto laneA = processor->getShadowProcessor (0)->getShadowAnalysisResult();
    EXPECT_TRUE (laneA.active);
    EXPECT_EQ (laneA.sessionId, firstSession + 1);
}

TEST_F (AdaptiveInputLevelingTest, SwitchingLevelingOffEndsTheAnalysisButKeepsTheDrive)
{
    set ("adaptShadowAnalysisMode", 1.0f);
    processUntil ([this] { return leveling().adaptSlowStage.load() == Leveling::laneBRamp; });
    ASSERT_TRUE (leveling().adaptAnalysisActive.load());
    const auto drive = leveling().adaptDriveDb.load();

    set ("inputLevelingEnabled", 0.0f);
    processBlock();

    auto& l = leveling();
    EXPECT_FALSE (l.adaptAnalysisActive.load());
    EXPECT_FALSE (l.adaptSessionStarted.load());
    EXPECT_EQ (l.adaptSlowStage.load(), Leveling::noStage);
    EXPECT_EQ (l.adaptDriveDb.load(), drive);
    EXPECT_EQ (l.getLanesRun(), 0);
}

TEST_F (AdaptiveInputLevelingTest, NoLaneRunsWhileTheHostRendersOffline)
{
    processor->setNonRealtime (true);
    processUntil ([] { return false; }, 1.0);
    for (const auto& s : trace)
        ASSERT_EQ (s.lanesRun, 0);
    EXPECT_TRUE (leveling().adaptSessionStarted.load()) << "started, frozen until real time resumes";

    processor->setNonRealtime (false);
    processBlock();
    EXPECT_EQ (leveling().getLanesRun() & 1, 1);
}

// Lane A can hold before lane C's warm-up was due (here: no drive to ramp, and a programme loud enough that
// the peak gate opens at the end of the baseline). The decision must still come.
TEST_F (AdaptiveInputLevelingTest, ALaneAThatHoldsBeforeLaneCWarmsStillLeadsToADecision)
{
    set ("adaptShadowAnalysisMode", 1.0f);
    set ("adaptMaxDriveDb", 0.0f);
    set ("peakAdaptThreshold", 0.8f);
    loudness = 2.0f;
    ASSERT_TRUE (processUntil ([this] { return leveling().adaptSlowStage.load() == Leveling::decided; }, 10.0));

    const auto laneCSession = firstBlockWhere ([] (const BlockState& s) { return s.stage == Leveling::laneCPass; });
    ASSERT_GE (laneCSession, 0);
    EXPECT_LT (laneCSession, 118) << "lane C's pass began before its warm-up was due";
}

TEST_F (AdaptiveInputLevelingTest, TheAudioThreadNeverAllocatesWhileTheLanesRun)
{
    set ("adaptShadowAnalysisMode", 1.0f);
    processBlock();   // the first record reaches every shadow

    size_t allocations = 0;
    const auto maximumBlocks = (int) (20.0 * rate / block);
    for (int b = 0; b < maximumBlocks && leveling().adaptSlowStage.load() != Leveling::decided; ++b)
    {
        allocationcounter::Scope scope;
        processBlock();
        allocations += scope.take();
    }
    ASSERT_EQ (leveling().adaptSlowStage.load(), Leveling::decided);

    processor->requestLevelingRestart();
    processor->requestReset (resetFull);
    for (int b = 0; b < 4; ++b)
    {
        allocationcounter::Scope scope;
        processBlock();
        allocations += scope.take();
    }

    EXPECT_EQ (allocations, 0u);
}

// What the timeline ring shows of a slow-mode analysis: the phases and lane readouts as they happen, and each
// decision event once, on the first frame of the block after the decision.
TEST_F (AdaptiveInputLevelingTest, TheTimelineCarriesTheLevelingStateAndTheDecisionEventOnce)
{
    set ("adaptShadowAnalysisMode", 1.0f);
    processor->provideViewRings();   // as the waveform view does
    auto& ring = processor->adaptTimelineBuffer;
    ring.skipToWrite (0);

    int firstFrameEvent = 0, eventsAfterTheFirstFrame = 0, blocksWithLaneBDrive = 0;
    std::vector<float> phases;
    SharedVisualization::AdaptSample last;

    const auto drain = [&]
    {
        for (int i = 0; ring.numAvailable (0) > 0; ++i)
        {
            SharedVisualization::AdaptSample sample;
            ASSERT_TRUE (ring.takeFrame (0, sample));
            eventsAfterTheFirstFrame += (i > 0 && sample.eventCode != 0) ? 1 : 0;
            if (i == 0)
            {
                firstFrameEvent = sample.eventCode;
                blocksWithLaneBDrive += sample.laneReadouts[2] != 0.0f ? 1 : 0;
                if (phases.empty() || phases.back() != sample.phase)
                    phases.push_back (sample.phase);
            }
            last = sample;
        }
    };

    ASSERT_TRUE (processUntil ([&] { drain(); return leveling().adaptSlowStage.load() == Leveling::decided; }));
    EXPECT_EQ (firstFrameEvent & 2, 0) << "raised after this block's frames were written";

    processBlock();
    drain();
    EXPECT_EQ (firstFrameEvent, 2);
    processBlock();
    drain();
    EXPECT_EQ (firstFrameEvent, 0) << "taken once";

    EXPECT_EQ (eventsAfterTheFirstFrame, 0);
    EXPECT_GT (blocksWithLaneBDrive, 0);
    EXPECT_EQ (phases.front(), 3.0f) << "baseline";
    EXPECT_NE (std::find (phases.begin(), phases.end(), 0.0f), phases.end()) << "ramp";
    EXPECT_EQ (phases.back(), 1.0f) << "hold";

    auto& l = leveling();
    EXPECT_EQ (last.value1, l.adaptDriveDb.load());
    EXPECT_EQ (last.decision, Leveling::driveDecided);
    EXPECT_EQ (last.timelineSource, 4);
    EXPECT_EQ (last.laneReadouts[0], l.adaptLaneDriveDb.load()) << "shown once lane C has run";
    EXPECT_EQ (last.analysisActive, 0);
    EXPECT_EQ (last.active, 0);
}
