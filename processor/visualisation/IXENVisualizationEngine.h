#pragma once

#include "processor/visualisation/SharedVisualization.h"

#include <juce_core/juce_core.h>

#include <array>
#include <atomic>
#include <memory>
#include <vector>

namespace IXENVisualization
{
// One published set of meter figures in dB; readers use it only while `valid` is set. Each read is to be
// marked: a snapshot nobody reads for a while rests (not valid, its thread idle) until the next read.
struct MeterSnapshot
{
    void markRead() const noexcept;

    std::atomic<float> inputPeakL { -100.0f }, inputPeakR { -100.0f };
    std::atomic<float> inputRmsL { -100.0f }, inputRmsR { -100.0f };
    std::atomic<float> outputPeakL { -100.0f }, outputPeakR { -100.0f };
    std::atomic<float> outputRmsL { -100.0f }, outputRmsR { -100.0f };
    std::atomic<float> gainReductionPeakL { 0.0f }, gainReductionPeakR { 0.0f };
    std::atomic<float> gainReductionAverageL { 0.0f }, gainReductionAverageR { 0.0f };
    std::atomic<bool> valid { false };

    mutable std::atomic<uint32_t> reads { 0 };
    std::atomic<bool> resting { false };
    std::atomic<juce::Thread*> worker { nullptr };
};

using SnapshotBlock = std::array<MeterSnapshot, 2>;

// A value that jumps or ramps linearly to its target over a fixed number of steps.
class LinearMeterSmoother
{
public:
    void reset (float initialValue, int stepsToTarget) noexcept;
    // Peaks rise at once; everything else, and every fall, ramps.
    void feed (float newValue, bool riseAtOnce) noexcept;
    void advance() noexcept;
    float getCurrent() const noexcept { return current; }

private:
    float current = 0.0f, target = 0.0f, step = 0.0f;
    int stepsToGo = 0, steps = 1;
};

// Reduces one meter-ring cursor into one snapshot: peaks per batch, 300 ms RMS and mean-gain windows.
class MeteringProcessingThread : public juce::Thread
{
public:
    static constexpr int maxRecordsPerBatch = 2048;
    static constexpr int batchPeriodMs = 16;
    static constexpr int idlePollMs = 10;
    // Rounds without a read of the snapshot before the thread rests, and its poll while it rests (a read
    // wakes it at once).
    static constexpr int unreadRoundsBeforeRest = 60;
    static constexpr int restingPollMs = 250;
    // The thread leaves within one batch of being told to; the bound only matters on a starved machine,
    // where a thread killed by force would take the whole process with it.
    static constexpr int stopTimeoutMs = 10000;

    MeteringProcessingThread (int threadNumber, SnapshotBlock& snapshots);
    ~MeteringProcessingThread() override;

    void setMeterBuffer (SharedVisualization::SharedMeterBuffer* ring) noexcept { meterBuffer.store (ring); }
    void setSampleRate (double rate) noexcept { sampleRate.store (rate); }
    void setKeepRunning (bool shouldRun) noexcept { keepRunning.store (shouldRun); }
    void resetSmoothers() noexcept;

    int getThreadNumber() const noexcept { return threadNumber; }
    int getWindowLength() const noexcept { return windowLength; }

    // The window length in samples for a rate: 300 ms, at least one sample.
    static int windowLengthFor (double rate) noexcept;

    // One batch as the thread runs it: reads at most maxRecordsPerBatch records, then smooths and
    // publishes. Returns false without publishing when the ring is missing or empty. Only the thread that
    // owns this object's cursor may call it (the worker itself, or a test while the worker is not running).
    bool processBatch();

    // One round of the worker: a batch, or a rest while nobody reads the snapshot; returns the wait before
    // the next round. A read after a rest first measures the newest window whole, so the snapshot
    // publishes what a thread that never rested would show. Same callers as processBatch.
    int runRound();

    void run() override;

private:
    void rebuildWindows (int length);
    bool consumeBatch();
    void publish() noexcept;
    void rest() noexcept;
    void catchUp();
    MeterSnapshot& ownSnapshot() noexcept { return snapshots[threadNumber == 7 ? 1u : 0u]; }

    const int threadNumber;
    std::atomic<SharedVisualization::SharedMeterBuffer*> meterBuffer { nullptr };
    SnapshotBlock& snapshots;
    std::atomic<bool> keepRunning { true };
    std::atomic<double> sampleRate { 48000.0 };
    std::array<LinearMeterSmoother, 12> smoothers;
    std::array<float, 12> lastMeasured {};

    // Sliding windows: input L/R, output L/R, gain L/R.
    int windowLength = 0;
    std::array<std::vector<float>, 6> windows;
    std::array<double, 6> sums {};
    int writePosition = 0;
    uint32_t readsSeen = 0;
    int unreadRounds = 0;
};

// Reduces the processor's meter ring into ready-made snapshots for the meter panels. Owned by the
// processor; its worker threads are started by the first preparation.
class IXENVisualizationEngine
{
public:
    IXENVisualizationEngine();
    ~IXENVisualizationEngine();

    // Called by every preparation of the processor; only the first starts the threads.
    void start (SharedVisualization::SharedMeterBuffer& meterRing, double sampleRate);

    const MeterSnapshot& getSnapshot (int index) const noexcept { return (*snapshots)[(size_t) juce::jlimit (0, 1, index)]; }
    bool isRunning() const noexcept { return running.load(); }
    const MeteringProcessingThread* getThread (int index) const noexcept { return meteringThreads[(size_t) index].get(); }

private:
    std::unique_ptr<SnapshotBlock> snapshots;
    std::array<std::unique_ptr<MeteringProcessingThread>, 2> meteringThreads;
    SharedVisualization::SharedMeterBuffer* meterBuffer = nullptr;
    std::atomic<bool> running { false };

    JUCE_DECLARE_NON_COPYABLE (IXENVisualizationEngine)
};
} // namespace IXENVisualization
