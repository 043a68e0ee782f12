/*
 * Checks the limiter's self-test first in pieces and then as a whole. The first tests call the
 * signal builder and the analysis directly, with hand-made outputs whose peaks and recovery window
 * can be worked out on paper. The later ones start the test on a complete processor, poll until it
 * reports idle and then take the result, because the work goes on after startSelfTest has
 * returned. The last few disturb a running test with audio blocks, a second preparation or the
 * destruction of the processor.
 */
#include "processor/IXENLimiterAudioProcessor.h"
#include "processor/selftest/LimiterSelfTest.h"
#include "support/Watchdog.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <thread>

namespace
{
constexpr double rate = 48000.0;
constexpr int block = 512;

// A steady 1 kHz sine: at 48 kHz the 144-sample RMS window holds exactly three periods, so its envelope is flat.
std::vector<float> steadySine (int n, float amplitude = 0.5f)
{
    std::vector<float> x ((size_t) n);
    for (int k = 0; k < n; ++k)
        x[(size_t) k] = amplitude * (float) std::sin (juce::MathConstants<double>::twoPi * 1000.0 * k / rate);
    return x;
}

// Polls every 2 ms against a steady clock, which a change of the system time can't move. The
// condition is asked once more after the loop, so one that comes true right at the deadline still
// counts; false means the 60 seconds ran out, and callers assert on it instead of hanging.
bool waitForSelfTest (const std::function<bool()>& condition)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds (60);
    while (! condition() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for (std::chrono::milliseconds (2));
    return condition();
}

bool waitUntilIdle (IXENLimiterAudioProcessor& processor)
{
    return waitForSelfTest ([&processor] { return ! processor.isSelfTestRunning(); });
}

// JUCE's prepareToPlay does not itself store the rate and block size that getSampleRate and
// getBlockSize report, so they are set first, as a host does.
std::unique_ptr<IXENLimiterAudioProcessor> preparedProcessor()
{
    auto processor = std::make_unique<IXENLimiterAudioProcessor>();
    processor->setRateAndBufferSizeDetails (rate, block);
    processor->prepareToPlay (rate, block);
    return processor;
}
} // namespace

//==============================================================================
TEST (LimiterSelfTestSignal, TwoSecondsWithTheSpikeInTheMiddleAndTheFrequencyClamped)
{
    int spike = 0;
    const auto signal = LimiterSelfTest::makeSignal (rate, 1000.0f, spike);
    EXPECT_EQ (signal.size(), 96000u);
    EXPECT_EQ (spike, 48000);
    EXPECT_EQ (signal[48000], 1.2f);

    // Sample 7 tells the clamped frequency from the one asked for: at 20 kHz it is 2.917 periods
    // in, giving 0.8 * -0.5 = -0.4, while an unclamped 30 kHz would be 4.375 periods in and give
    // about 0.57. Sample 0 would be zero at any frequency.
    for (const auto& [asked, used] : { std::pair { 5.0f, 20.0 }, std::pair { 30000.0f, 20000.0 } })
    {
        const auto clamped = LimiterSelfTest::makeSignal (rate, asked, spike);
        EXPECT_FLOAT_EQ (clamped[7], 0.8f * (float) std::sin (juce::MathConstants<double>::twoPi * used * 7 / rate)) << asked;
    }
}

struct RecoveryCase
{
    const char* name;
    int silentFrom, silentTo;   // the output after the spike is silent over [silentFrom, silentTo)
    // Expected sample indices. The lead-in is 0.18 / 0.82 of the length after the spike, which
    // puts the spike 18% into the window unless the 480-sample floor makes the lead-in longer.
    int windowStart, windowEnd;
};

class LimiterSelfTestRecovery : public ::testing::TestWithParam<RecoveryCase> {};

// At 48 kHz: W = 144, P = 2400, S = 240, H = 480, R = 14400, 0.2 s = 9600, 0.01 s = 480, 0.15 s = 7200.
TEST_P (LimiterSelfTestRecovery, FindsTheWindowAroundTheTransient)
{
    const auto& c = GetParam();
    auto left = steadySine (96000), right = steadySine (96000);
    // Both channels dip together. An empty range, as in the first case, leaves the sine whole.
    for (int i = c.silentFrom; i < c.silentTo; ++i)
        left[(size_t) i] = right[(size_t) i] = 0.0f;

    const auto result = LimiterSelfTest::analyse (left, right, rate, 48000);
    EXPECT_EQ (result.windowEnd, c.windowEnd);
    EXPECT_EQ (result.windowStart, c.windowStart);
    EXPECT_EQ (result.spikeIndex, 48000);
    EXPECT_EQ (result.durationSeconds, 2.0f);
}

// The third case worked through: the end is 48000 + 14400 = 62400, and the lead-in is rnd(14400 *
// 0.18 / 0.82) = 3161, so the window starts at 44839. In the first case the same formula gives
// rnd(719 * 0.18 / 0.82) = 158, below the floor of 480, hence the start at 47520.
INSTANTIATE_TEST_SUITE_P (Outputs, LimiterSelfTestRecovery, ::testing::Values (
    // Settled from the spike on: 240 samples within 0.1 dB end at 48239, plus 480; the lead-in is its floor.
    RecoveryCase { "no_dip", 0, 0, 47520, 48719 },
    // Never back: the 0.2 s fallback, and a lead-in of rnd(9600 * 0.18 / 0.82) = 2107.
    RecoveryCase { "never_recovers", 48000, 96000, 45893, 57600 },
    // Back only in the last 56 samples: settling began but never completed: the 0.3 s fallback.
    RecoveryCase { "recovers_too_late", 48000, 95800, 44839, 62400 }),
    [] (const auto& instance) { return std::string (instance.param.name); });

TEST (LimiterSelfTestAnalysis, PeaksTakeTheFirstIndexAndASilentChannelReportsNone)
{
    std::vector<float> left (1000, 0.1f), right (1000, 0.0f);
    // Samples 10 and 20 have the same magnitude with opposite signs, so the peak must be measured
    // on absolute values and a later equal sample must not replace the first.
    left[10] = -0.9f;
    left[20] = 0.9f;
    // Non-finite samples have to be zeroed before the peak search: an infinity left in place would
    // win over 0.9. The zeros must also show in the returned output.
    left[30] = std::numeric_limits<float>::quiet_NaN();
    left[40] = std::numeric_limits<float>::infinity();

    const auto result = LimiterSelfTest::analyse (left, right, rate, 500);
    EXPECT_EQ (result.peakLeft, 0.9f);
    EXPECT_EQ (result.peakIndexLeft, 10);
    EXPECT_EQ (result.peakRight, 0.0f);
    EXPECT_EQ (result.peakIndexRight, -1);
    EXPECT_EQ (result.outputLeft[30], 0.0f);
    EXPECT_EQ (result.outputLeft[40], 0.0f);
}

//==============================================================================
TEST (LimiterSelfTest, AtFortyEightKilohertzItReportsTheWholeTest)
{
    auto processor = preparedProcessor();
    ASSERT_TRUE (processor->startSelfTest (1000.0f));
    EXPECT_FALSE (processor->startSelfTest (500.0f)) << "a second start while a test runs does nothing";
    ASSERT_TRUE (waitUntilIdle (*processor));

    SelfTestResult result;
    ASSERT_TRUE (processor->takeSelfTestResult (result));
    EXPECT_EQ (result.sampleRate, rate);
    EXPECT_EQ (result.durationSeconds, 2.0f);
    EXPECT_EQ (result.spikeIndex, 48000);
    EXPECT_EQ (result.outputLeft.size(), 96000u);
    EXPECT_EQ (result.outputRight.size(), 96000u);
    EXPECT_GT (result.peakLeft, 0.1f);
    // The spike goes in at 1.2, so a peak below that shows the signal went through the limiter;
    // the lower bound of 0.1 rules out a silent output.
    EXPECT_LT (result.peakLeft, 1.2f) << "the limiter caught the spike";
    EXPECT_GE (result.windowEnd, result.spikeIndex);
    EXPECT_LE (result.windowStart, result.spikeIndex);
    EXPECT_FALSE (processor->takeSelfTestResult (result)) << "a result is taken once";
}

TEST (LimiterSelfTest, AnUnpreparedProcessorEndsTheTestWithoutAResult)
{
    IXENLimiterAudioProcessor processor;
    // Whether this start is accepted is left open. What counts is that the processor becomes idle
    // again and has no result to hand out.
    processor.startSelfTest (1000.0f);
    ASSERT_TRUE (waitUntilIdle (processor));
    SelfTestResult result;
    EXPECT_FALSE (processor.takeSelfTestResult (result));
}

TEST (LimiterSelfTest, ANewTestClearsTheResultOfThePreviousOne)
{
    auto processor = preparedProcessor();
    processor->startSelfTest (1000.0f);
    ASSERT_TRUE (waitUntilIdle (*processor));

    // The first result is deliberately left untaken, so that the start itself has to clear it.
    ASSERT_TRUE (processor->startSelfTest (2000.0f));
    SelfTestResult result;
    EXPECT_FALSE (processor->takeSelfTestResult (result)) << "the old result is never taken for the new one";
    ASSERT_TRUE (waitUntilIdle (*processor));
    EXPECT_TRUE (processor->takeSelfTestResult (result));
    EXPECT_EQ (processor->getSelfTestSequence(), 2u);
    EXPECT_EQ (result.sequence, 2u) << "a result names the test that measured it";

    ASSERT_TRUE (processor->startSelfTest (500.0f));
    EXPECT_FALSE (processor->startSelfTest (700.0f));
    EXPECT_EQ (processor->getSelfTestSequence(), 3u) << "a refused start numbers nothing";
    // Lets the third test finish, so that the processor is idle when it is destroyed.
    ASSERT_TRUE (waitUntilIdle (*processor));
}

TEST (LimiterSelfTest, TheHostHearsSilenceWhileTheTestRuns)
{
    auto processor = preparedProcessor();
    juce::MidiBuffer midi;
    juce::AudioBuffer<float> buffer (2, block);

    processor->startSelfTest (1000.0f);
    while (processor->isSelfTestRunning())
    {
        // The block is processed in place, so it is refilled on each pass; otherwise the zeros of
        // the previous pass could be mistaken for silence produced by this one.
        for (int c = 0; c < 2; ++c)
            juce::FloatVectorOperations::fill (buffer.getWritePointer (c), 0.5f, block);
        processor->processBlock (buffer, midi);
        if (processor->isSelfTestRunning())   // the test may have ended during the block
        {
            ASSERT_EQ (buffer.getMagnitude (0, block), 0.0f);
        }
    }
}

TEST (LimiterSelfTest, NoTestToneReachesTheOutputAfterTheTest)
{
    auto processor = preparedProcessor();
    processor->startSelfTest (1000.0f);
    ASSERT_TRUE (waitUntilIdle (*processor));

    // The chain's look-ahead held the end of the test tone when the test ended.
    juce::MidiBuffer midi;
    juce::AudioBuffer<float> buffer (2, block);
    // Eight blocks are 4096 samples, about 85 ms at 48 kHz. The input is cleared before each of
    // them, so any non-zero sample must come from audio still held inside the processor.
    for (int b = 0; b < 8; ++b)
    {
        buffer.clear();
        processor->processBlock (buffer, midi);
        EXPECT_EQ (buffer.getMagnitude (0, block), 0.0f) << "block " << b;
    }
}

TEST (LimiterSelfTest, APreparationDuringTheTestIsSafe)
{
    auto processor = preparedProcessor();
    ASSERT_TRUE (processor->startSelfTest (1000.0f));
    // Its rendered blocks pass the visualisation; nothing else is processed here.
    ASSERT_TRUE (waitForSelfTest ([&processor] { return processor->visualizationRings->visualizationFrameCounter.load() > 0; }))
        << "the test never began to render";
    // The wait above makes sure the new preparation lands in a test that is already rendering and
    // not ahead of it.
    processor->setRateAndBufferSizeDetails (44100.0, 256);
    processor->prepareToPlay (44100.0, 256);
    ASSERT_TRUE (waitUntilIdle (*processor));

    SelfTestResult result;
    // Both outcomes are allowed: the test may be abandoned or may deliver. A delivered result must
    // be consistent in itself, with 96000 samples at 48 kHz or 88200 at 44.1 kHz, and no mixture
    // of the two.
    if (processor->takeSelfTestResult (result))
    {
        EXPECT_EQ (result.outputLeft.size(), (size_t) std::round (2.0 * result.sampleRate)) << "a result describes one preparation";
    }
}

TEST (LimiterSelfTest, DestroyingTheProcessorWhileATestRunsIsClean)
{
    // The delays let the destructor meet the test at different points of its progress, from just
    // started onwards.
    for (int delayMs : { 0, 1, 20, 60 })
    {
        auto processor = preparedProcessor();
        processor->startSelfTest (1000.0f);
        std::this_thread::sleep_for (std::chrono::milliseconds (delayMs));
        const brisolan::test::Watchdog watchdog ("destroying the processor while its self-test runs", std::chrono::seconds (60));
        // Destroyed explicitly while the watchdog is alive. Locals go in reverse order, so at the
        // closing brace the watchdog would be gone before the processor's destructor ran.
        processor.reset();
    }
}
