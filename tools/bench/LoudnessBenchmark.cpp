// brisolan_bench: the loudness worker's cost. The gate and range statistics per 100 ms hop after a short
// and an eight-hour session (the cost per hop must not grow with the session), and the whole summary
// meter per second of audio at 44.1, 48 and 192 kHz.

#include "processor/loudness/IntegratedLoudness.h"
#include "processor/loudness/LoudnessRange.h"
#include "processor/loudness/LoudnessSummaryMeter.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>
#include <random>
#include <vector>

namespace
{
struct StatisticsSession
{
    std::mt19937 random { 3 };
    std::uniform_real_distribution<double> level { -45.0, -8.0 };
    IntegratedLoudness gate;
    LoudnessRange range;

    void addHop()
    {
        const auto l = random() % 3 == 0 ? -23.0 : level (random);
        gate.addBlock (std::pow (10.0, (l + 0.691) / 10.0), l);
        range.addShortTerm (l);
    }
};

void loudnessStatisticsPerHop (benchmark::State& state)
{
    StatisticsSession session;
    for (int64_t i = 0; i < state.range (0); ++i)
        session.addHop();

    for (auto _ : state)
        session.addHop();
    state.counters["ns_per_hop"] = benchmark::Counter ((double) state.iterations() * 1.0e-9,
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK (loudnessStatisticsPerHop)->Arg (600)->Arg (8 * 60 * 600)->Unit (benchmark::kMicrosecond);

std::vector<float> loudnessBenchTone (double rate, double seconds)
{
    std::vector<float> signal ((size_t) (rate * seconds));
    const auto amplitude = (float) std::pow (10.0, -12.0 / 20.0);
    for (size_t i = 0; i < signal.size(); ++i)
        signal[i] = amplitude * (float) std::sin (2.0 * std::numbers::pi * 1000.0 * (double) i / rate);
    return signal;
}

void loudnessSummaryPerSecondOfAudio (benchmark::State& state)
{
    const auto rate = (double) state.range (0);
    const auto signal = loudnessBenchTone (rate, 1.0);
    LoudnessSummaryMeter meter (rate);
    for (auto _ : state)
        meter.process (signal.data(), nullptr, (int) signal.size());
    state.counters["realtime_factor"] = benchmark::Counter ((double) state.iterations(),
                                                            benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK (loudnessSummaryPerSecondOfAudio)->Arg (44100)->Arg (48000)->Arg (192000)->Unit (benchmark::kMillisecond);
} // namespace
