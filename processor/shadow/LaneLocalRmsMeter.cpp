#include "processor/shadow/LaneLocalRmsMeter.h"

#include <cmath>

void LaneLocalRmsMeter::prepare (int newWindowLength)
{
    windowLength = std::max (1, newWindowLength);
    window.setSize (4, windowLength, false, true, true);
    window.clear();
    sums = {};
    writePosition = 0;
    fed = false;
}

void LaneLocalRmsMeter::release()
{
    window.setSize (0, 0);
    windowLength = 0;
    sums = {};
    writePosition = 0;
    fed = false;
}

void LaneLocalRmsMeter::reset() noexcept
{
    if (windowLength > 0 && ! window.hasBeenCleared())
        window.clear();
    sums = {};
    writePosition = 0;
    fed = false;
}

void LaneLocalRmsMeter::feed (float inLeft, float inRight, float outLeft, float outRight) noexcept
{
    if (windowLength <= 0)
        return;

    const float values[4] = { inLeft, inRight, outLeft, outRight };
    for (int c = 0; c < 4; ++c)
    {
        auto* samples = window.getWritePointer (c);
        const auto old = (double) samples[writePosition];
        sums[(size_t) c] += (double) values[c] * values[c] - old * old;
        samples[writePosition] = values[c];
    }

    writePosition = (writePosition + 1) % windowLength;
    fed = true;
}

void LaneLocalRmsMeter::feedBlock (const float* inLeft, const float* inRight, const float* outLeft, const float* outRight,
                                   int numFrames) noexcept
{
    if (windowLength <= 0 || numFrames <= 0)
        return;

    const float* sources[4] = { inLeft, inRight, outLeft, outRight };
    auto* const* samples = window.getArrayOfWritePointers();

    for (int i = 0; i < numFrames; ++i)
    {
        for (int c = 0; c < 4; ++c)
        {
            const auto value = sources[c][i];
            const auto old = (double) samples[c][writePosition];
            sums[(size_t) c] += (double) value * value - old * old;
            samples[c][writePosition] = value;
        }

        if (++writePosition >= windowLength)
            writePosition = 0;
    }

    fed = true;
}

float LaneLocalRmsMeter::levelDb (int firstChannel) const noexcept
{
    if (windowLength <= 0)
        return -100.0f;

    auto loudest = -100.0f;
    for (int c = firstChannel; c < firstChannel + 2; ++c)
    {
        const auto rms = std::sqrt (std::max (0.0, sums[(size_t) c] / windowLength));
        if (rms > 0.000001)
            loudest = std::max (loudest, (float) (20.0 * std::log10 (rms)));
    }
    return loudest;
}
