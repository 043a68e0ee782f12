#include "LoudnessTestSignals.h"

#include "processor/loudness/IntegratedLoudness.h"
#include "processor/loudness/LoudnessRange.h"
#include "processor/loudness/LoudnessSummaryMeter.h"

#include <gtest/gtest.h>

#include <chrono>
#include <random>

namespace
{
using Clock = std::chrono::steady_clock;

// Seconds of computation per hop of the gate and range statistics after a session of the given length.
double statisticsCostPerHop (int hopsBefore)
{
    std::mt19937 random (3);
    std::uniform_real_distribution<double> level (-45.0, -8.0);
    IntegratedLoudness gate;
    LoudnessRange range;
    const auto addHop = [&]
    {
        const auto l = random() % 3 == 0 ? -23.0 : level (random);
        gate.addBlock (std::pow (10.0, (l + 0.691) / 10.0), l);
        range.addShortTerm (l);
    };
    for (int i = 0; i < hopsBefore; ++i)
        addHop();

    auto best = 1.0e9;
    for (int repeat = 0; repeat < 5; ++repeat)
    {
        constexpr int hops = 500;
        const auto start = Clock::now();
        for (int i = 0; i < hops; ++i)
            addHop();
        best = std::min (best, std::chrono::duration<double> (Clock::now() - start).count() / hops);
    }
    return best;
}
} // namespace

// A long session must cost about what a short one costs per 100 ms hop.
TEST (LoudnessCost, StatisticsCostPerHopDoesNotGrowWithTheSession)
{
    constexpr int hopsPerMinute = 600;
    const auto oneMinute = statisticsCostPerHop (hopsPerMinute);
    const auto eightHours = statisticsCostPerHop (8 * 60 * hopsPerMinute);
    ::testing::Test::RecordProperty ("ns_per_hop_after_1_minute", (int) (oneMinute * 1e9));
    ::testing::Test::RecordProperty ("ns_per_hop_after_8_hours", (int) (eightHours * 1e9));
    EXPECT_LT (eightHours, 4.0 * oneMinute + 5.0e-6);
}

// The worker's computation per second of audio, far below a second at the rates that matter.
TEST (LoudnessCost, FullMeterComputationKeepsAheadOfRealTime)
{
    for (auto rate : { 44100.0, 48000.0, 192000.0 })
    {
        const auto signal = loudness_test::tone (rate, { { 5.0, -12.0 } });
        LoudnessSummaryMeter meter (rate);
        const auto start = Clock::now();
        meter.process (signal.data(), nullptr, (int) signal.size());
        const auto perSecond = std::chrono::duration<double> (Clock::now() - start).count() / 5.0;
        ::testing::Test::RecordProperty ("us_per_second_of_audio_at_" + std::to_string ((int) rate),
                                         (int) (perSecond * 1e6));
        EXPECT_LT (perSecond, 0.5) << rate;
    }
}
