#pragma once

#include "processor/loudness/CoderArray.h"
#include "processor/loudness/HeldPeak.h"
#include "processor/loudness/LoudnessMeterPlugin.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

// One full loudness meter. The audio thread pushes stereo blocks into a lock-free ring; a worker thread of
// the meter's own takes them in batches of 512 frames and publishes momentary, short-term and integrated
// loudness, loudness range and true peak as atomics.
//
// Threads: prepare and release on the message thread while no block is processed (they stop and start the
// worker). pushSamples from the one thread that processes audio. The readers, reset and requestReset from
// any thread, without waiting: resets are requests the worker carries out before its next batch.
class LoudnessMeterModule
{
public:
    struct Readings
    {
        float momentary, shortTerm, integrated, range, truePeakL, truePeakR;
    };

    static constexpr int minimumRingCapacity = 96000;   // floats, interleaved left/right
    static constexpr int batchFrames = 512;

    LoudnessMeterModule();
    ~LoudnessMeterModule();

    // Restarts the measurement at the rate (48 kHz when it is not a positive finite number) and starts
    // the worker. The ring holds two seconds of audio, and at least two blocks of blockSize frames and a
    // batch, so a block of the announced size never has to be dropped while the worker keeps up. Returns
    // false when the worker could not be started. Without `ringNow` (a meter that is off) the ring is given
    // back and the worker takes it again once a push has found none: the pushes until then are not
    // measured, and not counted as dropped blocks, which count only a ring that was full.
    bool prepare (double newSampleRate, int blockSize, bool ringNow = true);
    void release();

    // Restart the measurement at the current rate (or at a new one): the published fields take their reset
    // values at once, and the worker discards what is queued and restarts its engine before its next batch.
    void reset() noexcept;
    void requestReset (double newSampleRate) noexcept;

    // Audio thread only. Writes the block whole or, when the ring lacks room for all of it, not at all
    // (counted as dropped). NaN and infinite samples enter as 0, as
    // they enter the chain, so one bad sample cannot stop the measurement.
    void pushSamples (const float* left, const float* right, int numSamples) noexcept;
    // Channels 0 and 1 (channel 0 twice for a one-channel buffer); a buffer without channels is not pushed.
    void pushBuffer (const juce::AudioBuffer<float>& buffer) noexcept;

    // The larger field of each pair.
    Readings getReadings() const noexcept;

    // One reader only (the audio thread's copy into the readout): the highest true peak of the batches
    // measured since its previous take, in dBTP; NaN when no batch was measured since, or a reset is pending.
    float takeTruePeak() noexcept;

    std::uint32_t getDroppedBlocks() const noexcept { return droppedBlocks.load (std::memory_order_relaxed); }
    // How many times the worker found complete batches waiting and took them.
    std::uint32_t getBatchTakes() const noexcept { return batchTakes.load (std::memory_order_relaxed); }
    int getQueuedSamples() const noexcept;
    int getRingCapacity() const noexcept { return ringCapacity; }
    bool isResetPending() const noexcept { return resetRequests.load() != resetsTaken.load(); }
    bool isWorkerRunning() const noexcept { return workerThread != nullptr; }
    double getSampleRate() const noexcept { return sampleRate.load(); }

private:
    void processingThreadMain();
    void drainQueuedBatches();
    void takeResetRequest();
    void readBatch();
    double processBatch();
    void publishLoudness() noexcept;
    void publishResetValues() noexcept;
    void stopWorker();
    void takeRingIfAsked();

    std::unique_ptr<LoudnessMeterPluginPersistentData> persistentData;
    std::unique_ptr<LoudnessMeterPluginStackData> stackData;
    bool prepared = false;
    std::unique_ptr<std::thread> workerThread;
    std::atomic<bool> shouldStop { false };
    std::mutex stopMutex;                     // the worker's sleep and the stop request; never the audio thread
    std::condition_variable stopRequested;
    std::atomic<int> readIndex { 0 };
    std::atomic<int> writeIndex { 0 };
    int ringCapacity = minimumRingCapacity;   // set in prepare, while neither the worker nor audio runs
    std::vector<float> sampleRing;
    // Whether sampleRing holds ringCapacity floats; when it does not, a push asks the worker to allocate them.
    std::atomic<bool> ringReady { true }, ringAsked { false };
    std::array<double, batchFrames> leftBatch {};
    std::array<double, batchFrames> rightBatch {};
    coder::array<double, 2> batchArray;
    coder::array<double, 2> truePeakResult;

    std::atomic<float> momentaryL, momentaryR;
    std::atomic<float> shortTermL, shortTermR;
    std::atomic<float> integratedL, integratedR;
    std::atomic<float> rangeL, rangeR;
    std::atomic<float> truePeakL, truePeakR;
    HeldPeak heldTruePeak;
    std::atomic<double> sampleRate { 48000.0 };

    // A reset is pending while more were requested than the worker has taken; readings show their reset
    // values until it is taken, so a batch computed before the reset never shows after it.
    std::atomic<std::uint32_t> resetRequests { 0 };
    std::atomic<std::uint32_t> resetsTaken { 0 };
    std::atomic<double> requestedRate { 0.0 };   // 0: keep the current rate
    std::atomic<std::uint32_t> droppedBlocks { 0 };
    std::atomic<std::uint32_t> batchTakes { 0 };

    JUCE_DECLARE_NON_COPYABLE (LoudnessMeterModule)
};
