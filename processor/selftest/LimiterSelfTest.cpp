#include "processor/selftest/LimiterSelfTest.h"

#include "processor/chain/LimiterChain.h"
#include "processor/parameters/MultibandParameterSnapshot.h"
#include "processor/parameters/ParameterUpdateManager.h"
#include "processor/state/AsymmetricBarrier.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>

namespace
{
int rnd (double x) { return (int) std::round (x); }

void replaceNonFinite (std::vector<float>& samples)
{
    for (auto& x : samples)
        if (! std::isfinite (x))
            x = 0.0f;
}

void findPeak (const std::vector<float>& samples, float& peak, int& index)
{
    peak = 0.0f;
    index = -1;
    for (size_t i = 0; i < samples.size(); ++i)
        if (std::abs (samples[i]) > peak)
        {
            peak = std::abs (samples[i]);
            index = (int) i;
        }
}

std::vector<double> rmsEnvelope (const std::vector<float>& samples, int window)
{
    std::vector<double> rms (samples.size());
    double sum = 0.0;
    for (size_t i = 0; i < samples.size(); ++i)
    {
        sum += (double) samples[i] * samples[i];
        if (i >= (size_t) window)
            sum -= (double) samples[i - (size_t) window] * samples[i - (size_t) window];
        const auto count = std::min ((double) i + 1.0, (double) window);
        rms[i] = std::sqrt (std::max (0.0, sum) / count);
    }
    return rms;
}

double levelDb (double rms) { return std::max (-100.0, 20.0 * std::log10 (std::max (rms, 1.0e-7))); }
} // namespace

LimiterSelfTest::LimiterSelfTest (SelfTestHost& processorToTest, std::atomic<bool>& runningFlag)
    : processor (processorToTest), running (runningFlag)
{
}

LimiterSelfTest::~LimiterSelfTest()
{
    stop();
}

bool LimiterSelfTest::start (float frequencyHz)
{
    const std::lock_guard<std::mutex> guard (startLock);

    if (running.exchange (true))
        return false;

    if (thread.joinable())
        thread.join();   // the previous test has cleared the running flag: it is ending

    resultReady.store (false);
    {
        const std::lock_guard<std::mutex> lock (resultLock);
        result = {};
    }

    stopRequested.store (false);
    const auto sequence = lastStartedSequence.load() + 1;
    try
    {
        thread = std::thread ([this, frequencyHz, sequence] { run (frequencyHz, sequence); });
        lastStartedSequence.store (sequence);
    }
    catch (const std::system_error&)
    {
        running.store (false);
        return false;
    }
    return true;
}

void LimiterSelfTest::stop()
{
    const std::lock_guard<std::mutex> guard (startLock);
    stopRequested.store (true);
    if (thread.joinable())
        thread.join();
}

bool LimiterSelfTest::takeResult (SelfTestResult& destination)
{
    if (! resultReady.exchange (false))
        return false;

    const std::lock_guard<std::mutex> lock (resultLock);
    destination = result;
    return true;
}

void LimiterSelfTest::sleepUnlessStopped (int milliseconds)
{
    for (int waited = 0; waited < milliseconds && ! stopRequested.load(); ++waited)
        std::this_thread::sleep_for (std::chrono::milliseconds (1));
}

//==============================================================================
std::vector<float> LimiterSelfTest::makeSignal (double sampleRate, float frequencyHz, int& spikeIndex)
{
    const auto n = std::max (1, rnd (2.0 * sampleRate));
    spikeIndex = std::clamp (rnd (sampleRate), 0, n - 1);
    const auto f = (double) std::clamp (frequencyHz, 20.0f, 20000.0f);

    std::vector<float> signal ((size_t) n);
    for (int k = 0; k < n; ++k)
        signal[(size_t) k] = 0.8f * (float) std::sin (juce::MathConstants<double>::twoPi * f * k / sampleRate);
    signal[(size_t) spikeIndex] = 1.2f;
    return signal;
}

SelfTestResult LimiterSelfTest::analyse (std::vector<float> left, std::vector<float> right, double sr, int s)
{
    replaceNonFinite (left);
    replaceNonFinite (right);

    SelfTestResult r;
    r.sampleRate = sr;
    r.durationSeconds = 2.0f;
    r.spikeIndex = s;
    findPeak (left, r.peakLeft, r.peakIndexLeft);
    findPeak (right, r.peakRight, r.peakIndexRight);

    const auto n = (int) std::min (left.size(), right.size());
    const auto window = std::max (8, rnd (0.003 * sr));
    const auto rmsLeft = rmsEnvelope (left, window), rmsRight = rmsEnvelope (right, window);

    const auto preSpan = std::max (32, rnd (0.05 * sr));
    const auto a = std::max (0, s - preSpan);
    const auto b = std::min (std::max (s, 1) - 1, n - 1);
    auto baseline = -1000.0;
    if (b - a > 0)
    {
        double sumLeft = 0.0, sumRight = 0.0;
        for (int i = a; i <= b; ++i)
        {
            sumLeft += levelDb (rmsLeft[(size_t) i]);
            sumRight += levelDb (rmsRight[(size_t) i]);
        }
        const auto count = (double) (b - a + 1);
        baseline = (sumLeft / count + sumRight / count) / 2.0;
    }

    const auto settled = std::max (8, rnd (0.005 * sr));
    const auto margin = std::max (8, rnd (0.01 * sr));
    const auto recovery = rnd (0.3 * sr);
    auto windowEnd = -1;
    auto count = 0;

    for (int i = s; i < n && windowEnd < 0; ++i)
    {
        const auto envelope = levelDb ((rmsLeft[(size_t) i] + rmsRight[(size_t) i]) / 2.0);
        count = std::abs (envelope - baseline) <= 0.1 ? count + 1 : 0;
        if (count >= settled)
            windowEnd = std::min (i + margin, n - 1);
    }

    if (windowEnd < 0)
        windowEnd = count > 0 && s < n ? std::min (s + recovery, n - 1) : std::min (s + std::min (recovery, rnd (0.2 * sr)), n - 1);

    const auto span = std::max (1, windowEnd - s);
    const auto proportional = rnd (span * (double) 0.18f / (double) 0.82f);
    const auto minimumLead = rnd (0.01 * sr);
    const auto leadIn = proportional < minimumLead ? minimumLead : std::min (proportional, rnd (0.15 * sr));

    r.windowEnd = windowEnd;
    r.windowStart = std::max (0, s - leadIn);
    r.outputLeft = std::move (left);
    r.outputRight = std::move (right);
    return r;
}

//==============================================================================
void LimiterSelfTest::run (float frequencyHz, std::uint64_t sequence)
{
    double sr = 0.0;
    bool ready = false;
    {
        const juce::ScopedLock lock (processor.getBlockLock());
        sr = processor.getPreparedSampleRate();
        // A chain with a full preparation pending may be in the message thread's hands.
        ready = processor.getLimiterChain().isReady() && ! processor.isFullPreparationPending();
    }

    if (! (sr > 0.0) || ! ready)
    {
        running.store (false);
        return;
    }

    processor.suspendHostBlocks (true);

    try
    {
        measure (sr, frequencyHz, sequence);
    }
    catch (const std::exception&)
    {
        // Out of memory for the test's own vectors: the test ends without a result.
    }

    {
        // No tail of the test tone may reach the host's output once it resumes. The suspension still keeps
        // the blocks out of the chain; the preparation lock keeps a preparation out, and not the audio thread.
        const juce::ScopedLock lock (processor.getPreparationLock());
        if (! processor.isFullPreparationPending())
            processor.getLimiterChain().release (true, false);
    }

    processor.suspendHostBlocks (false);
    running.store (false);
}

void LimiterSelfTest::measure (double sr, float frequencyHz, std::uint64_t sequence)
{
    int spike = 0;
    const auto signal = makeSignal (sr, frequencyHz, spike);

    sleepUnlessStopped (50);

    // A block the audio thread began before the test started may still run; the chain is the test's only
    // once it has returned. The barrier is this side's half of the handshake: past it, a block either saw
    // the test running or shows its mark here. Without it the test cannot know, and ends without a result.
    if (! AsymmetricBarrier::heavy())
        return;

    while (processor.isAudioBlockInProgress() && ! stopRequested.load())
        std::this_thread::sleep_for (std::chrono::milliseconds (1));

    std::vector<float> left, right;
    if (! stopRequested.load() && render (signal, sr, left, right))
    {
        auto measured = analyse (std::move (left), std::move (right), sr, spike);
        measured.sequence = sequence;
        {
            const std::lock_guard<std::mutex> lock (resultLock);
            result = std::move (measured);
        }
        resultReady.store (true);
    }
}

bool LimiterSelfTest::render (const std::vector<float>& signal, double sr, std::vector<float>& left, std::vector<float>& right)
{
    auto record = std::make_unique<MultibandParameterSnapshot>();
    processor.getUpdateManager().getLiveSnapshot().copyTo (*record);

    // While the test runs the host's blocks stay out of the chain (suspended, and silenced by the block
    // driver); the preparation lock keeps the message thread's preparations out, without ever making the
    // audio thread wait for a rendered block.
    int blockSize = 0;
    {
        const juce::ScopedLock lock (processor.getPreparationLock());
        blockSize = processor.getPreparedBlockSize() >= 1 ? processor.getPreparedBlockSize() : 512;
        if (processor.isFullPreparationPending())
            return false;
        processor.updateAllParameters (*record);
    }

    const auto n = (int) signal.size();
    left.reserve ((size_t) n);
    right.reserve ((size_t) n);

    juce::AudioBuffer<float> block (2, std::min (blockSize, n));
    juce::MidiBuffer midi;

    for (int position = 0; position < n; position += blockSize)
    {
        if (stopRequested.load())
            return false;

        const auto m = std::min (blockSize, n - position);
        if (m != block.getNumSamples())
            block.setSize (2, m);

        for (int c = 0; c < 2; ++c)
            block.copyFrom (c, 0, signal.data() + position, m);

        {
            const juce::ScopedLock lock (processor.getPreparationLock());
            const auto& chain = processor.getLimiterChain();
            if (processor.getPreparedSampleRate() != sr || processor.isFullPreparationPending() || ! chain.isReady()
                || m > chain.getMaximumBlockSize())
                return false;   // prepared again meanwhile: this render no longer describes the chain

            processor.processChainBlock (block, midi, *record);
        }

        left.insert (left.end(), block.getReadPointer (0), block.getReadPointer (0) + m);
        right.insert (right.end(), block.getReadPointer (1), block.getReadPointer (1) + m);
    }

    return true;
}
