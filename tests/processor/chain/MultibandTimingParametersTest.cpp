/*
 * Checks how one attack and one release time become four band times and their smoothing
 * coefficients. Each test fills a parameter record, passes it to calculate with the base times,
 * balance, response and sample rate, and compares the result with a table, literal times or exact
 * zeros. No state is shared, since each test builds its own record.
 */
#include "ChainTestSupport.h"

#include "processor/chain/MultibandTimingParameters.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace chaintest;

namespace
{
// The spread rows fit scales of 1 plus or minus 0.45 and 0.15, times response, times (2 + balance)
// / 3. Balance 0.48 and response 0.3 give an outer offset of 0.45 * 0.3 * 0.8267 = 0.1116. A
// balance of -1 narrows the spread to a third and does not reverse it.
struct SpreadCase
{
    const char* name;
    bool spread;
    float toneBalance, frequencyResponse, attackScale, releaseScale;
    std::array<float, 4> scales;
};

class MultibandTimingSpread : public ::testing::TestWithParam<SpreadCase> {};
} // namespace

TEST_P (MultibandTimingSpread, BandScalesAndTimes)
{
    const auto& c = GetParam();
    MultibandParameterSnapshot record;
    setRecordValue (record, "attackReleaseScaleNew", c.spread ? 1.0f : 0.0f);
    setRecordValue (record, "freq_attack_scale", c.attackScale);
    setRecordValue (record, "freq_release_scale", c.releaseScale);

    constexpr float attack = 10.0f, release = 200.0f;
    constexpr double rate = 48000.0;
    const auto timing = MultibandTimingParameters::calculate (attack, release, c.toneBalance, c.frequencyResponse, record, rate);

    for (size_t k = 0; k < 4; ++k)
    {
        EXPECT_NEAR (timing.bandScale[k], c.scales[k], 1.0e-6f) << c.name << " band " << k;

        const auto clampedAttackScale = std::clamp (c.attackScale, 0.0f, 1.0f);
        const auto clampedReleaseScale = std::clamp (c.releaseScale, 0.0f, 1.0f);
        // The band scale divides the time, so a scale above 1 shortens it. Release scale 0.5 with
        // band scale 0.85 gives 200 / (1 - 0.15 * 0.5) = 216.2 ms.
        const auto expectedAttack = c.spread ? attack / std::max (0.1f, 1.0f + (c.scales[k] - 1.0f) * clampedAttackScale) : attack;
        const auto expectedRelease = c.spread ? release / std::max (0.1f, 1.0f + (c.scales[k] - 1.0f) * clampedReleaseScale) : release;
        EXPECT_NEAR (timing.attackMs[k], expectedAttack, 1.0e-4f) << c.name << " band " << k;
        EXPECT_NEAR (timing.releaseMs[k], expectedRelease, 1.0e-3f) << c.name << " band " << k;
        // The spread time goes in, not the base time: 10 ms at 48 kHz is 480 samples, so the
        // coefficient is exp(-1 / 480), about 0.99792.
        EXPECT_NEAR (timing.attackCoeff[k], std::exp (-1000.0 / (expectedAttack * rate)), 1.0e-6) << c.name;
        EXPECT_NEAR (timing.releaseCoeff[k], std::exp (-1000.0 / (expectedRelease * rate)), 1.0e-6) << c.name;
    }
}

INSTANTIATE_TEST_SUITE_P (Table, MultibandTimingSpread, ::testing::Values (
    SpreadCase { "off_ignores_balance_and_response", false, 1.0f, 1.0f, 1.0f, 1.0f, { 1.0f, 1.0f, 1.0f, 1.0f } },
    SpreadCase { "on_without_response", true, 0.7f, 0.0f, 1.0f, 1.0f, { 1.0f, 1.0f, 1.0f, 1.0f } },
    SpreadCase { "on_full", true, 1.0f, 1.0f, 1.0f, 1.0f, { 0.55f, 0.85f, 1.15f, 1.45f } },
    SpreadCase { "on_negative_balance", true, -1.0f, 1.0f, 1.0f, 0.5f, { 0.85f, 0.95f, 1.05f, 1.15f } },
    SpreadCase { "on_defaults", true, 0.48f, 0.3f, 0.05f, 0.05f, { 0.8884f, 0.9628f, 1.0372f, 1.1116f } },
    SpreadCase { "inputs_clamped", true, 3.0f, 2.0f, -1.0f, 4.0f, { 0.55f, 0.85f, 1.15f, 1.45f } }),
    [] (const auto& testCase) { return std::string (testCase.param.name); });

TEST (MultibandTimingParameters, FullSpreadShortensTheHighBands)
{
    MultibandParameterSnapshot record;
    setRecordValue (record, "attackReleaseScaleNew", 1.0f);
    setRecordValue (record, "freq_attack_scale", 1.0f);
    setRecordValue (record, "freq_release_scale", 1.0f);
    const auto timing = MultibandTimingParameters::calculate (10.0f, 100.0f, 1.0f, 1.0f, record, 44100.0);

    const float expected[] { 18.18f, 11.76f, 8.70f, 6.90f };
    for (size_t k = 0; k < 4; ++k)
        EXPECT_NEAR (timing.attackMs[k], expected[k], 0.01f) << "band " << k;
}

TEST (MultibandTimingParameters, ZeroTimesAndNoRateGiveZeroCoefficients)
{
    MultibandParameterSnapshot record;
    // A time of -5 ms put into the exponential would give exp(1 / 240), which is above 1, so such
    // times need a coefficient of exactly 0.
    auto timing = MultibandTimingParameters::calculate (0.0f, -5.0f, 0.0f, 0.0f, record, 48000.0);
    for (size_t k = 0; k < 4; ++k)
    {
        EXPECT_EQ (timing.attackCoeff[k], 0.0f);
        EXPECT_EQ (timing.releaseCoeff[k], 0.0f);
    }

    setRecordValue (record, "attackReleaseScaleNew", 1.0f);
    setRecordValue (record, "freq_attack_scale", 1.0f);
    timing = MultibandTimingParameters::calculate (10.0f, 50.0f, 1.0f, 1.0f, record, 0.0);
    EXPECT_NEAR (timing.attackMs[0], 10.0f / 0.55f, 1.0e-4f);   // the times are still spread
    for (size_t k = 0; k < 4; ++k)
    {
        EXPECT_EQ (timing.attackCoeff[k], 0.0f);
        EXPECT_EQ (timing.releaseCoeff[k], 0.0f);
    }
}
