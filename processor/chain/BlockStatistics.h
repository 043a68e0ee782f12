#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <atomic>
#include <cstdint>

// What the diagnostics drawer shows of the processor's blocks: timing of the blocks it times, dropout,
// clip and overrun events, peaks and silence. The audio thread writes; the drawer reads the atomics and
// clears flags and counters with clearEvents().
class BlockStatistics
{
public:
    void beginTimedBlock() noexcept;

    // After the block has been written back; `timed` when beginTimedBlock() ran for it.
    void endBlock (const juce::AudioBuffer<float>& output, float blockInputPeak, bool timed, double sampleRate) noexcept;

    void clearEvents() noexcept;

    static float peakOf (const juce::AudioBuffer<float>& buffer) noexcept;

    // peakOf() of the whole buffer and whether its first `checkedChannels` channels hold only finite
    // samples, in one pass.
    struct InputScan
    {
        float peak = 0.0f;
        bool finite = true;
    };

    static InputScan scanInput (const juce::AudioBuffer<float>& buffer, int checkedChannels) noexcept;

    int64_t blockStartTicks = 0;
    std::atomic<double> lastBlockMs { 0.0 }, averageBlockMs { 0.0 }, peakBlockMs { 0.0 }, blockLoadPercent { 0.0 };
    double blockTimeSmoothing = 0.1;
    double previousOutputRms = 0.001;

    std::atomic<bool> glitchDetected { false }, dropoutDetected { false }, clipDetected { false }, overrunDetected { false };
    std::atomic<uint32_t> dropoutCount { 0 }, clipCount { 0 }, overrunCount { 0 };
    std::atomic<uint64_t> processedBlockCount { 0 }, lastBlockMillis { 0 };
    std::atomic<float> outputPeak { 0.0f }, inputPeak { 0.0f };
    std::atomic<uint64_t> consecutiveSilentBlocks { 0 }, silentBlockCount { 0 };
    std::atomic<bool> silenceWithInputLatched { false };
    std::atomic<float> silenceEventInputPeak { 0.0f }, silenceEventOutputPeak { 0.0f };
    std::atomic<uint64_t> silenceEventBlockIndex { 0 };
    std::atomic<uint32_t> nonFiniteInputBlocks { 0 };   // blocks whose NaN or infinite samples were zeroed

private:
    int64_t samplesSinceClockRead = 0;

    void measureTimedBlock (const juce::AudioBuffer<float>& output, double sampleRate) noexcept;
};
