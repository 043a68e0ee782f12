// brisolan_bench: the cost of the limiter chain. Whole processBlock per stage-1 family at 44.1, 48 and
// 96 kHz (512-sample stereo blocks, a loud music-like signal), single-band and with "tone" (stage 1 over
// four bands), and one limiter stage alone per family (the standard one also with programme-dependent
// times). The default chain (a new processor, nothing set) and the limiter chain alone (no visualisation
// rings, meters or block driver) separate the signal path's cost from what the processor adds around it.
// Both also run at 1, 16, 64 and 512-frame blocks (prepared for 512, as a host that splits its blocks at
// automation points): the fixed cost of a block is the intercept of ns_per_block over the block size.
// Counters: ns per sample per channel, the real-time factor (processing time / audio time) and, for the
// block-size runs, ns per block.

#include "processor/IXENLimiterAudioProcessor.h"
#include "processor/chain/EnhancedLimiterFamily.h"
#include "processor/chain/LimiterChain.h"
#include "processor/chain/IxenPassOneFamily.h"
#include "processor/chain/SimpleLimiterFamily.h"
#include "processor/chain/SimpleLimiterStage.h"
#include "processor/chain/StandardLimiterFamily.h"
#include "processor/parameters/MultibandParameterSnapshot.h"

#include <benchmark/benchmark.h>
#include <juce_events/juce_events.h>

#include <random>

namespace
{
constexpr int benchBlockSize = 512;
constexpr uint64_t unchangedRecord = 1;   // the version of a record that never changes during a run

// Noise bursts over a low sine, 6 dB over full scale: the limiter works all the time.
juce::AudioBuffer<float> makeProgramme (double rateHz, int numSamples)
{
    juce::AudioBuffer<float> buffer (2, numSamples);
    std::mt19937 random (42);
    std::uniform_real_distribution<float> noise (-1.0f, 1.0f);
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < numSamples; ++i)
        {
            const auto t = i / rateHz;
            const auto bed = 0.5f * (float) std::sin (juce::MathConstants<double>::twoPi * 55.0 * t + c);
            const auto burst = std::fmod (t, 0.25) < 0.1 ? 1.5f * noise (random) : 0.2f * noise (random);
            buffer.setSample (c, i, bed + burst);
        }
    return buffer;
}

void setCounters (benchmark::State& state, double rateHz, int samplesPerIteration)
{
    const auto samples = (double) state.iterations() * samplesPerIteration;
    state.counters["ns_per_sample_channel"] = benchmark::Counter (samples * 2.0, benchmark::Counter::kIsRate | benchmark::Counter::kInvert,
                                                                  benchmark::Counter::kIs1000);
    state.counters["realtime_factor"] = benchmark::Counter (samples / rateHz, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Times `process` over a looped programme in blocks of `framesPerBlock`, a 4096-frame stretch per
// iteration so that the untimed copy-in weighs nothing against blocks of a single frame.
template <typename Process>
void runProgrammeInBlocks (benchmark::State& state, double rateHz, int framesPerBlock, Process&& process)
{
    constexpr int stretch = 4096;
    const auto programme = makeProgramme (rateHz, (int) rateHz * 4);
    juce::AudioBuffer<float> work (2, stretch);
    const auto blocksPerStretch = stretch / framesPerBlock;
    int position = 0;

    for (auto _ : state)
    {
        state.PauseTiming();
        if (position + stretch > programme.getNumSamples())
            position = 0;
        for (int c = 0; c < 2; ++c)
            work.copyFrom (c, 0, programme, c, position, stretch);
        position += stretch;
        state.ResumeTiming();

        for (int b = 0; b < blocksPerStretch; ++b)
        {
            juce::AudioBuffer<float> block (work.getArrayOfWritePointers(), 2, b * framesPerBlock, framesPerBlock);
            process (block);
        }
        benchmark::DoNotOptimize (work.getReadPointer (0));
    }

    setCounters (state, rateHz, blocksPerStretch * framesPerBlock);
    state.counters["ns_per_block"] = benchmark::Counter ((double) state.iterations() * blocksPerStretch,
                                                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert,
                                                         benchmark::Counter::kIs1000);
}

template <typename Process>
void runProgramme (benchmark::State& state, double rateHz, Process&& process)
{
    runProgrammeInBlocks (state, rateHz, benchBlockSize, process);
}

void runProgramme (benchmark::State& state, IXENLimiterAudioProcessor& processor, double rateHz)
{
    juce::MidiBuffer midi;
    runProgramme (state, rateHz, [&] (juce::AudioBuffer<float>& block) { processor.processBlock (block, midi); });
}

void processBlockBenchmark (benchmark::State& state)
{
    const auto family = (int) state.range (0);
    const auto rateHz = (double) state.range (1);
    const auto stageTwo = state.range (2) != 0;
    const auto tone = state.range (3) != 0;

    auto processor = std::make_unique<IXENLimiterAudioProcessor>();
    auto& manager = processor->getUpdateManager();
    manager.updateParameter ("typeLimiter1Slot1", (float) family);
    if (stageTwo)
    {
        manager.updateParameter ("enabledSimpleLimiter2Slot1", 1.0f);
        manager.updateParameter ("safety_enabled", 1.0f);
    }
    manager.updateParameter ("tone", tone ? 1.0f : 0.0f);
    processor->setRateAndBufferSizeDetails (rateHz, benchBlockSize);
    processor->prepareToPlay (rateHz, benchBlockSize);

    runProgramme (state, *processor, rateHz);
}

// A new processor with every parameter at its default, 48 kHz.
void defaultChainBenchmark (benchmark::State& state)
{
    constexpr double rateHz = 48000.0;
    auto processor = std::make_unique<IXENLimiterAudioProcessor>();
    processor->setRateAndBufferSizeDetails (rateHz, benchBlockSize);
    processor->prepareToPlay (rateHz, benchBlockSize);

    runProgramme (state, *processor, rateHz);
}

// The default chain through the whole processor (processBlock) and through the limiter chain alone, at
// 48 kHz in blocks of range(0) frames.
void defaultProcessorInBlocksBenchmark (benchmark::State& state)
{
    constexpr double rateHz = 48000.0;
    auto processor = std::make_unique<IXENLimiterAudioProcessor>();
    processor->setRateAndBufferSizeDetails (rateHz, benchBlockSize);
    processor->prepareToPlay (rateHz, benchBlockSize);
    juce::MidiBuffer midi;

    runProgrammeInBlocks (state, rateHz, (int) state.range (0),
                          [&] (juce::AudioBuffer<float>& block) { processor->processBlock (block, midi); });
}

void defaultChainInBlocksBenchmark (benchmark::State& state)
{
    constexpr double rateHz = 48000.0;
    IXENLimiterAudioProcessor processor;
    MultibandParameterSnapshot record;
    processor.getUpdateManager().getLiveSnapshot().copyTo (record);

    auto chain = std::make_unique<LimiterChain>();
    chain->prepare (rateHz, benchBlockSize, 2, 2, record);
    chain->requestParameterRefresh();

    runProgrammeInBlocks (state, rateHz, (int) state.range (0),
                          [&] (juce::AudioBuffer<float>& block) { chain->process (block, record, 0.0f, unchangedRecord); });
}

// The whole processor at 48 kHz in blocks of range(1) frames, prepared for the larger of that and 512: with
// range(0) 0 the default chain, with 1 the full chain ("tone", stage 2, the hard safety and 6 dB of drive).
void processorInBlocksBenchmark (benchmark::State& state)
{
    constexpr double rateHz = 48000.0;
    const auto frames = (int) state.range (1);
    auto processor = std::make_unique<IXENLimiterAudioProcessor>();
    if (state.range (0) != 0)
    {
        auto& manager = processor->getUpdateManager();
        manager.updateParameter ("tone", 1.0f);
        manager.updateParameter ("enabledSimpleLimiter2Slot1", 1.0f);
        manager.updateParameter ("safety_enabled", 1.0f);
        manager.updateParameter ("drive", 6.0f);
    }
    processor->setRateAndBufferSizeDetails (rateHz, std::max (frames, benchBlockSize));
    processor->prepareToPlay (rateHz, std::max (frames, benchBlockSize));
    juce::MidiBuffer midi;

    runProgrammeInBlocks (state, rateHz, frames, [&] (juce::AudioBuffer<float>& block) { processor->processBlock (block, midi); });
}

// The limiter chain alone, as processBlockBenchmark sets it up, at 48 kHz.
void chainOnlyBenchmark (benchmark::State& state)
{
    constexpr double rateHz = 48000.0;
    const auto family = (int) state.range (0);
    const auto stageTwo = state.range (1) != 0;
    const auto tone = state.range (2) != 0;

    IXENLimiterAudioProcessor processor;
    auto& manager = processor.getUpdateManager();
    manager.updateParameter ("typeLimiter1Slot1", (float) family);
    manager.updateParameter ("enabledSimpleLimiter2Slot1", stageTwo ? 1.0f : 0.0f);
    manager.updateParameter ("safety_enabled", stageTwo ? 1.0f : 0.0f);
    manager.updateParameter ("tone", tone ? 1.0f : 0.0f);
    MultibandParameterSnapshot record;
    manager.getLiveSnapshot().copyTo (record);

    auto chain = std::make_unique<LimiterChain>();
    chain->prepare (rateHz, benchBlockSize, 2, 2, record);
    chain->requestParameterRefresh();

    runProgramme (state, rateHz, [&] (juce::AudioBuffer<float>& block) { chain->process (block, record, 0.0f, unchangedRecord); });
}

// Times a stage over a looped programme, a block of frames per iteration, as the chain runs stage 1.
void timeStageInBlocks (benchmark::State& state, LimiterStage& stage, double rateHz)
{
    constexpr int framesPerBlock = 512, programmeLength = 1 << 16;
    const auto programme = makeProgramme (rateHz, programmeLength);
    std::vector<float> gains ((size_t) framesPerBlock * 2);
    int start = 0;

    for (auto _ : state)
    {
        stage.processBlock (programme.getReadPointer (0, start), programme.getReadPointer (1, start), framesPerBlock, gains.data(),
                            gains.data() + framesPerBlock);
        benchmark::DoNotOptimize (gains.data());
        benchmark::ClobberMemory();
        start = (start + framesPerBlock) % programmeLength;
    }

    setCounters (state, rateHz, framesPerBlock);
}

// One stage alone, a block of frames at a time with the block's settings, as the chain runs stage 1.
void stageBenchmark (benchmark::State& state)
{
    const auto family = (int) state.range (0);
    constexpr double rateHz = 48000.0;
    IxenSlidingMaxBank bank;
    IxenPassOneFamily ixen { bank, DetectionMode::live };
    StandardLimiterFamily standard { bank, DetectionMode::live };
    EnhancedLimiterFamily enhanced { bank, DetectionMode::live };
    SimpleLimiterState simpleState;
    SimpleLimiterStage simple { simpleState };

    ixen.reserve();
    standard.reserve();
    enhanced.reserve (1472);
    // Detectors prepared as the chain prepares them: each ring keeps its handle into the bank.
    for (auto* ring : { &ixen.ring, &standard.ring, &enhanced.ring })
    {
        ring->setLength (1472);
        ring->prewarmDetectors (bank, LookaheadRing::capacity);
    }
    enhanced.hold.prewarmDetectors (bank, 1472);
    ixen.setSampleRate (rateHz);
    standard.setSampleRate (rateHz);
    standard.designSmoothing (0.1f);
    enhanced.setSampleRate (rateHz);
    simple.prepare (rateHz, 0, 0);

    ixen.setBlockSettings ({ 1.0f, 0.0f, 0.02f, 20.0f, 33 });
    standard.setBlockSettings ({ 1.0f, 0.0f, 0.999f, 0.16f, 9.0f, 58 });
    enhanced.setBlockSettings ({ 1.0f, 0.0f, 1.0f, 0.45f, 0.3f, 18.0f, 30, false, 40, 14, 30 });
    simple.setBlockSettings ({ 1.0f, 0.0f, 0.00002f, 0.04f, 0.0f });

    LimiterStage* const stages[] = { &ixen, &simple, &standard, &enhanced };
    auto& stage = *stages[std::clamp (family, 0, 3)];

    timeStageInBlocks (state, stage, rateHz);
}

// The standard stage alone with programme-dependent attack and release times, as stageBenchmark runs it.
void standardAutoTimesStageBenchmark (benchmark::State& state)
{
    constexpr double rateHz = 48000.0;
    IxenSlidingMaxBank bank;
    StandardLimiterFamily standard { bank, DetectionMode::live };
    standard.reserve();
    standard.ring.setLength (1472);
    standard.ring.prewarmDetectors (bank, LookaheadRing::capacity);
    standard.setSampleRate (rateHz);
    standard.designSmoothing (0.1f);

    StandardLimiterFamily::Settings settings { 1.0f, 0.0f, 0.999f, 0.16f, 9.0f, 58 };
    settings.autoAttack = settings.autoRelease = true;
    standard.setBlockSettings (settings);
    timeStageInBlocks (state, standard, rateHz);
}

void familyNames (benchmark::internal::Benchmark* benchmark)
{
    benchmark->ArgNames ({ "family", "rate", "stage2_and_safety", "tone" });
    for (auto tone : { 0, 1 })
    {
        for (auto family : { 0, 1, 2, 3 })
            for (auto sampleRate : { 44100, 48000, 96000 })
                benchmark->Args ({ family, sampleRate, 0, tone });
        for (auto family : { 0, 1, 2, 3 })
            benchmark->Args ({ family, 48000, 1, tone });
    }
}
} // namespace

BENCHMARK (processBlockBenchmark)->Apply (familyNames)->Unit (benchmark::kMicrosecond);
BENCHMARK (stageBenchmark)->ArgName ("family")->DenseRange (0, 3)->Unit (benchmark::kNanosecond);
BENCHMARK (standardAutoTimesStageBenchmark)->Unit (benchmark::kNanosecond);
BENCHMARK (defaultChainBenchmark)->Unit (benchmark::kMicrosecond);
BENCHMARK (defaultProcessorInBlocksBenchmark)->ArgName ("frames")->Arg (1)->Arg (16)->Arg (64)->Arg (512)->Unit (benchmark::kNanosecond);
BENCHMARK (processorInBlocksBenchmark)
    ->ArgNames ({ "full_chain", "frames" })
    ->ArgsProduct ({ { 0, 1 }, { 16, 32, 64, 512, 4096 } })
    ->Unit (benchmark::kNanosecond);
BENCHMARK (defaultChainInBlocksBenchmark)->ArgName ("frames")->Arg (1)->Arg (16)->Arg (64)->Arg (512)->Unit (benchmark::kNanosecond);
BENCHMARK (chainOnlyBenchmark)
    ->ArgNames ({ "family", "stage2_and_safety", "tone" })
    ->ArgsProduct ({ { 0, 1, 2, 3 }, { 0, 1 }, { 0, 1 } })
    ->Unit (benchmark::kMicrosecond);

int main (int argc, char** argv)
{
    const juce::ScopedJuceInitialiser_GUI juceInitialiser;
    benchmark::Initialize (&argc, argv);
    if (benchmark::ReportUnrecognizedArguments (argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
