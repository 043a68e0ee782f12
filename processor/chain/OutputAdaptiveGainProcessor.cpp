/*
 * Levels one stereo sample per call: smoothed reference and input levels give a target gain in dB,
 * the gain glides towards it, and a second gain then holds the result under the ceiling. State
 * carries over between calls, so samples must arrive in order.
 */
#include "processor/chain/OutputAdaptiveGainProcessor.h"

#include "processor/chain/SoftCeiling.h"

#include <algorithm>
#include <cmath>

void OutputAdaptiveGainProcessor::prepare (double newSampleRate, int newBlockSize) noexcept
{
    sampleRate = newSampleRate;
    blockSize = newBlockSize;
    numChannels = 2;
    prepared = true;
    enabled = true;
    rmsSmoother = 0.95f;
    peakSmoother = 0.9f;
    minGainDb = -12.0f;
    maxGainDb = 12.0f;
    ceiling = 1.0f;
    limiterRelease = 0.99f;
    crestComp = 0.5f;
    resetState();
}

void OutputAdaptiveGainProcessor::resetState() noexcept
{
    referenceLevel = {};
    inputLevel = {};
    gain = { 1.0f, 1.0f };
    safetyGain = { 1.0f, 1.0f };
    crestValues = { 1.0f, 1.0f };
}

float OutputAdaptiveGainProcessor::getCurrentGain (int channel) const noexcept
{
    const auto c = (size_t) std::clamp (channel, 0, 1);
    return gain[c] * safetyGain[c];
}

void OutputAdaptiveGainProcessor::processWithAdaptiveGain (const float* const* reference, const float* const* input,
                                                           float** output, int, int) noexcept
{
    if (! enabled)
        return;

    // Ordering the limits lets them be set either way round; std::clamp requires low not above
    // high.
    const auto lowDb = std::min (minGainDb, maxGainDb);
    const auto highDb = std::max (minGainDb, maxGainDb);

    for (size_t c = 0; c < 2; ++c)
    {
        const auto r = std::abs (reference[c][0]);
        const auto x = input[c][0];
        const auto ax = std::abs (x);
        const auto s = rmsSmoother;

        referenceLevel[c] = (1.0f - s) * r + s * referenceLevel[c];
        inputLevel[c] = (1.0f - s) * ax + s * inputLevel[c];

        // Each quotient is close to 1 for a sounding sample and 0 for a zero one, so crest is
        // about 1 when both sound.
        const auto crest = (r / (r + 1.0e-10f)) / (ax / (ax + 1.0e-10f) + 1.0e-10f);
        const auto ratio = ((crest - 1.0f) * crestComp + 1.0f) * (referenceLevel[c] / (inputLevel[c] + 1.0e-10f)) + 1.0e-10f;
        const auto targetDb = std::clamp (20.0f * std::log10 (std::max (ratio, 1.0e-10f)), lowDb, highDb);

        gain[c] = (1.0f - peakSmoother) * ::exp10f (targetDb / 20.0f) + peakSmoother * gain[c];
        const auto y = gain[c] * x;

        const auto g = softCeilingGain (std::abs (y), ceiling);
        // Taking the minimum makes the gain drop at once and recover slowly: from 1, g = 0.5 gives
        // 0.5, and a following g = 1 only 0.505.
        safetyGain[c] = std::min ((1.0f - limiterRelease) * g + limiterRelease * safetyGain[c], g);
        output[c][0] = safetyGain[c] * y;
    }
}
