#include "StandaloneFixture.h"

#include "presets/library/FactoryReset.h"
#include "processor/IXENLimiterAudioProcessor.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <functional>
#include <thread>

namespace
{
// The product's processor, noting each block that ran while another thread held its callback lock: the
// lock its preparations on the message thread take to keep blocks out of the chain.
class WatchedProcessor final : public IXENLimiterAudioProcessor
{
public:
    using IXENLimiterAudioProcessor::processBlock;

    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override
    {
        auto& lock = getCallbackLock();

        if (lock.tryEnter())
            lock.exit();
        else
            blocksBesideAPreparation.fetch_add (1);

        IXENLimiterAudioProcessor::processBlock (buffer, midi);

        if (isFullPreparationPending())
            blocksWithAPreparationPending.fetch_add (1);

        blocks.fetch_add (1);
    }

    std::atomic<int> blocks { 0 };
    std::atomic<int> blocksBesideAPreparation { 0 };
    std::atomic<int> blocksWithAPreparationPending { 0 };
};

// Runs the fake device's blocks on a thread of its own at the pace of the real device.
class DeviceThread
{
public:
    DeviceThread (FakeAudioDevice& deviceToRun, int framesPerBlock, double framesPerSecond)
        : device (deviceToRun), input (2, framesPerBlock), output (2, framesPerBlock),
          period (std::chrono::duration<double> (framesPerBlock / framesPerSecond))
    {
        for (int i = 0; i < framesPerBlock; ++i)
            for (int ch = 0; ch < 2; ++ch)
                input.setSample (ch, i, 0.9f * (float) std::sin (0.05 * i + ch));

        thread = std::thread ([this] { run(); });
    }

    ~DeviceThread()
    {
        running.store (false);
        thread.join();
    }

    std::atomic<int> unusableOutputBlocks { 0 };

private:
    void run()
    {
        auto next = std::chrono::steady_clock::now();

        while (running.load())
        {
            device.runBlock (input, output);

            for (int ch = 0; ch < output.getNumChannels(); ++ch)
            {
                const auto range = output.findMinMax (ch, 0, output.getNumSamples());

                if (! std::isfinite (range.getStart()) || ! std::isfinite (range.getEnd()) || range.getLength() > 4.0f)
                {
                    unusableOutputBlocks.fetch_add (1);
                    break;
                }
            }

            next += std::chrono::duration_cast<std::chrono::steady_clock::duration> (period);
            std::this_thread::sleep_until (next);
        }
    }

    FakeAudioDevice& device;
    juce::AudioBuffer<float> input, output;
    const std::chrono::duration<double> period;
    std::atomic<bool> running { true };
    std::thread thread;
};

void setPlain (IXENLimiterAudioProcessor& processor, const juce::String& id, float plainValue)
{
    auto* parameter = processor.getParameterTree().getParameter (id);
    ASSERT_NE (parameter, nullptr) << id;
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (plainValue));
}

void factoryReset (IXENLimiterAudioProcessor& processor)
{
    FactoryReset::Hooks hooks;
    hooks.updateParameter = [&processor] (const juce::String& id, float plainValue) { processor.getUpdateManager().updateParameter (id, plainValue); };
    hooks.requestFullReset = [&processor] { processor.requestReset (resetFull, false); };
    FactoryReset::perform (processor.getParameterTree(), hooks);
}

struct FullReset
{
    const char* name;
    std::function<void (IXENLimiterAudioProcessor&, int round)> start;
};

// The ways a user reaches a full preparation: the preset browser's factory reset, a type or tone change at
// reset level "Full", the settings drawer's force reset.
const FullReset fullResets[] = {
    { "factory reset", [] (IXENLimiterAudioProcessor& p, int) { factoryReset (p); } },
    { "type change", [] (IXENLimiterAudioProcessor& p, int round) { setPlain (p, "reset_level", 3.0f); setPlain (p, "typeLimiter1Slot1", (float) (round % 3)); } },
    { "tone change", [] (IXENLimiterAudioProcessor& p, int round) { setPlain (p, "reset_level", 3.0f); setPlain (p, "tone", (float) (round % 2)); } },
    { "force reset", [] (IXENLimiterAudioProcessor& p, int) { setPlain (p, "reset_level", 3.0f); setPlain (p, "force_reset", 0.0f); setPlain (p, "force_reset", 1.0f); } },
};
} // namespace

using CustomStandalonePluginHolderResetTest = StandaloneFixture;

// Meant for the sanitizer trees as much as for its own checks: a race between a block and a preparation
// shows there even when the counts below happen to miss it.
TEST_F (CustomStandalonePluginHolderResetTest, FullResetsOnTheMessageThreadNeverMeetABlockInTheChain)
{
    constexpr auto deviceBlockSize = 64;
    constexpr auto deviceRate = 48000.0;
    constexpr auto rounds = 8;

    auto holderOptions = options();
    holderOptions.createProcessor = [] { return std::make_unique<WatchedProcessor>(); };
    CustomStandalonePluginHolder holder (holderOptions);
    brisolan::test::pumpMessages();

    auto& processor = dynamic_cast<WatchedProcessor&> (*holder.getProcessor());
    auto* device = deviceOf (holder);
    ASSERT_NE (device, nullptr);
    device->announceStart (deviceRate, deviceBlockSize);

    {
        DeviceThread deviceThread (*device, deviceBlockSize, deviceRate);

        for (int round = 0; round < rounds; ++round)
        {
            for (const auto& reset : fullResets)
            {
                const auto blocksBefore = processor.blocks.load();
                reset.start (processor, round);

                // The next block takes the request; the message thread's deferred work then prepares.
                ASSERT_TRUE (brisolan::test::pumpUntil ([&] { return processor.blocks.load() > blocksBefore + 2
                                                                     && ! processor.isFullPreparationPending(); }, 20000))
                    << reset.name << " in round " << round;
            }
        }

        EXPECT_EQ (deviceThread.unusableOutputBlocks.load(), 0);
    }

    EXPECT_EQ (processor.blocksBesideAPreparation.load(), 0);
    EXPECT_GT (processor.blocksWithAPreparationPending.load(), 0) << "no reset reached the message thread's preparation";
}
