#include "processor/loudness/MomentaryLoudnessMeter.h"

#include <algorithm>
#include <cmath>

namespace IXEN_LoudnessMomentary
{
MomentaryLoudnessMeter::MomentaryLoudnessMeter() noexcept : stateHandle (state) {}

MomentaryLoudnessMeter::~MomentaryLoudnessMeter() { release(); }

void MomentaryLoudnessMeter::prepare (double newSampleRate) noexcept
{
    sampleRate = std::isfinite (newSampleRate) && newSampleRate > 0.0 ? newSampleRate : 48000.0;
    reset();
}

void MomentaryLoudnessMeter::reset() noexcept
{
    resetRequested.store (false);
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

bool MomentaryLoudnessMeter::applyPendingReset() noexcept
{
    if (! resetRequested.exchange (false))
        return false;
    reset();
    return true;
}

float MomentaryLoudnessMeter::processSamples (const float* left, const float* right, int numSamples) noexcept
{
    applyPendingReset();
    if (! initialised)
    {
        restartMomentaryState (stateHandle);
        initialised = true;
        currentValue = -100.0f;
    }
    if (left == nullptr || numSamples <= 0)
        return currentValue;
    if (right == nullptr)
        right = left;

    auto result = (double) currentValue;
    for (int start = 0; start < numSamples; start += MAX_FRAMES_PER_STEP)
    {
        const auto n = std::min (MAX_FRAMES_PER_STEP, numSamples - start);
        std::copy (left + start, left + start + n, frameBuffer);
        std::copy (right + start, right + start + n, frameBuffer + n);
        const int size[2] { n, 2 };
        result = loudness_momentary (stateHandle, frameBuffer, size, sampleRate);
    }
    const auto narrowed = (float) result;
    currentValue = std::isfinite (narrowed) ? narrowed : -100.0f;
    return currentValue;
}

float MomentaryLoudnessMeter::processBuffer (const juce::AudioBuffer<float>& buffer) noexcept
{
    const auto channels = buffer.getNumChannels();
    if (channels <= 0)
        return currentValue;
    return processSamples (buffer.getReadPointer (0), buffer.getReadPointer (channels > 1 ? 1 : 0),
                           buffer.getNumSamples());
}
} // namespace IXEN_LoudnessMomentary
