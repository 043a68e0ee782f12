/*
 * Turns the frames of a shared meter ring into smoothed decibel figures on background threads. A
 * thread drains the ring through its own cursor, updates sliding windows and batch peaks, feeds
 * the smoothers and stores the results in its own snapshot. Readers count their reads there; after
 * enough rounds without one the thread rests, and a new read makes it rebuild its windows from the
 * newest frames. The engine owns the snapshots and the threads that refer to them, so the threads
 * must end first.
 */
#include "processor/visualisation/IXENVisualizationEngine.h"

#include <cmath>

namespace IXENVisualization
{
namespace
{
constexpr float floorDb = -100.0f;

float toDb (float magnitude) noexcept
{
    // The logarithm of zero is minus infinity, so silence gets the floor directly. A magnitude of
    // 0.5 gives about -6 dB.
    if (magnitude <= 0.0f)
        return floorDb;
    return std::max (20.0f * std::log10 (magnitude), floorDb);
}

// A sample that is not a number must not enter a sliding sum: it would stay there for good.
float finiteLevel (float value) noexcept { return std::isfinite (value) ? value : 0.0f; }
// A gain that is not a number counts as 1, no reduction. The upper limit keeps a gain above 1 from
// showing as negative reduction.
float finiteGain (float value) noexcept { return std::isfinite (value) ? juce::jlimit (0.0f, 1.0f, value) : 1.0f; }

float rmsDb (double sumOfSquares, int length) noexcept
{
    // Repeated adding and subtracting can leave a sum slightly below zero, whose root would not be
    // a number.
    const auto root = std::sqrt (std::max (sumOfSquares, 0.0) / (double) length);
    return root > 1.0e-6 ? std::max ((float) (20.0 * std::log10 (root)), floorDb) : floorDb;
}

// Peaks ramp over three batches, everything else over six.
int stepsOf (size_t smoother) noexcept { return (smoother % 4) < 2 ? 3 : 6; }

float averageReductionDb (double gainSum, int length) noexcept
{
    // The gains are averaged before the logarithm is taken: a mean gain of 0.5 reads as about 6 dB
    // of reduction.
    const auto argument = gainSum / (double) length + 1.0e-6;
    return argument > 1.0e-6 ? (float) (-20.0 * std::log10 (argument)) : 100.0f;
}
} // namespace

//==============================================================================
void MeterSnapshot::markRead() const noexcept
{
    // Counting before looking at the resting flag matters: in the other order a read could fall
    // between the two checks and wait for the next resting poll.
    reads.fetch_add (1);

    if (resting.load())
        if (auto* thread = worker.load())
            thread->notify();
}

//==============================================================================
void LinearMeterSmoother::reset (float initialValue, int stepsToTarget) noexcept
{
    current = target = initialValue;
    step = 0.0f;
    stepsToGo = 0;
    // At least one step, since feed divides by this number.
    steps = std::max (stepsToTarget, 1);
}

void LinearMeterSmoother::feed (float newValue, bool riseAtOnce) noexcept
{
    if (riseAtOnce && newValue > current)
    {
        current = target = newValue;
        stepsToGo = 0;
        return;
    }

    // A ramp already heading for this value goes on. Restarting it each batch would only creep
    // closer: from 0 to -30 in three steps it gives -10, -20, -30, but restarted each time -10,
    // -16.7, -21.1.
    if (std::abs (newValue - target) <= 1.0e-6f * std::max (1.0f, std::abs (target)) && stepsToGo > 0)
        return;

    target = newValue;
    stepsToGo = steps;
    step = (target - current) / (float) steps;
}

void LinearMeterSmoother::advance() noexcept
{
    if (stepsToGo <= 0)
        return;

    --stepsToGo;
    // The last step takes the target itself, so rounding in the added steps leaves no remainder.
    current = stepsToGo == 0 ? target : current + step;
}

//==============================================================================
MeteringProcessingThread::MeteringProcessingThread (int number, SnapshotBlock& block)
    : juce::Thread ("MeteringProcessing"), threadNumber (number), snapshots (block)
{
    resetSmoothers();
}

MeteringProcessingThread::~MeteringProcessingThread()
{
    // The loop uses this object's members, so it has to end before they are destroyed.
    keepRunning = false;
    stopThread (stopTimeoutMs);
}

void MeteringProcessingThread::resetSmoothers() noexcept
{
    // Order of the snapshot: input peaks, input RMS, output peaks, output RMS, reduction peaks, averages.
    for (size_t i = 0; i < smoothers.size(); ++i)
        smoothers[i].reset (i < 8 ? floorDb : 0.0f, stepsOf (i));
}

int MeteringProcessingThread::windowLengthFor (double rate) noexcept
{
    if (! std::isfinite (rate))
        rate = 48000.0;
    // The window spans 0.3 seconds: 14400 entries at 48000 Hz. The rate limits bound the memory to
    // 3000000 entries a window, and the minimum of one keeps the later division and modulo valid.
    return std::max (1, (int) std::lround (0.3 * std::max (std::min (rate, 1.0e7), 1.0)));
}

void MeteringProcessingThread::rebuildWindows (int length)
{
    windowLength = length;
    for (size_t i = 0; i < windows.size(); ++i)
    {
        const auto isGain = i >= 4;
        windows[i].assign ((size_t) length, isGain ? 1.0f : 0.0f);
        // The sums must match the fill, because later updates subtract the value each new one
        // replaces; a mismatch would stay in the sum.
        sums[i] = isGain ? (double) length : 0.0;
    }
    writePosition = 0;
}

bool MeteringProcessingThread::processBatch()
{
    if (! consumeBatch())
        return false;

    publish();
    return true;
}

bool MeteringProcessingThread::consumeBatch()
{
    auto* ring = meterBuffer.load();
    if (ring == nullptr)
        return false;

    const auto cursor = SharedVisualization::SharedMeterBuffer::cursorFor (threadNumber);
    const auto available = std::min (ring->numAvailable (cursor), maxRecordsPerBatch);
    // Without new frames the smoothers are neither fed nor advanced, so the published figures hold
    // still.
    if (available == 0)
        return false;

    // Built with the first frames: an instance that no meter reads spends nothing on them.
    const auto length = windowLengthFor (sampleRate.load());
    if (length != windowLength)
        rebuildWindows (length);

    // The decibels of the batch's largest magnitude and smallest gain: the logarithm never falls as its argument
    // rises, so they are the largest of the frames' decibels, for two logarithms a channel instead of one a frame.
    float loudest[4] {}, deepest[2] { 1.0f, 1.0f };

    for (int i = 0; i < available; ++i)
    {
        if (ring->numAvailable (cursor) == 0)
            break;

        SharedVisualization::MeterFrame frame;
        if (! ring->tryRead (ring->readPosition (cursor), frame))
            break;
        ring->advance (cursor);

        const float values[6] = { finiteLevel (frame.inputL), finiteLevel (frame.inputR),
                                  finiteLevel (frame.outputL), finiteLevel (frame.outputR),
                                  finiteGain (frame.gainL), finiteGain (frame.gainR) };

        for (size_t k = 0; k < 4; ++k)
            loudest[k] = std::max (loudest[k], std::abs (values[k]));
        for (size_t k = 4; k < 6; ++k)
            deepest[k - 4] = std::min (deepest[k - 4], values[k]);

        const auto position = (size_t) writePosition;
        for (size_t k = 0; k < 6; ++k)
        {
            auto& slot = windows[k][position];
            const auto isGain = k >= 4;
            // Swaps the oldest entry's share for the new one, so the cost does not depend on the
            // window length. A level of 0.1 replacing 0.5 changes the sum by 0.01 - 0.25 = -0.24.
            // The slot must be read before it is overwritten below.
            sums[k] += isGain ? (double) values[k] - (double) slot
                              : (double) values[k] * values[k] - (double) slot * slot;
            slot = values[k];
        }
        writePosition = (writePosition + 1) % windowLength;
    }

    float peaks[6] = { floorDb, floorDb, floorDb, floorDb, 0.0f, 0.0f };
    for (size_t k = 0; k < 4; ++k)
        peaks[k] = std::max (peaks[k], toDb (loudest[k]));
    // The smallest gain is the deepest reduction: 0.5 gives about 6 dB, and 0 gives 100 dB because
    // of the floor.
    for (size_t k = 4; k < 6; ++k)
        peaks[k] = std::max (peaks[k], -toDb (deepest[k - 4]));

    // Peaks cover this batch alone, RMS and averages the whole window. The order must match the
    // fields in publish and the smoothers' step counts, which find the peaks as the first two of
    // each four.
    const float measured[12] = {
        peaks[0], peaks[1], rmsDb (sums[0], windowLength), rmsDb (sums[1], windowLength),
        peaks[2], peaks[3], rmsDb (sums[2], windowLength), rmsDb (sums[3], windowLength),
        peaks[4], peaks[5], averageReductionDb (sums[4], windowLength), averageReductionDb (sums[5], windowLength)
    };

    for (size_t i = 0; i < smoothers.size(); ++i)
    {
        // Peaks jump up at once and ramp only downwards; the other figures ramp both ways.
        smoothers[i].feed (measured[i], (i % 4) < 2);
        smoothers[i].advance();
        // Kept unsmoothed for catchUp, which starts the smoothers from it.
        lastMeasured[i] = measured[i];
    }

    return true;
}

void MeteringProcessingThread::publish() noexcept
{
    auto& s = ownSnapshot();
    std::atomic<float>* fields[12] = { &s.inputPeakL, &s.inputPeakR, &s.inputRmsL, &s.inputRmsR,
                                       &s.outputPeakL, &s.outputPeakR, &s.outputRmsL, &s.outputRmsR,
                                       &s.gainReductionPeakL, &s.gainReductionPeakR,
                                       &s.gainReductionAverageL, &s.gainReductionAverageR };
    for (size_t i = 0; i < 12; ++i)
        fields[i]->store (smoothers[i].getCurrent(), std::memory_order_relaxed);
    // Stored last with release order: a reader that sees it true through an acquire load also sees
    // the figures stored before it. The fields are separate atomics, so one reading can still mix
    // two batches.
    s.valid.store (true, std::memory_order_release);
}

// Does one round of work and returns how many milliseconds run should wait before the next.
int MeteringProcessingThread::runRound()
{
    auto& s = ownSnapshot();

    if (const auto reads = s.reads.load(); reads != readsSeen)
    {
        readsSeen = reads;
        unreadRounds = 0;

        // This lowers the resting flag, so the same round goes on to a normal batch.
        if (s.resting.load())
            catchUp();
    }

    if (s.resting.load())
        return restingPollMs;

    const auto worked = processBatch();

    if (++unreadRounds >= unreadRoundsBeforeRest)
    {
        rest();
        return restingPollMs;
    }

    return worked ? batchPeriodMs : idlePollMs;
}

// A reader that marks its read after the rest is announced either sees it and wakes the thread, or its
// read is seen here.
void MeteringProcessingThread::rest() noexcept
{
    auto& s = ownSnapshot();
    // Withdraws the figures, which stop being updated during the rest.
    s.valid.store (false);
    s.resting.store (true);

    if (s.reads.load() != readsSeen)
    {
        readsSeen = s.reads.load();
        unreadRounds = 0;
        catchUp();
    }
}

// Leaves the rest with the figures an uninterrupted run would roughly show. The old windows
// predate the pause, so they are cleared and refilled from the ring.
void MeteringProcessingThread::catchUp()
{
    auto& s = ownSnapshot();
    s.resting.store (false);
    rebuildWindows (windowLengthFor (sampleRate.load()));
    resetSmoothers();

    if (auto* ring = meterBuffer.load())
    {
        const auto cursor = SharedVisualization::SharedMeterBuffer::cursorFor (threadNumber);
        // Frames older than one window would be overwritten again anyway, so at most a window's
        // worth is asked for.
        ring->keepNewest (cursor, std::min (ring->numAvailable (cursor), windowLength));
    }

    auto consumed = false;
    while (consumeBatch())
        consumed = true;

    // With no frames to measure, the snapshot stays invalid until a later batch publishes.
    if (! consumed)
        return;

    // The ramps would start from silence: the snapshot shows the window's figures as they are.
    for (size_t i = 0; i < smoothers.size(); ++i)
        smoothers[i].reset (lastMeasured[i], stepsOf (i));
    publish();
}

void MeteringProcessingThread::run()
{
    // The wait ends early when markRead notifies the thread or when it is asked to stop.
    while (! threadShouldExit() && keepRunning.load())
        wait (runRound());
}

//==============================================================================
IXENVisualizationEngine::IXENVisualizationEngine()
    : snapshots (std::make_unique<SnapshotBlock>())
{
}

IXENVisualizationEngine::~IXENVisualizationEngine()
{
    if (running.load())
    {
        for (auto& thread : meteringThreads)
        {
            if (thread != nullptr)
            {
                thread->setKeepRunning (false);
                thread->stopThread (MeteringProcessingThread::stopTimeoutMs);
            }
        }
        for (auto& s : *snapshots)
        {
            s.valid = false;
            // The pointer is cleared before the thread object is deleted below, since markRead
            // calls through it.
            s.worker = nullptr;
        }
        running = false;
    }

    for (auto& thread : meteringThreads)
        thread.reset();
    snapshots.reset();
}

void IXENVisualizationEngine::start (SharedVisualization::SharedMeterBuffer& meterRing, double sampleRate)
{
    meterBuffer = &meterRing;
    for (auto& thread : meteringThreads)
        if (thread != nullptr)
            thread->setMeterBuffer (meterBuffer);

    // On a running engine only the ring is exchanged; the threads keep their sample rate.
    if (running.load())
        return;

    for (auto& s : *snapshots)
        s.valid = false;

    for (size_t i = 0; i < meteringThreads.size(); ++i)
    {
        auto& thread = meteringThreads[i];
        // The number selects the thread's read cursor in the ring.
        if (thread == nullptr)
            thread = std::make_unique<MeteringProcessingThread> (6 + (int) i, *snapshots);

        (*snapshots)[i].worker.store (thread.get());
        (*snapshots)[i].resting.store (false);

        thread->setMeterBuffer (meterBuffer);
        thread->setSampleRate (sampleRate);
        thread->setKeepRunning (true);
        // Must come before the thread starts, because the smoothers are plain values that the loop
        // then changes without a lock.
        thread->resetSmoothers();
        thread->startThread();
    }

    running = true;
}
} // namespace IXENVisualization
