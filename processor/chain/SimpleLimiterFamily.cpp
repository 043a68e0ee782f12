#include "processor/chain/SimpleLimiterFamily.h"

#include "processor/chain/ChainMath.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace
{
double riseCoefficient (double seconds, double sampleRate) noexcept
{
    return seconds != 0.0 || std::isnan (seconds) ? std::exp (-ChainMath::ln9 / (seconds * sampleRate)) : 0.0;
}

// The gain never settles at -inf or NaN: it could not come back from there once the input recovers.
constexpr double lowestGainDb = -1000.0;
} // namespace

double SimpleLimiterFamily::staticGainDb (double x, double t, double knee) noexcept
{
    const auto over = x - t;
    auto y = 2.0 * over > knee ? t : x;

    if (knee != 0.0 && 2.0 * std::abs (over) <= knee)
        y = x - (over + knee / 2.0) * (over + knee / 2.0) / (2.0 * knee);

    return y - x;
}

double SimpleLimiterFamily::levelBelowKnee (double threshold, double kneeDb) noexcept
{
    if (! (kneeDb >= 0.0) || ! (threshold > 0.0) || ! std::isfinite (threshold) || ! std::isfinite (kneeDb))
        return 0.0;

    return threshold * std::pow (10.0, -kneeDb / 40.0) * (1.0 - 1.0e-6);
}

float SimpleLimiterFamily::gainOfDecibels (double gainDb) noexcept
{
    // exp (x) for |x| < 2^-25 rounds to 1.0f; 1e-7 dB gives |x| < 1.2e-8.
    if (std::abs (gainDb) < 1.0e-7)
        return 1.0f;

    return (float) std::exp (gainDb * (std::numbers::ln10 / 20.0));   // 10^(gainDb / 20)
}

PassResult SimpleLimiterFamily::simpleFullSidechainPass (float peakLeft, float peakRight, const Settings& settings,
                                                         SimpleLimiterState& state, double sampleRate) noexcept
{
    if (! state.initialised || state.recomputeCoefficients)
    {
        state.initialised = true;
        state.attackCoeff = riseCoefficient (settings.attackSeconds, sampleRate);
        state.releaseCoeff = riseCoefficient (settings.releaseSeconds, sampleRate);
    }

    state.recomputeCoefficients = false;

    if (settings.threshold != state.thresholdSeen || settings.kneeDb != state.kneeSeen)
    {
        state.thresholdSeen = settings.threshold;
        state.kneeSeen = settings.kneeDb;
        state.thresholdDb = 20.0 * std::log10 ((double) settings.threshold);
        state.belowKnee = levelBelowKnee (settings.threshold, settings.kneeDb);
    }

    // Each channel's gain comes back as a value: kept in an array, the two stores were read back as one
    // wide load below, which cannot take its data from the store buffer and waits for them.
    const auto thresholdDb = state.thresholdDb;
    const auto channelGain = [&] (size_t c, float peak)
    {
        const auto level = std::max ((double) std::abs (peak), 2.220446049250313e-16);
        const auto target = level < state.belowKnee ? 0.0 : staticGainDb (20.0 * std::log10 (level), thresholdDb, settings.kneeDb);
        auto& gainDb = state.gainDb[c];
        const auto coeff = target <= gainDb ? state.attackCoeff : state.releaseCoeff;
        gainDb = coeff * gainDb + (1.0 - coeff) * target;

        if (! (gainDb >= lowestGainDb))
            gainDb = lowestGainDb;

        return gainOfDecibels (gainDb);
    };

    auto gainLeft = channelGain (0, peakLeft);
    auto gainRight = channelGain (1, peakRight);

    if (settings.link > 0.0f)
    {
        const auto smaller = std::min (gainLeft, gainRight);
        gainLeft = (1.0f - settings.link) * gainLeft + settings.link * smaller;
        gainRight = (1.0f - settings.link) * gainRight + settings.link * smaller;
    }

    PassResult result;
    result.gain (0, 0) = gainLeft;
    result.gain (0, 1) = gainRight;
    result.output (0, 0) = peakLeft * gainLeft;
    result.output (0, 1) = peakRight * gainRight;
    return result;
}
