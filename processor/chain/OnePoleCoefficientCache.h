#pragma once

#include "processor/chain/ChainMath.h"

// The one-pole coefficient of the last time and rate asked for, so that a per-sample pass does not call
// exp() again while they stay the same.
class OnePoleCoefficientCache
{
public:
    float get (float timeMs, float sampleRate) noexcept
    {
        if (timeMs != ms || sampleRate != rate)
        {
            ms = timeMs;
            rate = sampleRate;
            coeff = ChainMath::onePoleCoefficient (timeMs, sampleRate);
        }

        return coeff;
    }

private:
    float ms = -1.0f, rate = 0.0f, coeff = 0.0f;
};
