#include "processor/IXENLimiterAudioProcessor.h"
#include "state/StateTestSupport.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <thread>

namespace
{
// A host's audio thread, taking the callback lock around each block as the plug-in wrappers do, and a host
// that handles a new latency as some do: it waits for the next block (its deactivation and activation). The
// wait is bounded only so that a host the instance would deadlock reports it.
class BlockWaitingHost final : public juce::AudioProcessorListener
{
public:
    explicit BlockWaitingHost (IXENLimiterAudioProcessor& p) : processor (p)
    {
        processor.addListener (this);
        audio = std::thread ([this] { runBlocks(); });
    }

    ~BlockWaitingHost() override
    {
        stopping.store (true);
        audio.join();
        processor.removeListener (this);
    }

    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails& details) override
    {
        if (! details.latencyChanged)
            return;

        ++latencyReports;
        if (! juce::MessageManager::existsAndIsCurrentThread())
            ++reportsOffTheMessageThread;

        std::unique_lock lock (mutex);
        const auto blocksBefore = blocks;
        if (! blockCame.wait_for (lock, std::chrono::seconds (30), [&] { return blocks > blocksBefore; }))
            ++restartsWithoutANextBlock;
    }

    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}

    int latencyReports = 0, reportsOffTheMessageThread = 0, restartsWithoutANextBlock = 0;

private:
    void runBlocks()
    {
        juce::AudioBuffer<float> buffer (2, 256);
        juce::MidiBuffer midi;
        while (! stopping.load())
        {
            buffer.clear();
            {
                const juce::ScopedLock lock (processor.getCallbackLock());
                processor.processBlock (buffer, midi);
            }
            {
                const std::scoped_lock counting (mutex);
                ++blocks;
            }
            blockCame.notify_all();
            std::this_thread::yield();
        }
    }

    IXENLimiterAudioProcessor& processor;
    std::thread audio;
    std::atomic<bool> stopping { false };
    std::mutex mutex;
    std::condition_variable blockCame;
    long blocks = 0;
};
} // namespace

// A reset that leaves a full preparation to the message thread ends in a new latency: it is reported outside
// the callback lock, so the host's audio thread runs the block the host waits for.
TEST (ProcessorLatencyReport, AHostThatWaitsForTheNextBlockWhenToldOfANewLatencyGetsIt)
{
    IXENLimiterAudioProcessor processor;
    processor.setRateAndBufferSizeDetails (48000.0, 256);
    processor.prepareToPlay (48000.0, 256);
    BlockWaitingHost host (processor);

    for (int type = 1; type < 6 && host.latencyReports == 0; ++type)
    {
        brisolan::test::setPlainValue (processor, "reset_level", 3.0f);
        brisolan::test::setPlainValue (processor, "typeLimiter1Slot1", (float) type);
        ASSERT_TRUE (brisolan::test::pumpUntil ([&] { return processor.isFullPreparationPending(); })) << type;
        processor.runPendingChainWork();
    }

    EXPECT_GT (host.latencyReports, 0) << "no type changed the latency";
    EXPECT_EQ (host.restartsWithoutANextBlock, 0) << "the audio thread waited on the callback lock the report held";
    EXPECT_EQ (host.reportsOffTheMessageThread, 0);
}

// A host that prepares the instance on a thread of its own is told of the new latency on the message thread.
TEST (ProcessorLatencyReport, APreparationOffTheMessageThreadIsReportedOnIt)
{
    IXENLimiterAudioProcessor processor;
    processor.setRateAndBufferSizeDetails (44100.0, 256);
    processor.prepareToPlay (44100.0, 256);
    const auto before = processor.getLatencySamples();
    int reportsOnThePreparingThread = 0;
    {
        struct Counting final : juce::AudioProcessorListener
        {
            void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails& d) override { count += d.latencyChanged ? 1 : 0; }
            void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}
            int count = 0;
        } counting;
        processor.addListener (&counting);
        std::thread loader ([&processor]
        {
            processor.setRateAndBufferSizeDetails (192000.0, 256);
            processor.prepareToPlay (192000.0, 256);
        });
        loader.join();
        processor.removeListener (&counting);
        reportsOnThePreparingThread = counting.count;
    }
    EXPECT_EQ (reportsOnThePreparingThread, 0) << "told on the preparing thread";

    BlockWaitingHost host (processor);

    EXPECT_TRUE (brisolan::test::pumpUntil ([&] { return host.latencyReports > 0; }));
    EXPECT_NE (processor.getLatencySamples(), before);
    EXPECT_EQ (host.reportsOffTheMessageThread, 0);
    EXPECT_EQ (host.restartsWithoutANextBlock, 0);
}
