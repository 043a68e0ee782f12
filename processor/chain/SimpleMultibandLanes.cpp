/*
 * Turns one frame of band samples into a linear gain per band and channel, lanes 2b and 2b + 1
 * being the channels of band b. Each pass stores the samples in the ring, takes their peaks,
 * refreshes stale coefficients and then smooths a target gain in decibels, which is the state
 * carried between passes. Changes to the ring's length or positions made through the methods here
 * also invalidate the peak windows, which would otherwise describe old contents.
 */
#include "processor/chain/SimpleMultibandLanes.h"

#include "processor/chain/ChainMath.h"

#include <algorithm>
#include <cmath>
#include <numbers>

void SimpleMultibandLanes::reserve (int peakCapacity, int laneLength)
{
    ring.reserve (laneLength);

    for (auto& window : peakWindows)
        window.reserve (peakCapacity);
}

double SimpleMultibandLanes::riseCoefficient (double ms) const noexcept
{
    // The divisor is the time in samples: 10 ms at 44100 Hz is 441. A time of 0 or less gives 0,
    // so the smoothing lands on its target in one pass.
    return ms > 0.0 ? std::exp (-ChainMath::ln9 / (sampleRate * ms / 1000.0)) : 0.0;
}

void SimpleMultibandLanes::computeCoefficients (const MultibandTimingParameters& timing, bool spreadOn) noexcept
{
    for (size_t band = 0; band < 4; ++band)
    {
        const auto source = spreadOn ? band : 0;
        attackCoeff[band] = riseCoefficient (timing.attackMs[source]);
        releaseCoeff[band] = riseCoefficient (timing.releaseMs[source]);
    }
}

PassResult SimpleMultibandLanes::process (const MultibandInputs& inputs, const Settings& settings,
                                          const MultibandTimingParameters& timing, bool spreadOn) noexcept
{
    PassResult result;
    const auto length = ring.getLength();
    std::array<float, numLanes> peaks {};
    ++writeCount;

    for (int lane = 0; lane < numLanes; ++lane)
    {
        const auto x = inputs.laneSample (lane);
        peaks[(size_t) lane] = x;

        // Without ring storage the lane's peak stays the current sample.
        if (length <= 0 || ! ring.hasLane (lane))
            continue;

        const auto w = std::clamp (ring.writePosition[(size_t) lane], 0, length - 1);
        ring.writePosition[(size_t) lane] = w;
        ring.write (lane, x, false);

        // The window is the current sample and `lookahead` earlier ones, capped by the ring: 64
        // asks for 65.
        if (settings.scanWindow)
            peaks[(size_t) lane] = peakWindows[(size_t) lane / 2].peak (lane % 2, ring.getReadPointer (lane), length, w,
                                                                          std::min (length, settings.lookahead + 1), writeCount);
    }

    if (! initialised || recomputeCoefficients)
    {
        initialised = true;
        recomputeCoefficients = false;
        computeCoefficients (timing, spreadOn);
    }

    // Negated equality instead of !=, in step with the NaN start value: NaN equals nothing, so the
    // first pass computes the factor.
    if (! (settings.family.kneeDb == kneeSeen))
    {
        kneeSeen = settings.family.kneeDb;
        belowKneeFactor = SimpleLimiterFamily::levelBelowKnee (1.0, settings.family.kneeDb);
    }

    // A band's threshold in dB only where one of its lanes reaches the knee (the clamp at -100 dB only
    // raises it, so a level below the knee of the unclamped threshold is below the clamped one's too).
    std::array<double, 4> thresholdDb {};
    std::array<bool, 4> thresholdDbKnown {};
    const auto thresholdDbOf = [&] (size_t band)
    {
        if (! thresholdDbKnown[band])
        {
            const auto threshold = (double) inputs.bandThresholds[band];
            thresholdDb[band] = threshold > 0.0 ? std::max (-100.0, 20.0 * std::log10 (threshold)) : -100.0;
            thresholdDbKnown[band] = true;
        }
        return thresholdDb[band];
    };

    const auto laneGain = [&] (size_t lane) __attribute__ ((always_inline))
    {
        const auto band = lane / 2;
        // The floor, about -313 dB, keeps silence from reaching log10 as 0.
        const auto level = std::max ((double) std::abs (peaks[lane]), 2.220446049250313e-16);
        const auto threshold = (double) inputs.bandThresholds[band];
        const auto belowKnee = threshold > 0.0 && level < threshold * belowKneeFactor;
        const auto target = belowKnee ? 0.0 : SimpleLimiterFamily::staticGainDb (20.0 * std::log10 (level), thresholdDbOf (band),
                                                                                 settings.family.kneeDb);
        auto& smoothed = gainDb[lane];
        // A gain below its target is recovering, hence release: from -6 dB towards 0 with a
        // coefficient of 0.9 it moves to -5.4.
        const auto coeff = smoothed < target ? releaseCoeff[band] : attackCoeff[band];
        smoothed = coeff * smoothed + (1.0 - coeff) * target;
        return SimpleLimiterFamily::gainOfDecibels (smoothed);
    };

    const auto k = settings.family.link;

    // The pair stays in registers: stored one by one and read back together it would wait on the stores.
    for (size_t band = 0; band < 4; ++band)
    {
        auto l = laneGain (2 * band);
        auto r = laneGain (2 * band + 1);

        if (k > 0.0f)
        {
            // Taken before either gain changes. With k = 0.5, gains 0.5 and 1 become 0.5 and 0.75;
            // gainDb keeps the unlinked values.
            const auto smaller = std::min (l, r);
            l = (1.0f - k) * l + k * smaller;
            r = (1.0f - k) * r + k * smaller;
        }

        result.gain ((int) band, 0) = l;
        result.gain ((int) band, 1) = r;
    }

    return result;
}

void SimpleMultibandLanes::resetSimpleMultibandSidechainState (const MultibandTimingParameters& timing) noexcept
{
    initialised = false;
    recomputeCoefficients = true;
    gainDb = {};

    for (size_t band = 0; band < 4; ++band)
    {
        // Provisional values that ignore the spread switch: the flags set above make the next pass
        // recompute them before use.
        attackCoeff[band] = riseCoefficient (timing.attackMs[band]);
        releaseCoeff[band] = riseCoefficient (timing.releaseMs[band]);
    }
}

void SimpleMultibandLanes::clearRing() noexcept
{
    ring.clear();
    zeroPositions();
}

void SimpleMultibandLanes::zeroPositions() noexcept
{
    ring.zeroPositions();
    ringChanged();
}

bool SimpleMultibandLanes::setLength (int numSamples) noexcept
{
    // An unchanged length keeps the peak windows valid.
    if (! ring.setLength (numSamples))
        return false;

    ringChanged();
    return true;
}

void SimpleMultibandLanes::ringChanged() noexcept
{
    for (auto& window : peakWindows)
        window.invalidate();
}
