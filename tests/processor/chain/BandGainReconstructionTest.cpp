/*
 * Checks how four band gains per channel are folded into one gain per channel. The helpers build a
 * pass result and a set of fold settings whose weights match their parameters, and foldOnce() runs
 * a single frame in the running state. A table fixes the result of each method by hand-computed
 * numbers. The remaining tests cover the clamping of the inputs, the band weights and their
 * caching, and the start-up states that ignore the method.
 */
#include "processor/chain/BandGainReconstruction.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
constexpr auto infinity = std::numeric_limits<float>::infinity();
constexpr auto notANumber = std::numeric_limits<float>::quiet_NaN();

PassResult resultWith (const std::array<float, 4>& left, const std::array<float, 4>& right)
{
    PassResult result;
    for (int band = 0; band < 4; ++band)
    {
        result.gain (band, 0) = left[(size_t) band];
        result.gain (band, 1) = right[(size_t) band];
    }
    return result;
}

// The weights are derived from the same tone, response and power that go into the settings. Tests
// that need the two to disagree overwrite s.weights afterwards.
BandGainReconstruction::FoldSettings foldSettings (int method, float power, float toneBalance = 0.0f, float response = 0.0f)
{
    BandGainReconstruction::FoldSettings s;
    s.method = method;
    s.power = power;
    s.toneBalance = toneBalance;
    s.frequencyResponse = response;
    s.weights = BandGainReconstruction::computeBlockWeights (toneBalance, response, power);
    return s;
}

// A fold whose cached weights are those of the settings (taken by one running-state frame).
float foldOnce (BandGainReconstruction& fold, const BandGainReconstruction::FoldSettings& s, const std::array<float, 4>& gains)
{
    // Both channels get the same gains and must give exactly the same result, so returning the
    // first one is enough.
    float channelGains[2];
    fold.reconstruct (resultWith (gains, gains), ToneStartUp::running, s, channelGains);
    EXPECT_EQ (channelGains[0], channelGains[1]);
    return channelGains[0];
}
} // namespace

TEST (BandGainReconstruction, ExtractionClampsAndTreatsNonFiniteAsNoReduction)
{
    // Negative infinity must come out as 1, not 0, so the test for finite values has to come
    // before the clamp to the range 0 to 1. The finite -0.5 does clamp to 0 and 1.7 to 1.
    const auto result = resultWith ({ infinity, notANumber, -0.5f, 1.7f }, { 0.3f, -infinity, 0.0f, 1.0f });
    BandGainReconstruction::BandGains out;
    BandGainReconstruction::extractBandGainReductions (result, out);

    const float expectedLeft[] { 1.0f, 1.0f, 0.0f, 1.0f };
    const float expectedRight[] { 0.3f, 1.0f, 0.0f, 1.0f };
    for (size_t band = 0; band < 4; ++band)
    {
        EXPECT_EQ (out[band][0], expectedLeft[band]) << "band " << band;
        EXPECT_EQ (out[band][1], expectedRight[band]) << "band " << band;
    }
}

//==============================================================================
struct MethodCase
{
    const char* name;
    int method;
    float power;
    std::array<float, 4> gains;
    float expected;
};

class BandGainReconstructionMethods : public ::testing::TestWithParam<MethodCase> {};

// Equal weights (tone balance 0, frequency response 0): 0.25 per band.
TEST_P (BandGainReconstructionMethods, FoldOfFourBandGains)
{
    const auto& c = GetParam();
    // A new object for each case, so no weights cached by an earlier case can take part.
    BandGainReconstruction fold;
    EXPECT_NEAR (foldOnce (fold, foldSettings (c.method, c.power), c.gains), c.expected, 1.0e-6f) << c.name;
}

// For gains 0.5, 1, 1, 1 the weighted sum is 0.25 * 3.5 = 0.875, which lies 0.375 above the
// smallest gain. Power 2 moves the smallest up by 0.3 of that, 0.5 + 0.1125 = 0.6125, and power 0
// moves it down to 0.3875. The mean square is 0.25 * 3.25 = 0.8125. With one band open, method 4
// has sum and mean square 0.25, so its factor is sqrt (0.25 / 0.0625) = 2 and the result 0.525.
// With all closed it must give 0 despite the zero divisor.
INSTANTIATE_TEST_SUITE_P (Table, BandGainReconstructionMethods, ::testing::Values (
    MethodCase { "smallest_at_power_1", 0, 1.0f, { 0.5f, 1.0f, 1.0f, 1.0f }, 0.5f },
    MethodCase { "smallest_eased_at_power_2", 0, 2.0f, { 0.5f, 1.0f, 1.0f, 1.0f }, 0.6125f },
    MethodCase { "smallest_pulled_down_at_power_0", 0, 0.0f, { 0.5f, 1.0f, 1.0f, 1.0f }, 0.5f - 0.375f * 0.3f },
    MethodCase { "weighted_sum", 1, 1.0f, { 0.5f, 1.0f, 1.0f, 1.0f }, 0.875f },
    MethodCase { "root_mean_square", 2, 1.0f, { 0.5f, 1.0f, 1.0f, 1.0f }, std::sqrt (0.8125f) },
    MethodCase { "blend_of_sum_and_smallest", 3, 1.0f, { 0.5f, 1.0f, 1.0f, 1.0f }, 0.7f * 0.875f + 0.3f * 0.5f },
    MethodCase { "spread_corrected", 4, 1.0f, { 0.5f, 1.0f, 1.0f, 1.0f }, 0.875f * std::sqrt (0.8125f / (0.875f * 0.875f)) * 1.05f },
    MethodCase { "spread_corrected_all_closed", 4, 1.0f, { 0.0f, 0.0f, 0.0f, 0.0f }, 0.0f },
    MethodCase { "spread_clamped_low_bands_open", 4, 1.0f, { 1.0f, 0.0f, 0.0f, 0.0f }, 0.25f * 2.0f * 1.05f },
    MethodCase { "unknown_method_is_the_sum", 7, 1.0f, { 0.2f, 0.4f, 0.6f, 0.8f }, 0.5f },
    MethodCase { "negative_method_is_the_sum", -1, 1.0f, { 0.2f, 0.4f, 0.6f, 0.8f }, 0.5f }),
    [] (const auto& testCase) { return std::string (testCase.param.name); });

//==============================================================================
TEST (BandGainReconstruction, WeightsFollowToneAndResponseAndAreNormalised)
{
    const auto equal = BandGainReconstruction::computeBlockWeights (0.0f, 0.0f, 1.0f);
    for (auto w : equal.normalised)
        EXPECT_FLOAT_EQ (w, 0.25f);
    // sum is the total before normalising: four raw weights of 1.
    EXPECT_FLOAT_EQ (equal.sum, 4.0f);

    // tone parts 1.48, 1.16, 0.84, 0.52; response parts 1, 0.9, 0.8, 0.7.
    const auto tilted = BandGainReconstruction::computeBlockWeights (0.48f, 0.3f, 1.0f);
    // Tone 0.48 shifts the bands by +0.48, +0.16, -0.16 and -0.48, and response 0.3 takes off 0,
    // 0.1, 0.2 and 0.3. The products add up to 1.48 + 1.044 + 0.672 + 0.364 = 3.56.
    const float raw[] { 1.48f, 1.16f * 0.9f, 0.84f * 0.8f, 0.52f * 0.7f };
    const auto sum = raw[0] + raw[1] + raw[2] + raw[3];
    EXPECT_NEAR (tilted.sum, sum, 1.0e-5f);
    for (size_t k = 0; k < 4; ++k)
        EXPECT_NEAR (tilted.normalised[k], raw[k] / sum, 1.0e-6f) << "band " << k;

    // The response part never falls below 0.01.
    const auto floored = BandGainReconstruction::computeBlockWeights (0.0f, 1.0f, 2.0f);
    // Multiplying by the sum undoes the normalising and gives the raw weight back. It is 0.01 even
    // at power 2, not 0.0001.
    EXPECT_NEAR (floored.normalised[3] * floored.sum, 0.01f, 1.0e-6f);
}

TEST (BandGainReconstruction, AllWeightsZeroFallBackToEqualWeights)
{
    // No parameter values in range give a zero sum, so the block weights are set by hand.
    BandGainReconstruction fold;
    auto s = foldSettings (1, 1.0f);
    // Dividing by this sum would not give a finite gain. Equal weights give 0.25 * 2.0 = 0.5.
    s.weights.sum = 0.0f;
    s.weights.normalised = { 0.0f, 0.0f, 0.0f, 0.0f };
    EXPECT_NEAR (foldOnce (fold, s, { 0.2f, 0.4f, 0.6f, 0.8f }), 0.5f, 1.0e-6f);
}

TEST (BandGainReconstruction, CachedWeightsRefreshOnlyWhenTheirParametersMove)
{
    BandGainReconstruction fold;
    const std::array<float, 4> gains { 0.2f, 1.0f, 1.0f, 1.0f };
    const auto flat = foldSettings (1, 1.0f, 0.0f, 0.0f);
    EXPECT_NEAR (foldOnce (fold, flat, gains), 0.8f, 1.0e-6f);

    // A change below the threshold keeps the cached (equal) weights even though the block weights differ.
    auto nudged = foldSettings (1, 1.0f, 0.0000005f, 0.0f);
    // Weights of a strong tilt are planted under a tone value that has barely moved. If the fold
    // took them over, the result would drop below 0.8.
    nudged.weights = BandGainReconstruction::computeBlockWeights (0.9f, 0.0f, 1.0f);
    EXPECT_NEAR (foldOnce (fold, nudged, gains), 0.8f, 1.0e-6f);

    const auto tilted = foldSettings (1, 1.0f, 0.9f, 0.0f);
    // Only the first band is below 1 and the weights add up to 1, so the sum is 1 less the missing
    // 0.8 times the first weight.
    EXPECT_NEAR (foldOnce (fold, tilted, gains), 1.0f - 0.8f * tilted.weights.normalised[0], 1.0e-6f);
    EXPECT_GT (tilted.weights.normalised[0], 0.25f);
}

TEST (BandGainReconstruction, StartUpTakesTheSmallestBandGainWhateverTheMethod)
{
    BandGainReconstruction fold;
    // The left minimum is 0.4. On the right the NaN counts as 1, so nothing there is below 1.
    const auto result = resultWith ({ 0.9f, 0.4f, 1.3f, 0.8f }, { 1.0f, 1.0f, notANumber, 1.0f });

    for (int method = 0; method < 5; ++method)
    {
        for (auto state : { ToneStartUp::firstFrame, ToneStartUp::secondFrame })
        {
            float gains[2];
            fold.reconstruct (result, state, foldSettings (method, 2.0f), gains);
            // Exact comparison is possible because a minimum picks one of the inputs and does no
            // arithmetic on it.
            EXPECT_EQ (gains[0], 0.4f) << "method " << method << " state " << (int) state;
            EXPECT_EQ (gains[1], 1.0f) << "method " << method << " state " << (int) state;
        }
    }

    // Filled with zeros first, so the ones expected below must have been written by the idle
    // state.
    float gains[2] = { 0.0f, 0.0f };
    fold.reconstruct (result, ToneStartUp::idle, foldSettings (1, 1.0f), gains);
    EXPECT_EQ (gains[0], 1.0f);
    EXPECT_EQ (gains[1], 1.0f);

    fold.reconstruct (result, ToneStartUp::running, foldSettings (1, 1.0f), gains);
    // The 1.3 enters the sum as 1.0, giving 0.25 * 3.1 = 0.775.
    EXPECT_NEAR (gains[0], 0.25f * (0.9f + 0.4f + 1.0f + 0.8f), 1.0e-6f);
}
