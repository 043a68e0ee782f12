/*
 * Derives four attack and release times and their one-pole coefficients from one pair of times,
 * either equal for all bands or divided by a band scale that the tone balance and frequency
 * response set.
 */
#include "processor/chain/MultibandTimingParameters.h"

#include "processor/parameters/MultibandParameterSnapshot.h"

#include <algorithm>
#include <cmath>

MultibandTimingParameters MultibandTimingParameters::calculate (float attack, float release, float toneBalance,
                                                                float frequencyResponse, const MultibandParameterSnapshot& record,
                                                                double sampleRate) noexcept
{
    const auto fs = (float) sampleRate;
    // For example, 10 ms at 48000 Hz gives exp(-1000 / 480000), about 0.9979.
    const auto coeff = [fs] (float ms) { return ms > 0.0f && fs > 0.0f ? std::exp (-1000.0f / (ms * fs)) : 0.0f; };

    MultibandTimingParameters timing;

    // With the spread off, the band scales keep their default of 1.
    if (! record.attackReleaseScaleNew.load())
    {
        timing.attackMs.fill (attack);
        timing.releaseMs.fill (release);
        timing.attackCoeff.fill (coeff (attack));
        timing.releaseCoeff.fill (coeff (release));
        return timing;
    }

    const auto tb = std::clamp (toneBalance, -1.0f, 1.0f);
    const auto fr = std::clamp (frequencyResponse, 0.0f, 1.0f);
    const auto p = tb * fr;
    const auto attackScale = std::clamp (record.freq_attack_scale.load(), 0.0f, 1.0f);
    const auto releaseScale = std::clamp (record.freq_release_scale.load(), 0.0f, 1.0f);

    // Full response and balance (fr = 1, p = 1) give 0.55, 0.85, 1.15 and 1.45; zero response
    // gives 1 everywhere.
    timing.bandScale = { 1.0f - 0.3f * fr - 0.15f * p, 1.0f - 0.1f * fr - 0.05f * p,
                         1.0f + 0.1f * fr + 0.05f * p, 1.0f + 0.3f * fr + 0.15f * p };

    for (size_t k = 0; k < numBands; ++k)
    {
        auto& scale = timing.bandScale[k];
        scale = std::clamp (scale, 0.35f, 1.65f);
        // Dividing turns a small scale into a longer time: 10 ms at scale 0.55 and full attack
        // scale becomes about 18.2 ms, at 1.45 about 6.9 ms.
        timing.attackMs[k] = attack / std::max (0.1f, 1.0f + (scale - 1.0f) * attackScale);
        timing.releaseMs[k] = release / std::max (0.1f, 1.0f + (scale - 1.0f) * releaseScale);
        timing.attackCoeff[k] = coeff (timing.attackMs[k]);
        timing.releaseCoeff[k] = coeff (timing.releaseMs[k]);
    }

    return timing;
}
