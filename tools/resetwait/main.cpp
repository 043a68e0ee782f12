// brisolan_resetwait: how long the audio thread waits for the callback lock while full resets and
// self-tests run.
//
//   brisolan_resetwait [resets] [blockSize] [sampleRate] [selfTests]
//
// An audio thread runs blocks at their real-time pace under the callback lock, as a host does; the
// message thread asks for full resets (depth 3) and carries out the preparation each one leaves for it,
// then starts self-tests one after the other. Prints one JSON line: the longest and the median wait for
// the lock over all blocks, and the longest while the resets and while the self-tests ran.

#include "processor/IXENLimiterAudioProcessor.h"

#include <juce_events/juce_events.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <iostream>
#include <thread>
#include <vector>

int main (int argc, char* argv[])
{
    const juce::ScopedJuceInitialiser_GUI juceInitialiser;
    const auto resets = argc > 1 ? std::max (1, std::atoi (argv[1])) : 20;
    const auto blockSize = argc > 2 ? std::max (16, std::atoi (argv[2])) : 64;
    const auto rate = argc > 3 ? std::max (8000.0, std::atof (argv[3])) : 48000.0;
    const auto selfTests = argc > 4 ? std::max (0, std::atoi (argv[4])) : 5;

    auto processor = std::make_unique<IXENLimiterAudioProcessor>();
    processor->setRateAndBufferSizeDetails (rate, blockSize);
    processor->prepareToPlay (rate, blockSize);

    std::atomic<bool> running { true };
    std::atomic<bool> selfTestPhase { false };
    std::vector<double> waitsMs;
    waitsMs.reserve (1 << 20);
    double longestResetWaitMs = 0.0, longestSelfTestWaitMs = 0.0;

    std::thread audio ([&]
    {
        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;
        const auto period = std::chrono::duration<double> (blockSize / rate);
        auto next = std::chrono::steady_clock::now();
        auto phase = 0.0;

        while (running.load())
        {
            for (int i = 0; i < blockSize; ++i, phase += 0.06)
                for (int c = 0; c < 2; ++c)
                    buffer.setSample (c, i, 0.9f * (float) std::sin (phase));

            const auto before = std::chrono::steady_clock::now();
            {
                const juce::ScopedLock lock (processor->getCallbackLock());
                const auto waited = std::chrono::duration<double, std::milli> (std::chrono::steady_clock::now() - before).count();
                waitsMs.push_back (waited);
                auto& phaseLongest = selfTestPhase.load() ? longestSelfTestWaitMs : longestResetWaitMs;
                phaseLongest = std::max (phaseLongest, waited);

                if (! processor->isSuspended())
                    processor->processBlock (buffer, midi);
            }

            next += std::chrono::duration_cast<std::chrono::steady_clock::duration> (period);
            std::this_thread::sleep_until (next);
        }
    });

    std::this_thread::sleep_for (std::chrono::milliseconds (300));
    const auto started = std::chrono::steady_clock::now();

    for (int r = 0; r < resets; ++r)
    {
        processor->requestReset (resetFull, true);

        for (int i = 0; i < 1000 && ! processor->isFullPreparationPending(); ++i)
            std::this_thread::sleep_for (std::chrono::milliseconds (1));

        processor->runPendingChainWork();
        std::this_thread::sleep_for (std::chrono::milliseconds (50));
    }

    selfTestPhase.store (true);
    for (int t = 0; t < selfTests; ++t)
    {
        if (! processor->startSelfTest (1000.0f))
            break;

        for (int i = 0; i < 30000 && processor->isSelfTestRunning(); ++i)
            std::this_thread::sleep_for (std::chrono::milliseconds (1));

        SelfTestResult ignored;
        processor->takeSelfTestResult (ignored);
        std::this_thread::sleep_for (std::chrono::milliseconds (50));
    }

    const auto elapsed = std::chrono::duration<double> (std::chrono::steady_clock::now() - started).count();
    running.store (false);
    audio.join();
    processor->releaseResources();

    auto sorted = waitsMs;
    std::sort (sorted.begin(), sorted.end());
    const auto median = sorted.empty() ? 0.0 : sorted[sorted.size() / 2];
    const auto longest = sorted.empty() ? 0.0 : sorted.back();

    std::cout << "{\"resets\": " << resets << ", \"blockSize\": " << blockSize << ", \"sampleRate\": " << rate
              << ", \"blocks\": " << waitsMs.size() << ", \"seconds\": " << elapsed
              << ", \"longestWaitMs\": " << longest << ", \"medianWaitMs\": " << median
              << ", \"longestWaitDuringResetsMs\": " << longestResetWaitMs << ", \"selfTests\": " << selfTests
              << ", \"longestWaitDuringSelfTestsMs\": " << longestSelfTestWaitMs
              << ", \"blockPeriodMs\": " << 1000.0 * blockSize / rate << "}" << std::endl;
    return 0;
}
