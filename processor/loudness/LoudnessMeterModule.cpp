#include "processor/loudness/LoudnessMeterModule.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <new>
#include <system_error>

static_assert (std::atomic<float>::is_always_lock_free && std::atomic<double>::is_always_lock_free
               && std::atomic<int>::is_always_lock_free);

namespace
{
constexpr float RESET_LOUDNESS = -60.0f;
constexpr float RESET_RANGE = 0.0f;
constexpr float RESET_TRUE_PEAK = -100.0f;
constexpr int BATCH_SAMPLES = 2 * LoudnessMeterModule::batchFrames;
constexpr auto MINIMUM_POLL_INTERVAL = std::chrono::microseconds (2000);

double usableRate (double rate) noexcept { return std::isfinite (rate) && rate > 0.0 ? rate : 48000.0; }

// The wait until the whole batches of about one meter frame (16 ms) of audio are queued, counting what
// already waits, and never less than 2 ms: the readers take the figures once a frame, and each pass
// drains every complete batch, so a longer sleep never limits the worker's throughput.
std::chrono::microseconds waitForNextRound (double rate, int queuedSamples) noexcept
{
    const auto frameRate = usableRate (rate);
    const auto batches = std::max (1, (int) std::ceil (0.016 * frameRate / LoudnessMeterModule::batchFrames));
    const auto missing = std::max (0, batches * LoudnessMeterModule::batchFrames - queuedSamples / 2);
    return std::max (MINIMUM_POLL_INTERVAL, std::chrono::microseconds ((long long) (1.0e6 * missing / frameRate)));
}

// Two seconds, or two blocks and a batch when that is more, of stereo frames, plus the slot a full ring
// leaves free: room for the worker to miss its turns for a while on a busy machine or in a fast offline
// render, and a block of the announced size always fits behind the one before it.
int ringCapacityFor (int blockSize, double rate) noexcept
{
    const auto blockFrames = 2 * std::clamp (blockSize, 0, 1 << 20) + LoudnessMeterModule::batchFrames;
    const auto timeFrames = (int) std::min (2.0 * rate, 4.0e6);
    return std::max (LoudnessMeterModule::minimumRingCapacity, 2 * std::max (blockFrames, timeFrames) + 2);
}

float finiteOrZero (float sample) noexcept { return std::isfinite (sample) ? sample : 0.0f; }

float publishable (double value) noexcept
{
    const auto narrowed = (float) value;
    return std::isfinite (narrowed) ? narrowed : -100.0f;
}

// NaN only when both are NaN.
double maxSkippingNaN (double a, double b) noexcept { return std::isnan (a) || b > a ? b : a; }
} // namespace

LoudnessMeterModule::LoudnessMeterModule()
    : persistentData (std::make_unique<LoudnessMeterPluginPersistentData>()),
      stackData (std::make_unique<LoudnessMeterPluginStackData> (*persistentData)),
      sampleRing ((size_t) ringCapacity, 0.0f)
{
    batchArray.set_size (batchFrames, 2);
    publishResetValues();
}

LoudnessMeterModule::~LoudnessMeterModule() { release(); }

bool LoudnessMeterModule::prepare (double newSampleRate, int blockSize, bool ringNow)
{
    const auto rate = usableRate (newSampleRate);
    sampleRate.store (rate);
    stopWorker();

    if (! prepared)
    {
        persistentData->engine.configure (rate);
        prepared = true;
    }
    else
        persistentData->engine.resetImpl (rate);

    writeIndex.exchange (0);
    readIndex.exchange (0);
    ringCapacity = ringCapacityFor (blockSize, rate);
    if (ringNow)
        sampleRing.assign ((size_t) ringCapacity, 0.0f);
    else
        std::vector<float>().swap (sampleRing);
    ringReady.store (ringNow);
    ringAsked.store (false);
    resetsTaken.store (resetRequests.load());
    requestedRate.store (0.0);
    droppedBlocks.store (0);
    publishResetValues();
    heldTruePeak.clear();

    shouldStop.store (false);
    try
    {
        workerThread = std::make_unique<std::thread> ([this] { processingThreadMain(); });
    }
    catch (const std::system_error&)
    {
        workerThread.reset();
        return false;
    }
    return true;
}

void LoudnessMeterModule::release()
{
    stopWorker();
    if (prepared)
    {
        persistentData->engine.releaseEngine();
        prepared = false;
    }
}

void LoudnessMeterModule::stopWorker()
{
    {
        const std::lock_guard lock (stopMutex);
        shouldStop.exchange (true);
    }
    stopRequested.notify_all();
    if (workerThread != nullptr && workerThread->joinable())
        workerThread->join();
    workerThread.reset();
}

void LoudnessMeterModule::reset() noexcept
{
    resetRequests.fetch_add (1);
    publishResetValues();
}

void LoudnessMeterModule::requestReset (double newSampleRate) noexcept
{
    requestedRate.store (usableRate (newSampleRate));
    reset();
}

void LoudnessMeterModule::pushSamples (const float* left, const float* right, int numSamples) noexcept
{
    if (left == nullptr || numSamples <= 0)
        return;
    if (right == nullptr)
        right = left;

    // Not counted as dropped: no ring yet is the meter starting, not the worker falling behind.
    if (! ringReady.load (std::memory_order_acquire))
    {
        ringAsked.store (true, std::memory_order_relaxed);
        return;
    }

    // Whole or not at all: a part of a block would splice the programme the meter measures.
    const auto write = writeIndex.load (std::memory_order_relaxed);
    const auto read = readIndex.load();
    const auto freeSlots = (std::int64_t) (read > write ? read - write - 1 : read - write + ringCapacity - 1);
    const auto needed = 2 * (std::int64_t) numSamples;
    if (freeSlots < needed)
    {
        droppedBlocks.fetch_add (1, std::memory_order_relaxed);
        return;
    }

    auto* ring = sampleRing.data();
    auto pos = write;
    for (int i = 0; i < numSamples; ++i)
    {
        ring[pos] = finiteOrZero (left[i]);
        ring[pos + 1] = finiteOrZero (right[i]);
        pos += 2;
        if (pos == ringCapacity)
            pos = 0;
    }
    writeIndex.exchange (pos);
}

void LoudnessMeterModule::pushBuffer (const juce::AudioBuffer<float>& buffer) noexcept
{
    const auto channels = buffer.getNumChannels();
    if (channels <= 0)
        return;
    pushSamples (buffer.getReadPointer (0), buffer.getReadPointer (channels > 1 ? 1 : 0), buffer.getNumSamples());
}

LoudnessMeterModule::Readings LoudnessMeterModule::getReadings() const noexcept
{
    if (isResetPending())
        return { RESET_LOUDNESS, RESET_LOUDNESS, RESET_LOUDNESS, RESET_RANGE, RESET_TRUE_PEAK, RESET_TRUE_PEAK };
    const auto larger = [] (const std::atomic<float>& a, const std::atomic<float>& b)
    { return std::max (a.load (std::memory_order_relaxed), b.load (std::memory_order_relaxed)); };
    return { larger (momentaryL, momentaryR), larger (shortTermL, shortTermR),
             larger (integratedL, integratedR), larger (rangeL, rangeR),
             truePeakL.load (std::memory_order_relaxed), truePeakR.load (std::memory_order_relaxed) };
}

float LoudnessMeterModule::takeTruePeak() noexcept
{
    const auto peak = heldTruePeak.take();
    return isResetPending() ? std::numeric_limits<float>::quiet_NaN() : peak;
}

int LoudnessMeterModule::getQueuedSamples() const noexcept
{
    const auto queued = writeIndex.load() - readIndex.load();
    return queued < 0 ? queued + ringCapacity : queued;
}

void LoudnessMeterModule::processingThreadMain()
{
    while (! shouldStop.load())
    {
        if (prepared)
        {
            takeRingIfAsked();
            drainQueuedBatches();
        }
        std::unique_lock lock (stopMutex);
        stopRequested.wait_for (lock, waitForNextRound (sampleRate.load(), getQueuedSamples()),
                                [this] { return shouldStop.load(); });
    }
}

// The worker allocates, so that the audio thread never does; the ring is handed over before any push uses it.
void LoudnessMeterModule::takeRingIfAsked()
{
    if (ringReady.load (std::memory_order_relaxed) || ! ringAsked.load (std::memory_order_relaxed))
        return;

    try
    {
        sampleRing.assign ((size_t) ringCapacity, 0.0f);
        ringReady.store (true, std::memory_order_release);
    }
    catch (const std::bad_alloc&)
    {
        // Asked again by the next push; the pushes stay dropped meanwhile.
        ringAsked.store (false, std::memory_order_relaxed);
    }
}

// Every complete batch that waits is processed before the worker sleeps again, so it keeps up at any
// rate its computation allows. The batches queued at the start of a round are taken together, and the
// true peak published during the round is the highest of them: a backlog does not hide a peak.
void LoudnessMeterModule::drainQueuedBatches()
{
    while (! shouldStop.load (std::memory_order_relaxed))
    {
        takeResetRequest();
        auto batches = getQueuedSamples() / BATCH_SAMPLES;
        if (batches == 0)
            return;
        batchTakes.fetch_add (1, std::memory_order_relaxed);

        auto peak = std::numeric_limits<double>::quiet_NaN();
        for (; batches > 0; --batches)
        {
            readBatch();
            const auto batchPeak = processBatch();
            heldTruePeak.raise ((float) batchPeak);
            peak = maxSkippingNaN (peak, batchPeak);
            truePeakL.store ((float) peak, std::memory_order_relaxed);
            truePeakR.store ((float) peak, std::memory_order_relaxed);
            if (shouldStop.load (std::memory_order_relaxed) || isResetPending())
                break;
        }
    }
}

void LoudnessMeterModule::takeResetRequest()
{
    const auto requested = resetRequests.load();
    if (requested == resetsTaken.load())
        return;
    if (const auto rate = requestedRate.exchange (0.0); rate > 0.0)
        sampleRate.store (rate);
    persistentData->engine.resetImpl (sampleRate.load());
    readIndex.exchange (writeIndex.load());
    publishResetValues();
    heldTruePeak.clear();   // a batch measured before the reset must not be taken after it
    resetsTaken.store (requested);
}

void LoudnessMeterModule::readBatch()
{
    const auto read = readIndex.load (std::memory_order_relaxed);
    const auto* ring = sampleRing.data();
    auto pos = read;
    for (int i = 0; i < batchFrames; ++i)
    {
        leftBatch[(size_t) i] = ring[pos];
        rightBatch[(size_t) i] = ring[pos + 1];
        pos += 2;
        if (pos == ringCapacity)
            pos = 0;
    }
    readIndex.exchange (pos);
}

double LoudnessMeterModule::processBatch()
{
    processEntryPoint (*stackData, batchFrames, leftBatch.data(), batchFrames, rightBatch.data(), batchFrames);
    publishLoudness();

    std::copy (leftBatch.begin(), leftBatch.end(), batchArray.column (0));
    std::copy (rightBatch.begin(), rightBatch.end(), batchArray.column (1));
    persistentData->engine.getInnerMeter().computeTruePeak (*stackData, batchArray, truePeakResult);
    return truePeakResult.numel() > 0 ? truePeakResult[0] : std::numeric_limits<double>::quiet_NaN();
}

void LoudnessMeterModule::publishLoudness() noexcept
{
    const auto& engine = persistentData->engine;
    const auto store = [] (std::atomic<float>& l, std::atomic<float>& r, double value)
    {
        const auto v = publishable (value);
        l.store (v, std::memory_order_relaxed);
        r.store (v, std::memory_order_relaxed);
    };
    store (momentaryL, momentaryR, engine.getMomentary());
    store (shortTermL, shortTermR, engine.getShortTerm());
    store (integratedL, integratedR, engine.getIntegrated());
    store (rangeL, rangeR, engine.getRange());
}

void LoudnessMeterModule::publishResetValues() noexcept
{
    for (auto* field : { &momentaryL, &momentaryR, &shortTermL, &shortTermR, &integratedL, &integratedR })
        field->exchange (RESET_LOUDNESS);
    rangeL.exchange (RESET_RANGE);
    rangeR.exchange (RESET_RANGE);
    truePeakL.exchange (RESET_TRUE_PEAK);
    truePeakR.exchange (RESET_TRUE_PEAK);
}
