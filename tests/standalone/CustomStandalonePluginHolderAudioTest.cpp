/*
 * Drives the standalone holder's audio path through a fake device and compares what the processor
 * received and what the device got back with values worked out from a formula. A test builds a
 * holder, announces a device start so the processor is prepared for 64-sample blocks, then runs
 * blocks by hand; the fixture's journal records the processor's side. Mute changes travel over the
 * message thread, so messages must be pumped before a block can show them. Two tables supply the
 * cases, one of device shapes and one of blocks that must be skipped.
 */
#include "StandaloneFixture.h"

#include <optional>
#include <thread>

namespace
{
constexpr int blockSize = 64;

// Samples rise on even channels and fall on odd ones, with an offset of 0.2 per channel, so whole
// blocks tell the channels apart: index 0 gives 0.01 on channel 0, 0.19 on channel 1 and 0.41 on
// channel 2.
float inputSample (int channel, int index) { return 0.01f * (float) (index + 1) * (channel % 2 == 0 ? 1.0f : -1.0f) + 0.2f * (float) channel; }

juce::AudioBuffer<float> makeInput (int channels)
{
    juce::AudioBuffer<float> input (channels, blockSize);

    for (int ch = 0; ch < channels; ++ch)
        for (int i = 0; i < blockSize; ++i)
            input.setSample (ch, i, inputSample (ch, i));

    return input;
}

// The 9.0 filling stands for stale memory: an output channel nobody writes keeps it and fails the
// silence check.
juce::AudioBuffer<float> makeDirtyOutput (int channels)
{
    juce::AudioBuffer<float> output (channels, blockSize);

    for (int ch = 0; ch < channels; ++ch)
        juce::FloatVectorOperations::fill (output.getWritePointer (ch), 9.0f, blockSize);

    return output;
}

// A default range runs from 0 to 0, so the lowest and the highest sample must both be exactly
// zero.
bool isSilent (const juce::AudioBuffer<float>& buffer, int channel)
{
    return buffer.findMinMax (channel, 0, buffer.getNumSamples()) == juce::Range<float>();
}
} // namespace

struct DeviceShape
{
    const char* name;
    int inputs, outputs;
    bool muted;
    std::vector<int> sourceOfProcessorChannel; // device input feeding processor channel 0 and 1; -1: silence
};

class CustomStandalonePluginHolderAudio : public StandaloneFixture, public ::testing::WithParamInterface<DeviceShape>
{
protected:
    void SetUp() override
    {
        StandaloneFixture::SetUp();
        // The holder is built later, in the test body, so it already finds this one device with
        // the row's channel counts.
        devices = { { "Shaped", GetParam().inputs, GetParam().outputs } };
    }
};

TEST_P (CustomStandalonePluginHolderAudio, BlocksReachTheProcessorAndItsOutputReachesTheDevice)
{
    const auto& c = GetParam();
    auto holder = makeHolder();
    holder->getShouldMuteInput() = c.muted;
    // The mute reaches the audio path only when its change message is delivered; without this the
    // open rows would still get silence.
    brisolan::test::pumpMessages();

    auto* device = deviceOf (*holder);
    ASSERT_NE (device, nullptr);
    device->announceStart (44100.0, blockSize);

    const auto input = makeInput (c.inputs);
    auto output = makeDirtyOutput (c.outputs);
    device->runBlock (input, output);

    ASSERT_EQ (journal->blocks, 1);
    const auto& seen = journal->lastInput;
    ASSERT_EQ (seen.getNumChannels(), 2);

    for (int ch = 0; ch < 2; ++ch)
    {
        // With one input both entries are 0, so processor channel 1 must also carry inputSample
        // (0, i).
        const auto source = c.sourceOfProcessorChannel[(size_t) ch];

        for (int i = 0; i < blockSize; ++i)
            ASSERT_FLOAT_EQ (seen.getSample (ch, i), source < 0 ? 0.0f : inputSample (source, i)) << "processor channel " << ch;
    }

    for (int ch = 0; ch < c.outputs; ++ch)
    {
        if (ch >= 2)
        {
            EXPECT_TRUE (isSilent (output, ch)) << "device output " << ch;
            continue;
        }

        // The expectation starts from what the processor saw, so the muted rows check its output
        // path as well.
        for (int i = 0; i < blockSize; ++i)
            ASSERT_FLOAT_EQ (output.getSample (ch, i), FakeProcessor::processed (seen.getSample (ch, i), ch)) << "device output " << ch;
    }
}

INSTANTIATE_TEST_SUITE_P (Devices, CustomStandalonePluginHolderAudio, ::testing::Values (
    DeviceShape { "stereo_muted", 2, 2, true, { -1, -1 } },
    DeviceShape { "stereo_open", 2, 2, false, { 0, 1 } },
    DeviceShape { "mono_input_feeds_both_sides", 1, 2, false, { 0, 0 } },
    DeviceShape { "mono_input_muted", 1, 2, true, { -1, -1 } },
    DeviceShape { "extra_inputs_ignored", 4, 2, false, { 0, 1 } },
    DeviceShape { "one_output_gets_channel_zero", 2, 1, false, { 0, 1 } },
    DeviceShape { "extra_outputs_stay_silent", 2, 4, false, { 0, 1 } }),
    [] (const auto& testInfo) { return std::string (testInfo.param.name); });

using CustomStandalonePluginHolderAudioTest = StandaloneFixture;

// The processor prepares again on the message thread (after a full reset, for one) under its own
// callback lock; only that lock keeps a device block out of the chain meanwhile.
TEST_F (CustomStandalonePluginHolderAudioTest, TheBlockRunsUnderTheProcessorsCallbackLock)
{
    auto holder = makeHolder();
    auto* device = deviceOf (*holder);
    device->announceStart (44100.0, blockSize);

    std::optional<bool> freeForAnotherThread;
    journal->onBlock = [&] (juce::AudioProcessor& processor)
    {
        // The lock is re-entrant: tried on the thread that runs the block it would succeed even
        // while held, so another thread has to try.
        std::thread other ([&]
        {
            auto& lock = processor.getCallbackLock();
            freeForAnotherThread = lock.tryEnter();

            if (*freeForAnotherThread)
                lock.exit();
        });
        // Joining inside the callback keeps the attempt within the block and makes the result
        // ready to read afterwards.
        other.join();
    };

    const auto input = makeInput (2);
    auto output = makeDirtyOutput (2);
    device->runBlock (input, output);

    ASSERT_TRUE (freeForAnotherThread.has_value()) << "the block did not reach the processor";
    EXPECT_FALSE (*freeForAnotherThread);
}

TEST_F (CustomStandalonePluginHolderAudioTest, MuteChangeTakesEffectOnceDelivered)
{
    auto holder = makeHolder();
    auto* device = deviceOf (*holder);
    device->announceStart (44100.0, blockSize);
    const auto input = makeInput (2);
    auto output = makeDirtyOutput (2);

    holder->getShouldMuteInput() = false;
    device->runBlock (input, output);
    EXPECT_TRUE (isSilent (journal->lastInput, 0)) << "the change has not been delivered yet";

    brisolan::test::pumpMessages();
    device->runBlock (input, output);
    EXPECT_FLOAT_EQ (journal->lastInput.getSample (0, 3), inputSample (0, 3));

    holder->getShouldMuteInput() = true;
    brisolan::test::pumpMessages();
    device->runBlock (input, output);
    EXPECT_TRUE (isSilent (journal->lastInput, 0));
}

struct SkippedBlock
{
    const char* name;
    int samples, outputs;
    bool prepared;
    bool suspended = false;
};

class CustomStandalonePluginHolderSkippedBlock : public StandaloneFixture, public ::testing::WithParamInterface<SkippedBlock>
{
};

TEST_P (CustomStandalonePluginHolderSkippedBlock, ClearsTheOutputsAndLeavesTheProcessorAlone)
{
    const auto& c = GetParam();
    auto holder = makeHolder();
    auto* device = deviceOf (*holder);

    // makeHolder leaves the processor prepared, so this row has to undo that.
    if (! c.prepared)
        holder->releaseProcessor();

    holder->getProcessor()->suspendProcessing (c.suspended);

    juce::AudioBuffer<float> input (2, juce::jmax (1, c.samples));
    input.clear();
    auto output = makeDirtyOutput (c.outputs);
    // Shrinks to the row's sample count while keeping the 9.0 filling, so clearing is still
    // visible.
    output.setSize (c.outputs, c.samples, true, false, true);
    device->runBlock (input, output);

    EXPECT_EQ (journal->blocks, 0);

    for (int ch = 0; ch < c.outputs; ++ch)
        EXPECT_TRUE (c.samples == 0 || isSilent (output, ch));
}

INSTANTIATE_TEST_SUITE_P (Blocks, CustomStandalonePluginHolderSkippedBlock, ::testing::Values (
    SkippedBlock { "processor_not_prepared", 64, 2, false },
    SkippedBlock { "no_samples", 0, 2, true },
    SkippedBlock { "no_outputs", 64, 0, true },
    SkippedBlock { "processor_suspended", 64, 2, true, true }),
    [] (const auto& testInfo) { return std::string (testInfo.param.name); });
