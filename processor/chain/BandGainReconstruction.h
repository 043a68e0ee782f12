#pragma once

#include "processor/chain/PassResult.h"
#include "processor/chain/ToneStartUp.h"

#include <array>

// Folds the eight band gains of a multiband pass (four bands by two channels) into one gain per channel.
// While the multiband stage starts up the smallest band gain is taken; once it runs, one of five methods
// combines the four band gains of a channel, weighted per band by the tone balance, the frequency response
// and the reconstruction power. The weights are cached and refreshed only when those three move.
//
// Audio thread only.
class BandGainReconstruction
{
public:
    static constexpr int numBands = PassResult::numBands;

    using BandGains = std::array<std::array<float, 2>, numBands>;   // [band][channel]

    // The per-block weights: normalised per band, and the sum they were normalised by.
    struct BlockWeights
    {
        std::array<float, numBands> normalised {};
        float sum = 0.0f;
    };

    static BlockWeights computeBlockWeights (float toneBalance, float frequencyResponse, float power) noexcept;

    // Band gains clamped to 0..1; a non-finite gain counts as no reduction (1).
    static void extractBandGainReductions (const PassResult& result, BandGains& out) noexcept;

    // One gain from a channel's four band gains (low band first) by the given method; reads the cached weights.
    float calculateReconstructedGR (const std::array<float, numBands>& gains, int method, float power) const noexcept;

    struct FoldSettings
    {
        BlockWeights weights;
        float toneBalance = 0.0f, frequencyResponse = 0.0f, power = 1.0f;
        int method = 1;
    };

    // The two channel gains of a multiband pass, for the start-up state of the input stage.
    void reconstruct (const PassResult& result, ToneStartUp startUp, const FoldSettings& settings, float* channelGains) noexcept;

    const std::array<float, numBands>& getWeights() const noexcept { return reconstructionWeights; }
    void invalidate() noexcept { reconstructionWeightsValid = false; }

private:
    void refreshWeights (const FoldSettings& settings) noexcept;
    static float combine (int method, float power, float weighted, float weightedSquares, float smallest) noexcept;

    std::array<float, numBands> reconstructionWeights { 0.25f, 0.25f, 0.25f, 0.25f };
    bool reconstructionWeightsValid = false;
    float reconstructionToneBalance = 0.0f, reconstructionFrequencyResponse = 0.0f, reconstructionPower = 0.0f;
};
