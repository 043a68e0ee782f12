// brisolan_bench: what the adaptive leveling's shadow processors add to processBlock. The same programme
// with zero, one, two and three shadows running (512-sample stereo blocks at 48 kHz). The analysis is held
// in its baseline for the whole run, so the number of running shadows stays as set up.

#include "processor/IXENLimiterAudioProcessor.h"

#include <benchmark/benchmark.h>

#include <limits>
#include <random>

namespace
{
constexpr int blockSize = 512;
constexpr double rate = 48000.0;

void fillBlock (juce::AudioBuffer<float>& block, std::mt19937& random, long position)
{
    std::uniform_real_distribution<float> noise (-0.3f, 0.3f);
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < blockSize; ++i)
            block.setSample (c, i, 0.4f * (float) std::sin (0.03 * (double) (position + i) + c) + noise (random));
}

void shadowsBenchmark (benchmark::State& state)
{
    const auto shadows = (int) state.range (0);
    auto processor = std::make_unique<IXENLimiterAudioProcessor>();
    auto& manager = processor->getUpdateManager();
    manager.updateParameter ("inputLevelingEnabled", shadows > 0 ? 1.0f : 0.0f);
    manager.updateParameter ("adaptShadowAnalysisMode", shadows > 1 ? 1.0f : 0.0f);
    manager.updateParameter ("adaptBaselineMs", 1.0e9f);
    processor->setRateAndBufferSizeDetails (rate, blockSize);
    processor->prepareToPlay (rate, blockSize);

    juce::AudioBuffer<float> block (2, blockSize);
    juce::MidiBuffer midi;
    std::mt19937 random (3);
    long position = 0;

    // Lane B warms up 0.25 s after the session start and lane C 1.25 s after it.
    const auto settleSeconds = shadows == 2 ? 0.5 : shadows == 3 ? 1.5 : 0.1;
    for (int b = 0; b < (int) (settleSeconds * rate / blockSize); ++b, position += blockSize)
    {
        fillBlock (block, random, position);
        processor->processBlock (block, midi);
    }

    // Lane C's warm-up would otherwise join the two-shadow run after 1.25 s.
    if (shadows == 2)
        processor->getAdaptiveLeveling().laneCWarmupCountdown.store (std::numeric_limits<int>::max());

    const int expectedMask = (1 << shadows) - 1;
    if (processor->getAdaptiveLeveling().getLanesRun() != expectedMask)
    {
        state.SkipWithError ("the lanes running are not the ones asked for");
        return;
    }

    for (auto _ : state)
    {
        state.PauseTiming();
        fillBlock (block, random, position);
        position += blockSize;
        state.ResumeTiming();

        processor->processBlock (block, midi);
        benchmark::DoNotOptimize (block.getReadPointer (0));
    }

    const auto samples = (double) state.iterations() * blockSize;
    state.counters["ns_per_sample_channel"] = benchmark::Counter (samples * 2.0, benchmark::Counter::kIsRate | benchmark::Counter::kInvert,
                                                                  benchmark::Counter::kIs1000);
    state.counters["realtime_factor"] = benchmark::Counter (samples / rate, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
} // namespace

BENCHMARK (shadowsBenchmark)->ArgName ("shadows")->DenseRange (0, 3)->Unit (benchmark::kMicrosecond);
