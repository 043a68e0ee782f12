/*
 * Checks the designed filter pair through its coefficients at 48 and 44.1 kHz and through its
 * frequency response at a range of rates. The two helpers turn coefficients into a gain in dB,
 * which makes designs for different rates comparable even though their coefficients differ.
 */
#include "processor/loudness/KWeighting.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <string>

namespace
{
// Evaluates the section's transfer function on the unit circle. A section holds three numerator
// and then three denominator coefficients; c[3] is taken to be 1 and not read. For the 48 kHz
// pre-filter at 0 Hz, both sums come to about 0.0418, giving 0 dB.
double sectionGainDb (const KWeighting::Section& c, double frequency, double rate)
{
    const auto z = std::polar (1.0, -2.0 * 3.14159265358979323846 * frequency / rate);   // z^-1
    const auto h = (c[0] + c[1] * z + c[2] * z * z) / (1.0 + c[4] * z + c[5] * z * z);
    return 20.0 * std::log10 (std::abs (h));
}

double gainDb (double frequency, double rate)
{
    const auto c = KWeighting::design (rate);
    // The sections run in series, so their gains in dB add up.
    return sectionGainDb (c.preFilter, frequency, rate) + sectionGainDb (c.highPass, frequency, rate);
}
} // namespace

TEST (KWeighting, At48kHzUsesThePublishedCoefficients)
{
    const auto c = KWeighting::design (48000.0);
    const KWeighting::Section pre { 1.53512485958697, -2.69169618940638, 1.19839281085285,
                                    1.0,              -1.69065929318241, 0.73248077421585 };
    const KWeighting::Section high { 1.0, -2.0, 1.0, 1.0, -1.99004745483398, 0.99007225036621 };
    // Exact equality holds only if the design returns these very constants at 48 kHz; a computed
    // result could differ in the last bits.
    EXPECT_EQ (c.preFilter, pre);
    EXPECT_EQ (c.highPass, high);

    // The design formula reproduces them to rounding just beside 48 kHz.
    const auto near = KWeighting::design (48000.0 * (1.0 + 1e-12));
    for (size_t i = 0; i < 6; ++i)
    {
        EXPECT_NEAR (near.preFilter[i], pre[i], 1e-9) << i;
        // Every entry is divided by the leading numerator coefficient. With a leading denominator
        // of 1, index 3 compares its reciprocal with 1, so that coefficient must itself be very
        // close to 1.
        EXPECT_NEAR (near.highPass[i] / near.highPass[0], high[i], 1e-9) << i;
    }
}

TEST (KWeighting, At44100HzMatchesTheReferenceDesign)
{
    const auto c = KWeighting::design (44100.0);
    const KWeighting::Section pre { 1.53084123005035, -2.65097999515473, 1.16907907992159,
                                    1.0,              -1.66365511325602, 0.712595428073225 };
    const KWeighting::Section high { 0.999560064542514, -1.99912012908503, 0.999560064542514,
                                     1.0,               -1.9891696736298,  0.989199035787039 };
    for (size_t i = 0; i < 6; ++i)
    {
        EXPECT_NEAR (c.preFilter[i], pre[i], 1e-13) << i;
        EXPECT_NEAR (c.highPass[i], high[i], 1e-13) << i;
    }
}

// At every rate the response follows the 48 kHz reference filter through the audio band: the shelf and
// the high-pass corners stay put instead of moving with the rate.
class KWeightingResponse : public ::testing::TestWithParam<double> {};

TEST_P (KWeightingResponse, FollowsTheReferenceResponse)
{
    const auto rate = GetParam();
    for (auto f : { 10.0, 20.0, 38.0, 60.0, 100.0, 300.0, 997.0, 1682.0, 3000.0, 6000.0, 10000.0 })
    {
        // Keeps the comparison away from the Nyquist frequency. At 32 kHz the limit is 11200 Hz,
        // so even the 10000 Hz point is still checked.
        if (f > 0.35 * rate)
            continue;
        EXPECT_NEAR (gainDb (f, rate), gainDb (f, 48000.0), 0.05) << f << " Hz";
    }
}

TEST_P (KWeightingResponse, HasTheShelfAndHighPassShape)
{
    const auto rate = GetParam();
    EXPECT_NEAR (gainDb (997.0, rate), 0.691, 0.01);          // what the -0.691 offset cancels
    // The probe scales with the rate, from 9600 Hz at 32 kHz to 57600 Hz at 192 kHz.
    EXPECT_NEAR (gainDb (0.3 * rate, rate), 4.0, 0.05);      // the shelf's plateau
    EXPECT_LT (gainDb (20.0, rate), -1.0);
    EXPECT_LT (gainDb (5.0, rate), -15.0);
}

INSTANTIATE_TEST_SUITE_P (Rates, KWeightingResponse,
                          ::testing::Values (32000.0, 44100.0, 48000.0, 50000.0, 88200.0, 96000.0, 192000.0),
                          [] (const auto& p) { return std::to_string ((int) p.param); });
