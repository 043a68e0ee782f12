#include "processor/loudness/MomentaryLoudnessMeter.h"

#include <algorithm>
#include <cmath>

namespace IXEN_LoudnessMomentary
{
namespace
{
// A NaN would stay in the K-weighting filter's memory and stop the measurement until the next reset.
double finiteOrZero (float sample) noexcept { return std::isfinite (sample) ? (double) sample : 0.0; }
} // namespace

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
        for (int i = 0; i < n; ++i)
        {
            frameBuffer[i] = finiteOrZero (left[start + i]);
            frameBuffer[n + i] = finiteOrZero (right[start + i]);
        }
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
