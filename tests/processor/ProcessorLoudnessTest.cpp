#include "processor/IXENLimiterAudioProcessor.h"
#include "state/StateTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace
{
// Feeds `seconds` of a stereo 997 Hz sine at `dbfs` in 480-sample blocks.
void feedSine (IXENLimiterAudioProcessor& p, double rate, float dbfs, double seconds, double& phase)
{
    const int block = 480;
    const auto amplitude = std::pow (10.0f, dbfs / 20.0f);
    juce::AudioBuffer<float> buffer (2, block);
    juce::MidiBuffer midi;
    for (int done = 0; done < (int) (seconds * rate); done += block)
    {
        for (int i = 0; i < block; ++i)
        {
            const auto v = amplitude * (float) std::sin (phase);
            buffer.setSample (0, i, v);
            buffer.setSample (1, i, v);
            phase += juce::MathConstants<double>::twoPi * 997.0 / rate;
        }
        p.processBlock (buffer, midi);
    }
}

// Waits until at most queuedAtMost samples (both channels counted) wait for either full meter; by default
// until its worker has taken every whole batch, when each batch but the one it took last has been measured
// and published (a worker publishes a batch before it takes the next).
bool waitForMeters (const IXENLimiterAudioProcessor& p, int queuedAtMost = 2 * LoudnessMeterModule::batchFrames - 1)
{
    return brisolan::test::pumpUntil ([&p, queuedAtMost] { return p.getLoudnessQueuedSamples() <= queuedAtMost; });
}
} // namespace

TEST (ProcessorLoudness, FullMetersReadTheInputSineAndResetOnRequest)
{
    auto processor = std::make_unique<IXENLimiterAudioProcessor>();
    brisolan::test::setPlainValue (*processor, "loudnessMeterEnabled", 1.0f);
    processor->setRateAndBufferSizeDetails (48000.0, 480);
    processor->prepareToPlay (48000.0, 480);

    // The full meters compute on their own workers: feed as fast as they drain, for long enough to fill the
    // three-second short-term window.
    double phase = 0.0;
    const auto settled = [&processor]
    {
        return std::abs (processor->getLoudnessReading (LoudnessReadout::inputIntegrated) + 23.0f) < 0.1f
            && std::abs (processor->getLoudnessReading (LoudnessReadout::inputShortTerm) + 23.0f) < 0.1f;
    };
    for (int chunk = 0; chunk < 200 && ! (chunk > 40 && settled()); ++chunk)
    {
        feedSine (*processor, 48000.0, -23.0f, 0.1, phase);
        ASSERT_TRUE (waitForMeters (*processor)) << "the meters never took the chunk " << chunk;
    }

    EXPECT_NEAR (processor->getLoudnessReading (LoudnessReadout::inputIntegrated), -23.0f, 0.1f);
    EXPECT_NEAR (processor->getLoudnessReading (LoudnessReadout::inputShortTerm), -23.0f, 0.1f);
    EXPECT_LT (processor->getLoudnessReading (LoudnessReadout::outputTruePeakL), 0.0f);

    processor->resetAllLoudnessMeters();
    EXPECT_EQ (processor->getLoudnessReading (LoudnessReadout::inputIntegrated), -100.0f);
    EXPECT_EQ (processor->getLoudnessReading (LoudnessReadout::inputRange), 0.0f);

    processor->releaseResources();
}

// Switched on after the preparation, the full meters take their rings on their workers; the blocks played
// until then are no dropped blocks in the diagnostics, which count only a worker that fell behind.
TEST (ProcessorLoudness, FullMetersSwitchedOnAfterThePreparationCountNoDroppedBlocks)
{
    auto processor = std::make_unique<IXENLimiterAudioProcessor>();
    processor->setRateAndBufferSizeDetails (48000.0, 480);
    processor->prepareToPlay (48000.0, 480);
    brisolan::test::setPlainValue (*processor, "loudnessMeterEnabled", 1.0f);

    double phase = 0.0;
    const auto measuring = [&processor]
    {
        return processor->getLoudnessReading (LoudnessReadout::inputIntegrated) > -100.0f
            && processor->getLoudnessReading (LoudnessReadout::outputIntegrated) > -100.0f;
    };
    for (int chunk = 0; chunk < 200 && ! measuring(); ++chunk)
    {
        feedSine (*processor, 48000.0, -23.0f, 0.1, phase);
        ASSERT_TRUE (waitForMeters (*processor));
    }

    EXPECT_TRUE (measuring()) << "the full meters never measured";
    EXPECT_EQ (processor->getLoudnessDroppedBlocks(), 0u);
    processor->releaseResources();
}

namespace
{
struct RenderedLoudness
{
    float inputIntegrated, outputIntegrated, inputRange;
    uint64_t droppedBlocks;
};

// A stereo programme whose loudness steps, as the full meters must follow it whole.
std::vector<float> steppedProgramme()
{
    std::vector<float> signal;
    double phase = 0.0;
    for (const auto& [seconds, dbfs] : { std::pair { 4.0, -30.0f }, { 6.0, -18.0f }, { 3.0, -26.0f } })
    {
        const auto amplitude = std::pow (10.0f, dbfs / 20.0f);
        for (int i = 0; i < (int) (seconds * 48000.0); ++i, phase += juce::MathConstants<double>::twoPi * 997.0 / 48000.0)
            signal.push_back (amplitude * (float) std::sin (phase));
    }
    return signal;
}

// Renders the programme in host blocks of blockSize with the full meters on, giving their workers the time
// to keep up as a host does that plays in real time, and reads the published loudness.
RenderedLoudness renderLoudness (const std::vector<float>& programme, int blockSize)
{
    auto processor = std::make_unique<IXENLimiterAudioProcessor>();
    brisolan::test::setPlainValue (*processor, "loudnessMeterEnabled", 1.0f);
    processor->setRateAndBufferSizeDetails (48000.0, blockSize);
    processor->prepareToPlay (48000.0, blockSize);

    // Each meter's ring holds two blocks and a batch (at least 48,000 frames): with at most this much
    // queued, it has room for the next block.
    juce::MidiBuffer midi;
    const auto total = (int) programme.size();
    for (int start = 0; start < total; start += blockSize)
    {
        const auto n = std::min (blockSize, total - start);
        juce::AudioBuffer<float> block (2, n);
        block.copyFrom (0, 0, programme.data() + start, n);
        block.copyFrom (1, 0, programme.data() + start, n);
        processor->processBlock (block, midi);
        if (! waitForMeters (*processor, std::max (40000, 2 * blockSize + 1024)))
            ADD_FAILURE() << "the meters never made room for the next block";
    }

    // Two batches of silence past the programme's end. Once the workers have taken every whole batch, each
    // batch that holds programme has been measured; the one that may still be in flight is silence ending
    // before the next 100 ms step, so it cannot move the integrated loudness or the range. The programme
    // is whole 100 ms steps long.
    juce::AudioBuffer<float> silence (2, std::min (blockSize, LoudnessMeterModule::batchFrames));
    for (int frames = 0; frames < 2 * LoudnessMeterModule::batchFrames; frames += silence.getNumSamples())
    {
        silence.clear();
        processor->processBlock (silence, midi);
    }
    if (! waitForMeters (*processor))
        ADD_FAILURE() << "the meters never took the last batch";

    // A short silent block publishes what the workers measured last.
    juce::AudioBuffer<float> tail (2, 64);
    tail.clear();
    processor->processBlock (tail, midi);

    RenderedLoudness result { processor->getLoudnessReading (LoudnessReadout::inputIntegrated),
                              processor->getLoudnessReading (LoudnessReadout::outputIntegrated),
                              processor->getLoudnessReading (LoudnessReadout::inputRange),
                              processor->getLoudnessDroppedBlocks() };
    processor->releaseResources();
    return result;
}
} // namespace

TEST (ProcessorLoudness, RenderInLongHostBlocksReadsTheSameLoudnessAsInShortOnes)
{
    const auto programme = steppedProgramme();
    const auto shortBlocks = renderLoudness (programme, 512);
    const auto longBlocks = renderLoudness (programme, 65536);

    EXPECT_EQ (shortBlocks.droppedBlocks, 0u);
    EXPECT_EQ (longBlocks.droppedBlocks, 0u);
    EXPECT_NEAR (shortBlocks.inputIntegrated, -20.9f, 0.3f);
    EXPECT_NEAR (longBlocks.inputIntegrated, shortBlocks.inputIntegrated, 0.01f);
    EXPECT_NEAR (longBlocks.inputRange, shortBlocks.inputRange, 0.01f);
    EXPECT_NEAR (longBlocks.outputIntegrated, shortBlocks.outputIntegrated, 0.1f);
}

TEST (ProcessorLoudness, NonFiniteBurstLeavesTheIntegratedLoudnessAsWithoutIt)
{
    const auto clean = steppedProgramme();
    auto burst = clean;
    std::fill (burst.begin() + 5 * 48000, burst.begin() + 5 * 48000 + 400, std::numeric_limits<float>::quiet_NaN());

    const auto expected = renderLoudness (clean, 512);
    const auto withBurst = renderLoudness (burst, 512);
    EXPECT_NEAR (withBurst.inputIntegrated, expected.inputIntegrated, 0.1f);
    EXPECT_NEAR (withBurst.outputIntegrated, expected.outputIntegrated, 0.1f);
}

TEST (ProcessorLoudness, MomentaryReadingsWhileLevelingShowTheInputAndTheDrivenOutput)
{
    auto processor = std::make_unique<IXENLimiterAudioProcessor>();
    brisolan::test::setPlainValue (*processor, "inputLevelingEnabled", 1.0f);
    brisolan::test::setPlainValue (*processor, "adaptBaselineMs", 1.0e9f);   // the analysis adds no drive
    brisolan::test::setPlainValue (*processor, "drive", 10.0f);
    processor->setRateAndBufferSizeDetails (48000.0, 480);
    processor->prepareToPlay (48000.0, 480);

    // Far below the threshold, the output is the input 10 dB louder.
    double phase = 0.0;
    feedSine (*processor, 48000.0, -40.0f, 1.0, phase);

    EXPECT_NEAR (processor->getLoudnessReading (LoudnessReadout::inputMomentary), -40.0f, 0.1f);
    EXPECT_NEAR (processor->getLoudnessReading (LoudnessReadout::outputMomentary), -30.0f, 0.1f);
    EXPECT_EQ (processor->getLoudnessReading (LoudnessReadout::inputIntegrated), -100.0f);

    processor->releaseResources();
}
