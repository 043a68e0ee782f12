/*
 * Checks a crossover that splits stereo audio into four bands at three frequencies, using a
 * reference design computed here in double precision. The helpers build that design, evaluate its
 * complex response and fetch the crossover's live sections, so the tests can compare coefficients
 * first and filtered audio second. Rates near a stored table must load the table itself, while
 * other rates must follow the formula with clamped splits. The remaining tests compare the
 * crossover's entry points with one another, expecting exact equality between single frames, whole
 * buffers and interleaved blocks. Filter state carries over between calls, so compared instances
 * must receive the same samples in the same order.
 */
#include "processor/chain/CrossoverCoefficients.h"
#include "processor/chain/IxenCrossoverFilter.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <complex>
#include <numbers>
#include <random>
#include <vector>

namespace
{
using Row = std::array<double, 5>;   // b0, b1, b2, a1, a2
using Design = std::array<std::array<Row, 3>, 4>;   // [group][point]

// The bilinear designs written out again here, independently of the code under test.
Design designInDouble (double rate, std::array<double, 3> frequencies, double inverseQ)
{
    // Groups 0 to 3 are second-order low-pass, first-order low-pass, second-order high-pass and
    // first-order high-pass. Rows are scaled so that a0 is 1 and is not stored, and the
    // first-order rows keep b2 and a2 at zero so that one layout fits them all.
    Design d {};
    for (size_t p = 0; p < 3; ++p)
    {
        // The tangent prewarps the split so that the bilinear transform puts the edge at the
        // requested frequency. For 160 Hz at 44100 Hz t is about 0.0113986, which gives the
        // first-order low-pass b0 = t / (t + 1) = 0.0112701.
        const auto t = std::tan (std::numbers::pi * frequencies[p] / rate);
        const auto k = 1.0 / t;
        auto c = 1.0 / (1.0 + inverseQ * k + k * k);
        // At 0 Hz the numerator sums to 4c and so does the denominator, so the low-pass passes DC
        // with a gain of exactly one.
        d[0][p] = { c, 2.0 * c, c, 2.0 * c * (1.0 - k * k), c * (1.0 - inverseQ * k + k * k) };
        d[1][p] = { t / (t + 1.0), t / (t + 1.0), 0.0, (t - 1.0) / (t + 1.0), 0.0 };
        // The high-pass is written in t where the low-pass used k = 1 / t, so it needs its own
        // normaliser before the next row is filled.
        c = 1.0 / (1.0 + inverseQ * t + t * t);
        d[2][p] = { c, -2.0 * c, c, 2.0 * c * (t * t - 1.0), c * (1.0 - inverseQ * t + t * t) };
        // This has the same pole as the first-order low-pass at this split, so those two sections
        // on their own add up to one at every frequency.
        d[3][p] = { 1.0 / (t + 1.0), -1.0 / (t + 1.0), 0.0, (t - 1.0) / (t + 1.0), 0.0 };
    }
    return d;
}

// Lets the tests address a live section by the same group and point numbers as Design. The
// reference points into the crossover and must not outlive it.
const juce::dsp::IIR::Filter<float>& sectionOf (const IxenCrossoverFilter& crossover, int group, int point, int channel)
{
    const auto& p = crossover.getPoint (point);
    // The order here has to match the group order of designInDouble and of the coefficient tables,
    // otherwise sections are compared with the wrong rows.
    const IxenCrossoverFilter::CrossoverPoint::Pair* pairs[] = { &p.lowPass2, &p.lowPass1, &p.highPass2, &p.highPass1 };
    return (*pairs[group])[(size_t) channel];
}

// How far apart two floats are, in units in the last place.
int ulpsApart (float a, float b)
{
    // Counts representable floats from the smaller value up to the larger one. Equal values give
    // 0, and the count stops at 1000 so that values far apart cannot keep the loop running.
    int steps = 0;
    for (auto x = std::min (a, b); x < std::max (a, b) && steps < 1000; ++steps)
        x = std::nextafter (x, std::max (a, b));
    return steps;
}

// Evaluates the section on the unit circle. The feedback terms are added in the denominator, so a1
// and a2 must carry the sign of the transfer function and not that of a difference equation that
// adds them.
std::complex<double> responseOf (const Row& row, double hz, double rate)
{
    const auto z1 = std::polar (1.0, -2.0 * std::numbers::pi * hz / rate);   // z^-1
    return (row[0] + row[1] * z1 + row[2] * z1 * z1) / (1.0 + row[3] * z1 + row[4] * z1 * z1);
}

// Each band's response from the stated topology: a third-order edge is a second-order and a first-order
// section at the same split.
std::array<std::complex<double>, 4> bandResponses (const Design& d, double hz, double rate)
{
    // Sections in series multiply their complex responses. Each of the two is about 3 dB down at
    // its split, so an edge is about 6 dB down there.
    const auto edge = [&] (int secondOrder, int firstOrder, int point)
    { return responseOf (d[(size_t) secondOrder][(size_t) point], hz, rate) * responseOf (d[(size_t) firstOrder][(size_t) point], hz, rate); };
    const auto low = [&] (int point) { return edge (0, 1, point); };
    const auto high = [&] (int point) { return edge (2, 3, point); };
    // An inner band takes the high edge of its lower split and the low edge of its upper one. Band
    // 2 has no factor from split 0, so the model expects no trace of that split in it.
    return { low (0), high (0) * low (1), high (1) * low (2), high (2) };
}

// The floor turns a gain of zero into -240 dB instead of minus infinity.
double toDb (double gain) { return 20.0 * std::log10 (std::max (gain, 1.0e-12)); }
} // namespace

//==============================================================================
struct StoredRateCase
{
    const char* name;
    double rate;
    // Points to a set defined with the tables; the case does not own it.
    const CrossoverCoefficients::Set* table;
};

class IxenCrossoverFilterStoredRates : public ::testing::TestWithParam<StoredRateCase> {};

// Recomputes each stored coefficient from the design with splits at 160, 800 and 4000 Hz and an
// inverse Q of the square root of 2. One unit in the last place is allowed for rounding to float.
TEST_P (IxenCrossoverFilterStoredRates, TableIsTheDesignAtExactSplitsToFloatPrecision)
{
    const auto& c = GetParam();
    const auto design = designInDouble (c.rate, { 160.0, 800.0, 4000.0 }, std::numbers::sqrt2);

    for (int group = 0; group < 4; ++group)
        for (int point = 0; point < 3; ++point)
            for (int k = 0; k < 5; ++k)
            {
                const auto stored = (*c.table)[(size_t) CrossoverCoefficients::index (group, point, k)];
                const auto expected = (float) design[(size_t) group][(size_t) point][(size_t) k];
                EXPECT_LE (ulpsApart (stored, expected), 1)
                    << c.name << " group " << group << " point " << point << " coefficient " << k << ": " << stored << " vs " << expected;
            }
}

// The table must win over the requested splits when the rate is less than 1 Hz away. The designed
// case at 44101.5 Hz covers the other side of that limit.
TEST_P (IxenCrossoverFilterStoredRates, NearTheRateTheTableIsLoadedWhateverTheSplitFrequencies)
{
    const auto& c = GetParam();

    for (const auto offset : { -0.99, 0.0, 0.99 })
    {
        IxenCrossoverFilter crossover;
        // These splits differ from the table's on purpose: a filter designed from them would fail
        // the exact comparison below.
        crossover.setCrossoverFrequencies (100.0f, 1000.0f, 9000.0f);
        crossover.prepare (c.rate + offset, 512);

        for (int group = 0; group < 4; ++group)
            for (int point = 0; point < 3; ++point)
                for (int channel = 0; channel < 2; ++channel)
                {
                    // Five values are read from every section, so first-order sections must also
                    // be held in second-order form with explicit zeros.
                    const auto* raw = sectionOf (crossover, group, point, channel).coefficients->getRawCoefficients();
                    for (int k = 0; k < 5; ++k)
                        ASSERT_EQ (raw[k], (*c.table)[(size_t) CrossoverCoefficients::index (group, point, k)])
                            << c.name << " offset " << offset << " group " << group << " point " << point;
                }
    }
}

INSTANTIATE_TEST_SUITE_P (Rates, IxenCrossoverFilterStoredRates, ::testing::Values (
    StoredRateCase { "r44100", 44100.0, &CrossoverCoefficients::SR_44100::coefficients },
    StoredRateCase { "r48000", 48000.0, &CrossoverCoefficients::SR_48000::coefficients },
    StoredRateCase { "r88200", 88200.0, &CrossoverCoefficients::SR_88200::coefficients },
    StoredRateCase { "r96000", 96000.0, &CrossoverCoefficients::SR_96000::coefficients },
    StoredRateCase { "r176400", 176400.0, &CrossoverCoefficients::SR_176400::coefficients },
    StoredRateCase { "r192000", 192000.0, &CrossoverCoefficients::SR_192000::coefficients }),
    [] (const auto& testCase) { return std::string (testCase.param.name); });

// Anchors one table to literal numbers, so that a mistake shared by the table and the formula
// above would still show.
TEST (IxenCrossoverFilterTables, FirstRowsAt44100MatchThePublishedValues)
{
    const auto& t = CrossoverCoefficients::SR_44100::coefficients;
    using namespace CrossoverCoefficients;
    EXPECT_FLOAT_EQ (t[index (lowPass2, 0, 0)], 0.000127849678f);
    EXPECT_FLOAT_EQ (t[index (lowPass2, 0, 1)], 0.000255699357f);
    EXPECT_FLOAT_EQ (t[index (lowPass2, 0, 2)], 0.000127849678f);
    // By the formula k is about 87.730 and c about 0.00012785, so a1 = 2c(1 - k * k) comes to
    // about -1.96776.
    EXPECT_FLOAT_EQ (t[index (lowPass2, 0, 3)], -1.96776414f);
    EXPECT_FLOAT_EQ (t[index (lowPass2, 0, 4)], 0.968275547f);
    EXPECT_FLOAT_EQ (t[index (lowPass1, 0, 0)], 0.0112700993f);
    EXPECT_FLOAT_EQ (t[index (lowPass1, 0, 1)], 0.0112700993f);
    EXPECT_FLOAT_EQ (t[index (lowPass1, 0, 3)], -0.977459788f);
    // The unused second-order terms must be exactly zero, so no tolerance is given here.
    EXPECT_EQ (t[index (lowPass1, 0, 2)], 0.0f);
    EXPECT_EQ (t[index (highPass1, 2, 4)], 0.0f);
}

//==============================================================================
// Rates without a table: the Q = 0.7071 design from the split frequencies, limited to 20 Hz .. 0.45 x rate.
struct DesignedCase
{
    const char* name;
    double rate;
    // What the caller asks for, next to the splits the filter is expected to be designed at once
    // the limits have been applied.
    std::array<float, 3> requested;
    std::array<double, 3> designedAt;
};

class IxenCrossoverFilterDesigned : public ::testing::TestWithParam<DesignedCase> {};

// The splits are set after prepare, so new coefficients only have to be in place once a frame has
// been processed. Reading them before that call would not test the update.
TEST_P (IxenCrossoverFilterDesigned, CoefficientsFollowTheDesignFormula)
{
    const auto& c = GetParam();
    IxenCrossoverFilter crossover;
    crossover.prepare (c.rate, 256);
    crossover.setCrossoverFrequencies (c.requested[0], c.requested[1], c.requested[2]);
    std::array<std::array<float, 2>, 4> bands {};
    crossover.processFrame (0.0f, 0.0f, bands);   // takes the update

    // This is 1 / 0.7071 = 1.4142271, slightly above the 1.4142136 of the stored tables, and the
    // tolerance below is tight enough for the choice to matter.
    const auto design = designInDouble (c.rate, c.designedAt, 1.4142271);

    for (int group = 0; group < 4; ++group)
        for (int point = 0; point < 3; ++point)
        {
            const auto* raw = sectionOf (crossover, group, point, 1).coefficients->getRawCoefficients();
            for (int k = 0; k < 5; ++k)
            {
                const auto expected = design[(size_t) group][(size_t) point][(size_t) k];
                // The relative part allows for float rounding; the small absolute part keeps the
                // bound above zero where the expected coefficient is zero.
                EXPECT_NEAR (raw[k], expected, 2.0e-7 * std::abs (expected) + 1.0e-12)
                    << c.name << " group " << group << " point " << point << " coefficient " << k;
            }
        }
}

// At 32000 Hz the upper limit is 0.45 x 32000 = 14400 Hz, so a request for 5, 800 and 20000 Hz is
// designed at 20, 800 and 14400 Hz.
INSTANTIATE_TEST_SUITE_P (Rates, IxenCrossoverFilterDesigned, ::testing::Values (
    DesignedCase { "r32000", 32000.0, { 160.0f, 800.0f, 4000.0f }, { 160.0, 800.0, 4000.0 } },
    DesignedCase { "r22050", 22050.0, { 160.0f, 800.0f, 4000.0f }, { 160.0, 800.0, 4000.0 } },
    DesignedCase { "just_off_44100", 44101.5, { 160.0f, 800.0f, 4000.0f }, { 160.0, 800.0, 4000.0 } },
    DesignedCase { "limits_at_32000", 32000.0, { 5.0f, 800.0f, 20000.0f }, { 20.0, 800.0, 14400.0 } }),
    [] (const auto& testCase) { return std::string (testCase.param.name); });

//==============================================================================
// A swept sine: every band follows the response of its edges, and the bands add up to no more than the
// input and to no less than two third-order edges crossing at -6 dB allow (about -10.4 dB between splits).
class IxenCrossoverFilterSweep : public ::testing::TestWithParam<double> {};

TEST_P (IxenCrossoverFilterSweep, BandsAndTheirSumFollowTheDesign)
{
    const auto rate = GetParam();
    // The expected response has to use the same inverse Q as the filter, and that depends on
    // whether this rate has a stored set.
    const auto stored = CrossoverCoefficients::findStoredSet (rate) != nullptr;
    const auto design = designInDouble (rate, { 160.0, 800.0, 4000.0 }, stored ? std::numbers::sqrt2 : 1.4142271);

    // The highest value starts far below any expected sum so that the first measurement replaces
    // it.
    auto lowestSumDb = 0.0, highestSumDb = -100.0;

    for (int step = 0; step <= 40; ++step)
    {
        // Step 40 would be 25 x 2^10 = 25600 Hz, which only the 96000 Hz run reaches; the lower
        // rates leave the loop at 0.4 x rate.
        const auto hz = 25.0 * std::pow (2.0, step * 0.25);   // quarter octaves from 25 Hz
        if (hz > 0.4 * rate)
            break;

        // A new filter for each frequency keeps the tail of the previous sine out of the
        // measurement. No splits are set, so the defaults have to be the 160, 800 and 4000 Hz of
        // the design above.
        IxenCrossoverFilter crossover;
        crossover.prepare (rate, 512);

        // Amplitudes from the mean square over a whole number of periods, which sampled peaks would miss.
        const auto settle = (int) (rate * 0.4) + (int) (20.0 * rate / hz);
        // Forty periods, rounded to whole samples: at 25 Hz and 44100 Hz that is 70560 samples,
        // after 17640 + 35280 = 52920 samples of settling.
        const auto measure = (int) std::round (40.0 * rate / hz);
        std::array<double, 4> bandSquares {};
        auto sumSquares = 0.0;
        std::array<std::array<float, 2>, 4> bands {};

        for (int i = 0; i < settle + measure; ++i)
        {
            const auto x = (float) std::sin (2.0 * std::numbers::pi * hz * i / rate);
            // The second channel gets the negated input, so its output must be the exact negative
            // of the first, which the loop checks sample by sample.
            crossover.processFrame (x, -x, bands);

            if (i < settle)
                continue;

            auto sum = 0.0;
            for (size_t b = 0; b < 4; ++b)
            {
                bandSquares[b] += (double) bands[b][0] * bands[b][0];
                // The bands are added sample by sample because their phases differ; adding their
                // amplitudes would overstate the sum.
                sum += bands[b][0];
                ASSERT_EQ (bands[b][1], -bands[b][0]) << "channels are filtered alike";
            }
            sumSquares += sum * sum;
        }

        // A sine of amplitude A has a mean square of A * A / 2, hence the factor of 2 under the
        // root.
        const auto amplitude = [measure] (double squares) { return std::sqrt (2.0 * squares / measure); };
        std::array<double, 4> bandAmplitude {};
        for (size_t b = 0; b < 4; ++b)
            bandAmplitude[b] = amplitude (bandSquares[b]);
        const auto sumAmplitude = amplitude (sumSquares);

        const auto expected = bandResponses (design, hz, rate);
        const auto expectedSum = expected[0] + expected[1] + expected[2] + expected[3];

        for (size_t b = 0; b < 4; ++b)
        {
            // Far down the slope a tiny absolute error is large in dB, so quiet bands are not held
            // to the 0.1 dB limit. They still count in the sum.
            if (toDb (std::abs (expected[b])) > -40.0)
            {
                EXPECT_NEAR (toDb (bandAmplitude[b]), toDb (std::abs (expected[b])), 0.1) << "band " << b << " at " << hz << " Hz";
            }
        }

        EXPECT_NEAR (toDb (sumAmplitude), toDb (std::abs (expectedSum)), 0.1) << "sum at " << hz << " Hz";
        lowestSumDb = std::min (lowestSumDb, toDb (sumAmplitude));
        highestSumDb = std::max (highestSumDb, toDb (sumAmplitude));

        // Covers the steps at 25 and 29.7 Hz, and at the top those from about 18100 Hz, which only
        // the 96000 Hz run gets to.
        if (hz < 32.0 || hz > 17000.0)
        {
            EXPECT_NEAR (toDb (sumAmplitude), 0.0, 0.25) << "far from the splits the sum is the input, at " << hz << " Hz";
        }
    }

    EXPECT_LE (highestSumDb, 0.05);
    EXPECT_GE (lowestSumDb, -10.6);
}

// 44100 and 96000 Hz run on stored tables and 32000 Hz on a computed design. The rate is cast to
// an integer because a test name may not contain a decimal point.
INSTANTIATE_TEST_SUITE_P (Rates, IxenCrossoverFilterSweep, ::testing::Values (44100.0, 96000.0, 32000.0),
                          [] (const auto& testCase) { return "r" + std::to_string ((int) testCase.param); });

//==============================================================================
TEST (IxenCrossoverFilter, OneFrameAtATimeEqualsOneLongBuffer)
{
    constexpr double rate = 48000.0;
    std::mt19937 random (3);
    std::uniform_real_distribution<float> noise (-1.0f, 1.0f);
    juce::AudioBuffer<float> input (2, 2000);
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < input.getNumSamples(); ++i)
            input.setSample (c, i, noise (random));

    IxenCrossoverFilter whole, frames;
    // One instance is prepared for the whole buffer and the other for single frames, so the result
    // must not depend on the prepared block size either.
    whole.prepare (rate, 2000);
    frames.prepare (rate, 1);

    // The band buffers start out empty, so process has to size them itself.
    std::array<juce::AudioBuffer<float>, 4> wholeBands;
    whole.process (input, wholeBands);

    std::array<juce::AudioBuffer<float>, 4> frameBands;
    juce::AudioBuffer<float> frame (2, 1);

    // The filter state in frames is all that links one call to the next. Exact equality holds only
    // if nothing is restarted or smoothed per call.
    for (int i = 0; i < input.getNumSamples(); ++i)
    {
        frame.setSample (0, 0, input.getSample (0, i));
        frame.setSample (1, 0, input.getSample (1, i));
        frames.process (frame, frameBands);

        for (int b = 0; b < 4; ++b)
        {
            ASSERT_EQ (frameBands[(size_t) b].getNumSamples(), 1);
            for (int c = 0; c < 2; ++c)
                ASSERT_EQ (frameBands[(size_t) b].getSample (c, 0), wholeBands[(size_t) b].getSample (c, i)) << "band " << b << " sample " << i;
        }
    }
}

TEST (IxenCrossoverFilter, AResetRequestStartsEveryBandFromZeroState)
{
    IxenCrossoverFilter used, fresh;
    used.prepare (44100.0, 64);
    fresh.prepare (44100.0, 64);

    std::array<std::array<float, 2>, 4> bands {}, freshBands {};
    for (int i = 0; i < 3000; ++i)
        used.processFrame (std::sin (0.05f * (float) i), std::cos (0.11f * (float) i), bands);

    // The request has to take effect before the very next frame is filtered, since the comparison
    // starts with that frame.
    used.requestReset();

    for (int i = 0; i < 200; ++i)
    {
        // An impulse followed by silence exposes leftover state, because nothing else would drive
        // the output after the first sample.
        const auto x = i == 0 ? 1.0f : 0.0f;
        used.processFrame (x, -x, bands);
        fresh.processFrame (x, -x, freshBands);
        ASSERT_EQ (bands, freshBands) << "sample " << i;
    }
}

TEST (IxenCrossoverFilter, ExtraChannelsKeepTheInputAndBandsTakeItsSize)
{
    IxenCrossoverFilter crossover;
    crossover.prepare (48000.0, 16);

    juce::AudioBuffer<float> input (3, 16);
    // At any index the three channels are 0.1 apart, so a band that copied the wrong channel would
    // be caught.
    for (int c = 0; c < 3; ++c)
        for (int i = 0; i < 16; ++i)
            input.setSample (c, i, 0.1f * (float) (c + 1) + 0.01f * (float) i);

    std::array<juce::AudioBuffer<float>, 4> bands;
    crossover.process (input, bands);

    // The third channel has no filter, so it must appear unchanged in each of the four bands.
    for (const auto& band : bands)
    {
        ASSERT_EQ (band.getNumChannels(), 3);
        ASSERT_EQ (band.getNumSamples(), 16);
        for (int i = 0; i < 16; ++i)
            EXPECT_EQ (band.getSample (2, i), input.getSample (2, i));
    }
}

// The block split runs four sections side by side; each band must still be, to the bit, what the frame split
// gives, whatever the block sizes, the gain and a missing channel, and with frame and block calls taking turns
// on one filter state.
TEST (IxenCrossoverFilter, BlockSplitIsTheFrameSplitToTheBit)
{
    struct Case
    {
        const char* name;
        double rate;
        float gain;
        bool mono;
    };

    for (const auto& c : { Case { "48k", 48000.0, 1.0f, false }, Case { "44k1_gain", 44100.0, 1.7f, false },
                           Case { "50k_designed", 50000.0, 0.3f, false }, Case { "96k_mono", 96000.0, 2.0f, true } })
    {
        // The seed is the same for each case, so cases differ only in rate, gain and the missing
        // channel.
        std::mt19937 random (11);
        std::uniform_real_distribution<float> noise (-1.0f, 1.0f);
        std::vector<float> left (3000), right (3000);
        for (size_t i = 0; i < left.size(); ++i)
        {
            left[i] = noise (random);
            right[i] = i % 500 == 7 ? 40.0f : noise (random);   // occasional spikes far above full scale
        }

        IxenCrossoverFilter byFrame, byBlock;
        byFrame.prepare (c.rate, 512);
        byBlock.prepare (c.rate, 512);

        std::array<std::array<float, 2>, 4> bands {};
        // Eight values per frame, with band b and channel ch at 8 * i + 2 * b + ch. Band 2,
        // channel 1 of frame 3 is at 24 + 4 + 1 = 29. The room is for 512 frames, the largest size
        // below.
        std::vector<float> lanes (8 * 512);
        size_t start = 0;

        // Each size is used twice, which takes 2 x 717 = 1434 of the 3000 samples. The empty block
        // must leave the filter state as it was.
        for (int size : { 1, 64, 7, 512, 0, 130, 3 })
        {
            for (int repeat = 0; repeat < 2; ++repeat, start += (size_t) size)
            {
                // Every other turn the block filter takes its frames one at a time, like the frame filter.
                const auto oneByOne = repeat == 1;

                if (oneByOne)
                {
                    for (size_t i = 0; i < (size_t) size; ++i)
                    {
                        // processFrame has no gain argument, so the product is formed here and
                        // must round exactly as the scaling inside processBlock does.
                        byBlock.processFrame (left[start + i] * c.gain, c.mono ? 0.0f : right[start + i] * c.gain, bands);
                        for (size_t b = 0; b < 4; ++b)
                            for (size_t ch = 0; ch < 2; ++ch)
                                lanes[8 * i + 2 * b + ch] = bands[b][ch];
                    }
                }
                else
                {
                    // A null right channel must give the same result as feeding zeros to the frame
                    // form.
                    byBlock.processBlock (left.data() + start, c.mono ? nullptr : right.data() + start, c.gain, size, lanes.data());
                }

                // The reference filter runs after the block filter's output is already in lanes,
                // so bands can be reused for its results.
                for (size_t i = 0; i < (size_t) size; ++i)
                {
                    byFrame.processFrame (left[start + i] * c.gain, c.mono ? 0.0f : right[start + i] * c.gain, bands);

                    // Bit patterns are compared because == would accept 0.0 in place of -0.0.
                    for (size_t b = 0; b < 4; ++b)
                        for (size_t ch = 0; ch < 2; ++ch)
                            ASSERT_EQ (std::bit_cast<uint32_t> (lanes[8 * i + 2 * b + ch]), std::bit_cast<uint32_t> (bands[b][ch]))
                                << c.name << " frame " << start + i << " band " << b << " channel " << ch;
                }
            }
        }
    }
}
