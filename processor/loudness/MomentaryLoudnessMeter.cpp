/*
 * Feeds audio to the momentary loudness algorithm in steps of at most MAX_FRAMES_PER_STEP frames
 * and keeps the latest finite reading in currentValue, with -100 standing for none. Each measuring
 * path runs beginBlock first, which carries out a pending reset and starts the state if release or
 * construction left it unstarted, then steps the algorithm, then hands the last result to
 * takeResult. The paired path does this for two meters in one loop and falls back to two separate
 * passes when the buffers cannot be walked together.
 */
#include "processor/loudness/MomentaryLoudnessMeter.h"
#include "processor/state/RequestFlag.h"

#include <algorithm>
#include <cmath>

namespace IXEN_LoudnessMomentary
{
MomentaryLoudnessMeter::MomentaryLoudnessMeter() noexcept : stateHandle (state) {}

MomentaryLoudnessMeter::~MomentaryLoudnessMeter() { release(); }

void MomentaryLoudnessMeter::prepare (double newSampleRate) noexcept
{
    // Only the rate is stored here; it is handed to the algorithm again with every step. The reset
    // that follows discards whatever was measured at the previous rate.
    sampleRate = std::isfinite (newSampleRate) && newSampleRate > 0.0 ? newSampleRate : 48000.0;
    reset();
}

void MomentaryLoudnessMeter::reset() noexcept
{
    // Cleared first, so a request made before this point is absorbed by this reset, while one
    // arriving later stays pending for the next block.
    resetRequested.store (false);
    // The algorithm's terminate call is paired with an earlier restart, so a state that was never
    // started, or was already released, skips it.
    if (initialised)
        loudness_momentary_terminate (stateHandle);
    restartMomentaryState (stateHandle);
    initialised = true;
    currentValue = -100.0f;
}

void MomentaryLoudnessMeter::release() noexcept
{
    if (initialised)
    {
        loudness_momentary_terminate (stateHandle);
        initialised = false;
    }
    currentValue = -100.0f;
}

// The return value tells the caller whether the state was restarted and the reading put back to
// -100.
bool MomentaryLoudnessMeter::applyPendingReset() noexcept
{
    if (! takeRequestFlag (resetRequested))
        return false;
    reset();
    return true;
}

void MomentaryLoudnessMeter::beginBlock() noexcept
{
    applyPendingReset();
    // Reached after construction or release without a prepare: measuring then starts by itself
    // with the stored sample rate.
    if (! initialised)
    {
        restartMomentaryState (stateHandle);
        initialised = true;
        currentValue = -100.0f;
    }
}

void MomentaryLoudnessMeter::takeResult (double result) noexcept
{
    // Finiteness is tested on the float that will be stored, so NaN and minus infinity both become
    // -100 and never reach a reader.
    const auto narrowed = (float) result;
    currentValue = std::isfinite (narrowed) ? narrowed : -100.0f;
}

float MomentaryLoudnessMeter::processSamples (const float* left, const float* right, int numSamples) noexcept
{
    // Runs before the argument checks, so a pending reset takes effect, and -100 is returned, even
    // when the call brings nothing to measure.
    beginBlock();
    if (left == nullptr || numSamples <= 0)
        return currentValue;
    if (right == nullptr)
        right = left;

    auto result = (double) currentValue;
    // Each step's result replaces the one before, so the block reports its last step. With a step
    // limit of 100, for example, 250 samples would run as 100, 100 and 50.
    for (int start = 0; start < numSamples; start += MAX_FRAMES_PER_STEP)
    {
        const auto n = std::min (MAX_FRAMES_PER_STEP, numSamples - start);
        result = loudness_momentary (stateHandle, left + start, right + start, n, sampleRate);
    }
    takeResult (result);
    return currentValue;
}

float MomentaryLoudnessMeter::processBuffer (const juce::AudioBuffer<float>& buffer) noexcept
{
    const auto channels = buffer.getNumChannels();
    // Leaves before beginBlock, so a pending reset keeps waiting for a buffer that has channels.
    if (channels <= 0)
        return currentValue;
    return processSamples (buffer.getReadPointer (0), buffer.getReadPointer (channels > 1 ? 1 : 0),
                           buffer.getNumSamples());
}

void MomentaryLoudnessMeter::processBuffers (MomentaryLoudnessMeter& first, const juce::AudioBuffer<float>& firstBuffer,
                                             MomentaryLoudnessMeter& second, const juce::AudioBuffer<float>& secondBuffer) noexcept
{
    measurePair (first, firstBuffer, second, secondBuffer, nullptr);
}

bool MomentaryLoudnessMeter::processBuffers (MomentaryLoudnessMeter& first, const juce::AudioBuffer<float>& firstBuffer,
                                             MomentaryLoudnessMeter& second, const juce::AudioBuffer<float>& secondBuffer,
                                             SquareWindow& window) noexcept
{
    return measurePair (first, firstBuffer, second, secondBuffer, &window);
}

bool MomentaryLoudnessMeter::measurePair (MomentaryLoudnessMeter& first, const juce::AudioBuffer<float>& firstBuffer,
                                          MomentaryLoudnessMeter& second, const juce::AudioBuffer<float>& secondBuffer,
                                          SquareWindow* window) noexcept
{
    const auto numSamples = firstBuffer.getNumSamples();
    // One loop needs two distinct states and equal, non-zero lengths. Otherwise the buffers are
    // measured one after the other; if both arguments are the same meter, it hears the first
    // buffer and then the second. The window is not fed on this path, hence false.
    if (&first == &second || firstBuffer.getNumChannels() <= 0 || secondBuffer.getNumChannels() <= 0
        || secondBuffer.getNumSamples() != numSamples || numSamples <= 0)
    {
        first.processBuffer (firstBuffer);
        second.processBuffer (secondBuffer);
        return false;
    }

    first.beginBlock();
    second.beginBlock();
    auto windowFed = false;

    const auto lastChannel = [] (const juce::AudioBuffer<float>& b) { return b.getNumChannels() > 1 ? 1 : 0; };
    // Each step record carries its own meter's state and rate, so the two meters may run at
    // different sample rates.
    MomentaryStep a { &first.stateHandle, nullptr, nullptr, first.sampleRate, 0.0 };
    MomentaryStep b { &second.stateHandle, nullptr, nullptr, second.sampleRate, 0.0 };
    for (int start = 0; start < numSamples; start += MAX_FRAMES_PER_STEP)
    {
        a.left = firstBuffer.getReadPointer (0, start);
        a.right = firstBuffer.getReadPointer (lastChannel (firstBuffer), start);
        b.left = secondBuffer.getReadPointer (0, start);
        b.right = secondBuffer.getReadPointer (lastChannel (secondBuffer), start);
        const auto n = std::min (MAX_FRAMES_PER_STEP, numSamples - start);
        // The wide path is taken for every step or for none, so the window never takes part of a block.
        if (window != nullptr)
            windowFed = loudness_momentary_both (a, b, n, *window);
        else
            loudness_momentary_both (a, b, n);
    }
    // After the loop the records hold the results of the final step, the same reading
    // processSamples would keep.
    first.takeResult (a.result);
    second.takeResult (b.result);
    return windowFed;
}
} // namespace IXEN_LoudnessMomentary
