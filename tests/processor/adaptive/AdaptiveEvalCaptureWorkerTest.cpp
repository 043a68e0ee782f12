#include "CaptureWorkerTestSupport.h"

#include "processor/adaptive/AdaptiveEvalCaptureWorker.h"
#include "processor/adaptive/AdaptiveInputLeveling.h"
#include "processor/parameters/MultibandParameterSnapshot.h"
#include "processor/shadow/AdaptiveEvalCaptureLanes.h"
#include "processor/shadow/ShadowLifecycleCallbacks.h"

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace
{
using Role = AdaptiveEvalCaptureRole;

// 0.25 dB per ramp evaluation, a baseline of one evaluation, a 1 dB ceiling, no gain reduction in the
// frames: a replay's drive is 0.25 dB per ramp frame.
AdaptiveEvalCaptureFrame frame (Role role)
{
    AdaptiveEvalCaptureFrame f;
    f.sessionKind = (uint8_t) role;
    f.rmsInputDb = f.rmsOutputDb = f.momentaryInputLufs = f.momentaryOutputLufs = -20.0f;
    f.peak = 0.5f;
    f.config.evalIntervalMs = 100.0f;
    f.config.rampRateDbPerSec = 2.5f;
    f.config.baselineMs = 100.0f;
    f.config.maxDriveDb = 1.0f;
    return f;
}

class AdaptiveEvalCaptureWorkerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        worker.setLanes ({ &lanes[0], &lanes[1], &lanes[2] });
        setWeights (1.0f, 1.0f, 0.0f, 0.0f, 0.0f);
        worker.start();
    }

    void TearDown() override { worker.stop(); }

    void setWeights (float a1Momentary, float bRms, float bMomentary, float cRms, float cMomentary)
    {
        record->adaptWeightA1Momentary = a1Momentary;
        record->adaptWeightBRms = bRms;
        record->adaptWeightBMomentary = bMomentary;
        record->adaptWeightCRms = cRms;
        record->adaptWeightCMomentary = cMomentary;
    }

    void publish (int lane, Role role, int count)
    {
        auto& shadowLanes = lanes[(size_t) lane];
        shadowLanes.claim();
        for (int i = 0; i < count; ++i)
            shadowLanes.write (frame (role));
        shadowLanes.releaseHeld();
    }

    void waitForOneWholePass()
    {
        ASSERT_TRUE (captureworkertest::waitForOneWholePass (worker)) << "the capture worker stopped making passes";
    }

    std::atomic<float> appliedDrive { 0.0f };
    std::atomic<bool> armed { false }, reDeriveRequested { false }, suppressed { false };
    ShadowLifecycleCallbacks callbacks;
    std::unique_ptr<MultibandParameterSnapshot> record = std::make_unique<MultibandParameterSnapshot>();
    AdaptiveInputLeveling leveling { appliedDrive, armed, reDeriveRequested, callbacks, suppressed };
    std::array<AdaptiveEvalCaptureLanes, 3> lanes;
    AdaptiveEvalCaptureWorker worker { leveling, *record };
};
} // namespace

TEST_F (AdaptiveEvalCaptureWorkerTest, ReDerivesTheWeightedDriveFromTheCollectedFrames)
{
    publish (0, Role::laneA, 5);   // A: 1.0 dB
    publish (1, Role::laneB, 2);   // B: 0.5 dB
    publish (2, Role::laneC, 4);   // C: 0.75 dB
    leveling.adaptDecidedSessionId = 7;
    waitForOneWholePass();
    for (auto& shadowLanes : lanes)
        EXPECT_EQ (shadowLanes.getState (0), AdaptiveEvalCaptureLanes::free) << "published lanes are collected";

    leveling.requestReDerivation();
    waitForOneWholePass();
    ASSERT_TRUE (leveling.adaptReDerivedReady.load());
    EXPECT_FLOAT_EQ (leveling.adaptReDerivedDriveDb.load(), (1.0f + 0.5f) / 2.0f);
    EXPECT_EQ (leveling.adaptTimelineSource.load(), AdaptiveInputLeveling::reDerived);

    setWeights (1.0f, 2.0f, 0.0f, 1.0f, 0.0f);
    leveling.adaptReDerivedReady = false;
    leveling.requestReDerivation();
    waitForOneWholePass();
    ASSERT_TRUE (leveling.adaptReDerivedReady.load());
    EXPECT_FLOAT_EQ (leveling.adaptReDerivedDriveDb.load(), (1.0f + 2.0f * 0.5f + 0.75f) / 4.0f);
}

TEST_F (AdaptiveEvalCaptureWorkerTest, WithOnlyLaneAFramesItReplaysLaneARms)
{
    publish (0, Role::laneA, 4);   // one baseline, three ramp frames
    leveling.adaptDecidedSessionId = 3;
    // A pass that read no decided session before it was set would consume the request.
    waitForOneWholePass();
    leveling.requestReDerivation();
    waitForOneWholePass();

    ASSERT_TRUE (leveling.adaptReDerivedReady.load());
    EXPECT_FLOAT_EQ (leveling.adaptReDerivedDriveDb.load(), 0.75f);
}

TEST_F (AdaptiveEvalCaptureWorkerTest, WithoutADecidedSessionTheRequestIsConsumedAndNothingDerived)
{
    publish (0, Role::laneA, 4);
    leveling.requestReDerivation();
    waitForOneWholePass();

    EXPECT_FALSE (leveling.adaptReDeriveRequested.load());
    EXPECT_FALSE (leveling.adaptReDerivedReady.load());
}

TEST_F (AdaptiveEvalCaptureWorkerTest, ACaptureResetForgetsCollectedFramesAndDiscardsPublishedLanes)
{
    publish (0, Role::laneA, 4);
    waitForOneWholePass();

    publish (1, Role::laneB, 2);
    leveling.captureResetRequested = true;
    leveling.adaptDecidedSessionId = 9;
    waitForOneWholePass();
    EXPECT_EQ (lanes[1].getState (0), AdaptiveEvalCaptureLanes::free);

    leveling.requestReDerivation();
    waitForOneWholePass();
    EXPECT_FALSE (leveling.adaptReDerivedReady.load()) << "nothing left to replay";
}

// The worker's sleep is one that only a wake ends (or a minute), and tells when it has begun: a stop that
// comes while the worker sleeps must end that sleep by its wake.
TEST_F (AdaptiveEvalCaptureWorkerTest, StoppingWakesTheIdleWorkerAtOnce)
{
    worker.stop();
    juce::WaitableEvent asleep;
    bool woken = false;
    worker.setWait ([&] (std::unique_lock<std::mutex>& lock, std::condition_variable& wakeUp, std::chrono::milliseconds,
                         const std::function<bool()>& stopped)
    {
        asleep.signal();
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes (1);
        while (! stopped())
            if (wakeUp.wait_until (lock, deadline) == std::cv_status::timeout)
                return;
        woken = true;
    });

    worker.start();
    ASSERT_TRUE (asleep.wait (20000)) << "the worker never went to sleep";
    worker.stop();
    EXPECT_FALSE (worker.isRunning());
    EXPECT_TRUE (woken) << "the stop left the worker to sleep out its time";
}

// The shadow can publish a later lane with a lower index than an earlier one; a replay still sees the
// session's evaluations in the order they were made.
TEST_F (AdaptiveEvalCaptureWorkerTest, CollectedFramesKeepTheOrderOfTheirEvaluations)
{
    worker.stop();
    auto& laneB = lanes[1];
    std::vector<AdaptiveEvalCaptureFrame> takenEarlier;

    const auto write = [&laneB] (int index)
    {
        auto f = frame (Role::laneB);
        f.evaluationIndex = index;
        laneB.write (f);
    };

    laneB.claim();
    for (int i = 0; i <= 64; ++i)    // lane 0 full and published, the 65th frame in lane 1
        write (i);
    laneB.drainInto (takenEarlier);   // an earlier pass took lane 0
    for (int i = 65; i <= 128; ++i)  // lane 1 published, the 129th frame back in lane 0
        write (i);
    for (int i = 129; i < 140; ++i)
        write (i);
    laneB.releaseHeld();
    ASSERT_EQ (laneB.getState (0), AdaptiveEvalCaptureLanes::published);
    ASSERT_EQ (laneB.getState (1), AdaptiveEvalCaptureLanes::published);

    worker.start();
    waitForOneWholePass();
    worker.stop();

    const auto& collected = worker.getCapturedFrames();
    ASSERT_EQ (collected.size(), 140u - 64u);
    for (size_t i = 0; i < collected.size(); ++i)
        EXPECT_EQ (collected[i].evaluationIndex, (int) i + 64);
}

// Lane B decides while lanes A and C may still run their passes: a replay then would count the unfinished
// passes as 0 dB. While an analysis runs the request is kept, not served.
TEST_F (AdaptiveEvalCaptureWorkerTest, ARequestWaitsWhileAnAnalysisRuns)
{
    using Leveling = AdaptiveInputLeveling;
    struct Case
    {
        const char* name;
        int slowStage;
        bool analysisActive, derives;
    };
    const Case cases[] = {
        { "lane A's pass", Leveling::laneAPass, true, false },
        { "lane B's ramp", Leveling::laneBRamp, true, false },
        { "lane C's pass", Leveling::laneCPass, true, false },
        { "lane C's pass after lane A's", Leveling::laneCPass, false, false },
        { "a fast-mode pass", Leveling::noStage, true, false },
        { "decided in the fast mode", Leveling::noStage, false, true },
        { "decided in the slow mode", Leveling::decided, false, true },
    };

    publish (0, Role::laneA, 5);
    publish (1, Role::laneB, 2);
    leveling.adaptDecidedSessionId = 7;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        leveling.adaptSlowStage = c.slowStage;
        leveling.adaptAnalysisActive = c.analysisActive;
        leveling.adaptReDerivedReady = false;
        // A pass that read the previous case's state before the request arrived would answer for that case.
        waitForOneWholePass();
        leveling.requestReDerivation();
        waitForOneWholePass();

        EXPECT_EQ (leveling.adaptReDerivedReady.load(), c.derives);
        EXPECT_EQ (leveling.adaptReDeriveRequested.load(), ! c.derives) << "kept for the end of the analysis";
        leveling.adaptReDeriveRequested = false;
    }
}

TEST_F (AdaptiveEvalCaptureWorkerTest, ARequestMadeDuringTheAnalysisIsServedWithLaneCsPassOnceItEnds)
{
    setWeights (1.0f, 1.0f, 0.0f, 1.0f, 0.0f);
    publish (0, Role::laneA, 5);   // A: 1.0 dB
    publish (1, Role::laneB, 2);   // B: 0.5 dB, and lane B decided
    leveling.adaptDecidedSessionId = 4;
    leveling.adaptSlowStage = AdaptiveInputLeveling::laneCPass;
    leveling.adaptAnalysisActive = true;
    // A pass that read no decided session before it was set would consume the request.
    waitForOneWholePass();
    leveling.requestReDerivation();
    waitForOneWholePass();
    ASSERT_FALSE (leveling.adaptReDerivedReady.load());

    publish (2, Role::laneC, 4);   // C: 0.75 dB
    leveling.adaptAnalysisActive = false;
    leveling.adaptSlowStage = AdaptiveInputLeveling::decided;
    waitForOneWholePass();

    ASSERT_TRUE (leveling.adaptReDerivedReady.load());
    EXPECT_FLOAT_EQ (leveling.adaptReDerivedDriveDb.load(), (1.0f + 0.5f + 0.75f) / 3.0f);
}
