/*
 * Folds the gains of the four bands into one gain for each of two channels. Weights for the bands
 * come from tone and response settings, and refreshWeights caches the normalised set that both the
 * scalar and the four-lane fold read. reconstruct picks the path by start-up state: unity gain
 * when idle, the smallest band gain in the first two frames, and the weighted fold afterwards.
 * Both folds end in combine, so a change to a method there reaches both.
 */
#include "processor/chain/BandGainReconstruction.h"

#include "processor/chain/FourLanes.h"

#include <algorithm>
#include <cmath>

// With fr at 0 and tb at 0.5 the raw weights are 1.5, 1.17, 0.83 and 0.5, sum 4, so band 0 gets
// 0.375 and band 3 gets 0.125.
BandGainReconstruction::BlockWeights BandGainReconstruction::computeBlockWeights (float tb, float fr, float kp) noexcept
{
    BlockWeights weights;
    std::array<float, numBands> w {};

    for (int k = 0; k < numBands; ++k)
    {
        const auto tonePart = (1.0f + tb) + (float) k * (-2.0f * tb) / 3.0f;
        // The floor of 0.01 keeps a strong response setting from turning a band's factor zero or
        // negative.
        const auto responsePart = std::max (0.01f, 1.0f + kp * (-fr * (float) k / 3.0f));
        w[(size_t) k] = tonePart * responsePart;
        weights.sum += w[(size_t) k];
    }

    if (weights.sum > 1.0e-6f)
        for (int k = 0; k < numBands; ++k)
            weights.normalised[(size_t) k] = w[(size_t) k] / weights.sum;

    return weights;
}

void BandGainReconstruction::extractBandGainReductions (const PassResult& result, BandGains& out) noexcept
{
    for (int band = 0; band < numBands; ++band)
    {
        for (int c = 0; c < 2; ++c)
        {
            const auto g = result.gain (band, c);
            // A NaN or infinite gain counts as 1, no reduction, so one bad band cannot spoil the
            // fold.
            out[(size_t) band][(size_t) c] = std::isfinite (g) ? std::clamp (g, 0.0f, 1.0f) : 1.0f;
        }
    }
}

float BandGainReconstruction::calculateReconstructedGR (const std::array<float, numBands>& g, int method, float power) const noexcept
{
    const auto& w = reconstructionWeights;
    auto weighted = 0.0f, weightedSquares = 0.0f;

    for (size_t k = 0; k < (size_t) numBands; ++k)
    {
        weighted += w[k] * g[k];
        weightedSquares += w[k] * g[k] * g[k];
    }

    return combine (method, power, weighted, weightedSquares, std::min ({ 1.0f, g[0], g[1], g[2], g[3] }));
}

float BandGainReconstruction::combine (int method, float power, float weighted, float weightedSquares, float smallest) noexcept
{
    switch (method)
    {
        case 0:
            // Power 1 gives the strictest band alone; each further unit moves 30 % towards the
            // weighted mean. With smallest 0.4, weighted 0.8 and power 2 the result is 0.52.
            return power == 1.0f ? smallest : smallest + (weighted - smallest) * ((power - 1.0f) * 0.3f);

        case 2:
            return std::sqrt (weightedSquares);

        case 3:
            return 0.7f * weighted + 0.3f * smallest;

        case 4:
        {
            // Spread is the weighted RMS over the weighted mean: 1 for equal gains, larger as the
            // bands differ. The guard avoids dividing by a mean near zero.
            auto spread = 1.0f;
            if (weighted * weighted > 1.0e-6f)
                spread = std::clamp (std::sqrt (weightedSquares / (weighted * weighted)), 0.5f, 2.0f);
            return weighted * spread * 1.05f;
        }

        default:
            return weighted;
    }
}

void BandGainReconstruction::refreshWeights (const FoldSettings& s) noexcept
{
    // Weights that change while these three settings stay within the tolerance are not picked up.
    const auto unchanged = reconstructionWeightsValid && std::abs (s.toneBalance - reconstructionToneBalance) <= 1.0e-6f
                        && std::abs (s.frequencyResponse - reconstructionFrequencyResponse) <= 1.0e-6f
                        && std::abs (s.power - reconstructionPower) <= 1.0e-6f;

    if (unchanged)
        return;

    // Without a usable sum the four bands count equally.
    if (s.weights.sum > 1.0e-6f)
        reconstructionWeights = s.weights.normalised;
    else
        reconstructionWeights.fill (0.25f);

    reconstructionToneBalance = s.toneBalance;
    reconstructionFrequencyResponse = s.frequencyResponse;
    reconstructionPower = s.power;
    reconstructionWeightsValid = true;
}

void BandGainReconstruction::reconstruct (const PassResult& result, ToneStartUp startUp, const FoldSettings& settings,
                                          float* channelGains) noexcept
{
    if (startUp == ToneStartUp::idle)
    {
        channelGains[0] = channelGains[1] = 1.0f;
        return;
    }

    BandGains gains;

    if (startUp == ToneStartUp::firstFrame || startUp == ToneStartUp::secondFrame)
    {
        extractBandGainReductions (result, gains);

        for (size_t c = 0; c < 2; ++c)
            channelGains[c] = std::min ({ 1.0f, gains[0][c], gains[1][c], gains[2][c], gains[3][c] });
        return;
    }

    refreshWeights (settings);

    // calculateReconstructedGR for both channels at once: the gains cleaned as extractBandGainReductions
    // cleans them and the weighted products four lanes at a time, then each channel's sums in band order.
    using namespace FourLanes;
    const auto& w = reconstructionWeights;
    // The gains lie band by band with two channels each, so every weight appears twice; band 3,
    // channel 1 is half 1, lane 3.
    const Floats weights[2] { Floats { w[0], w[0], w[1], w[1] }, Floats { w[2], w[2], w[3], w[3] } };
    Floats g[2], products[2], squares[2];

    for (size_t half = 0; half < 2; ++half)
    {
        const auto x = load (result.bandGains.data() + 4 * half);
        const auto clamped = select (x < splat (0.0f), splat (0.0f), select (splat (1.0f) < x, splat (1.0f), x));
        // NaN fails both comparisons above and passes through the clamp, so this select must come
        // last.
        g[half] = select (isFinite (x), clamped, splat (1.0f));
        products[half] = weights[half] * g[half];
        squares[half] = products[half] * g[half];
    }

    for (int c = 0; c < 2; ++c)
    {
        auto weighted = 0.0f, weightedSquares = 0.0f;

        for (int k = 0; k < numBands; ++k)
        {
            // Adding in band order keeps the rounding equal to the scalar version's.
            weighted += products[k / 2][2 * (k % 2) + c];
            weightedSquares += squares[k / 2][2 * (k % 2) + c];
        }

        const auto smallest = std::min ({ 1.0f, g[0][c], g[0][2 + c], g[1][c], g[1][2 + c] });
        channelGains[c] = combine (settings.method, settings.power, weighted, weightedSquares, smallest);
    }
}
