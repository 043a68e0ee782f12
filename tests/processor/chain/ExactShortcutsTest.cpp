// The chain's faster paths must give exactly what the plain computation gives: the soft-knee computer's
// quiet-level and unity-gain shortcuts and its exponential, the standard stage's programme-dependent times, and
// the crossover's own second-order sections.
#include "processor/chain/ChainMath.h"
#include "processor/chain/IxenCrossoverFilter.h"
#include "processor/chain/LookaheadDetector.h"
#include "processor/chain/SimpleLimiterFamily.h"
#include "processor/chain/StandardLimiterFamily.h"
#include "support/ScopedVectorPaths.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>
#include <numbers>
#include <random>
#include <type_traits>
#include <vector>

namespace
{
// The soft-knee pass as it reads without shortcuts: both logarithms and the exponential every time.
struct PlainSimplePass
{
    double attack = 0.0, release = 0.0;
    double gainDb[2] {};

    float gain (int c, float peak, const SimpleLimiterFamily::Settings& s)
    {
        const auto thresholdDb = 20.0 * std::log10 ((double) s.threshold);
        const auto levelDb = 20.0 * std::log10 (std::max ((double) std::abs (peak), 2.220446049250313e-16));
        const auto target = SimpleLimiterFamily::staticGainDb (levelDb, thresholdDb, s.kneeDb);
        const auto coeff = target <= gainDb[c] ? attack : release;
        gainDb[c] = coeff * gainDb[c] + (1.0 - coeff) * target;
        if (! (gainDb[c] >= -1000.0))
            gainDb[c] = -1000.0;
        return (float) std::exp (gainDb[c] * (std::numbers::ln10 / 20.0));
    }
};

double riseCoefficient (double seconds, double rate)
{
    return std::exp (-2.1972245773362196 / (seconds * rate));
}
} // namespace

// Levels swept through and around the knee (quiet stretches, loud bursts, values a hair either side of the
// knee's lower edge), for hard and soft knees and thresholds near and far below full scale.
TEST (ExactShortcuts, SimplePassGivesTheGainsOfThePlainComputation)
{
    constexpr double rate = 48000.0;
    struct Case { float threshold, knee; };
    const Case cases[] = { { 1.0f, 0.0f }, { 0.5f, 6.0f }, { 0.0316f, 12.0f }, { 0.9f, 0.5f }, { 1.0e-4f, 3.0f } };
    std::mt19937 random (11);
    std::uniform_real_distribution<float> unit (0.0f, 1.0f);

    for (const auto& c : cases)
    {
        const SimpleLimiterFamily::Settings settings { c.threshold, c.knee, 0.0005f, 0.05f, 0.0f };
        SimpleLimiterState state;
        PlainSimplePass plain { riseCoefficient ((double) settings.attackSeconds, rate), riseCoefficient ((double) settings.releaseSeconds, rate) };
        const auto edge = (float) (c.threshold * std::pow (10.0, -c.knee / 40.0));

        for (int i = 0; i < 40000; ++i)
        {
            float peaks[2];
            for (auto& p : peaks)
            {
                const auto kind = i % 4000 < 1500 ? 0 : i % 4000 < 2500 ? 1 : 2;
                p = kind == 0 ? 0.3f * edge * unit (random)                                  // quiet
                  : kind == 1 ? edge * (1.0f + 4.0e-6f * (unit (random) - 0.5f))               // at the edge
                              : c.threshold * 4.0f * unit (random);                             // loud
                p = std::nextafter (p, unit (random) < 0.5f ? 0.0f : 2.0f);
            }

            const auto result = SimpleLimiterFamily::simpleFullSidechainPass (peaks[0], peaks[1], settings, state, rate);
            for (int ch = 0; ch < 2; ++ch)
                ASSERT_EQ (result.gain (0, ch), plain.gain (ch, peaks[ch], settings))
                    << "threshold " << c.threshold << " knee " << c.knee << " sample " << i << " channel " << ch;
        }
    }
}

TEST (ExactShortcuts, NoLevelUnderTheQuietBoundReachesTheKnee)
{
    for (const auto threshold : { 1.0, 0.5, 0.01, 1.0e-5 })
        for (const auto knee : { 0.0, 0.1, 6.0, 24.0 })
        {
            const auto bound = SimpleLimiterFamily::levelBelowKnee (threshold, knee);
            ASSERT_GT (bound, 0.0);
            auto level = std::nextafter (bound, 0.0);
            for (int i = 0; i < 1000; ++i, level = std::nextafter (level, 0.0))
                ASSERT_EQ (SimpleLimiterFamily::staticGainDb (20.0 * std::log10 (level), 20.0 * std::log10 (threshold), knee), 0.0);
        }

    EXPECT_EQ (SimpleLimiterFamily::levelBelowKnee (1.0, -3.0), 0.0);   // no shortcut for a negative knee
    EXPECT_EQ (SimpleLimiterFamily::levelBelowKnee (0.0, 3.0), 0.0);
    EXPECT_EQ (SimpleLimiterFamily::levelBelowKnee (std::nan (""), 3.0), 0.0);
}

TEST (ExactShortcuts, UnityGainShortcutMatchesTheExponential)
{
    for (auto g = 1.0e-6; g > 1.0e-14; g *= 0.93)
        for (const auto sign : { -1.0, 1.0 })
            ASSERT_EQ (SimpleLimiterFamily::gainOfDecibels (sign * g), (float) std::exp (sign * g * (std::numbers::ln10 / 20.0))) << g;

    EXPECT_EQ (SimpleLimiterFamily::gainOfDecibels (0.0), 1.0f);
    EXPECT_EQ (SimpleLimiterFamily::gainOfDecibels (-6.0), (float) std::exp (-6.0 * (std::numbers::ln10 / 20.0)));
}

// The gain of a decibel value is rounded to single precision exactly as the library's double exponential would
// round: over the whole range the smoothed gain can take, beyond it, and at values whose exponential lies a hair
// from the midpoint between two floats (where a merely accurate exponential rounds the other way).
TEST (ExactShortcuts, DecibelGainsRoundLikeTheLibraryExponential)
{
    const auto reference = [] (double gainDb) { return (float) std::exp (gainDb * (std::numbers::ln10 / 20.0)); };
    const auto same = [] (float a, float b) { return a == b || (std::isnan (a) && std::isnan (b)); };
    const auto check = [&] (double a, double b)
    {
        const auto pair = SimpleLimiterFamily::gainsOfDecibels (a, b);
        const auto expectA = std::abs (a) < 1.0e-7 ? 1.0f : reference (a);
        const auto expectB = std::abs (b) < 1.0e-7 ? 1.0f : reference (b);
        return same (pair[0], expectA) && same (pair[1], expectB) && same (SimpleLimiterFamily::gainOfDecibels (a), expectA);
    };

    std::mt19937_64 random (3);
    std::uniform_real_distribution<double> range (-1000.0, 0.0), near (-1.0e-3, 0.0);

    for (int i = 0; i < 1000000; ++i)
    {
        const auto a = i % 5 == 0 ? near (random) : range (random);
        const auto b = i % 3 == 0 ? -std::ldexp (1.0, -(i % 60)) : range (random);
        ASSERT_TRUE (check (a, b)) << a << " " << b;
    }

    // Gains whose exponential is within a few ulps of a rounding midpoint, from unity down to -750 dB.
    int nearMidpoints = 0;
    for (auto f = 0.9999999f; f > 1.0e-37f; f *= 0.9993f)
    {
        const auto midpoint = 0.5 * ((double) f + (double) std::nextafter (f, 0.0f));
        for (const auto ulps : { -3, -1, 0, 1, 3 })
        {
            const auto gainDb = 20.0 * std::log10 (midpoint) + ulps * 1.0e-15;
            ASSERT_TRUE (check (gainDb, -gainDb * 0.5)) << gainDb;
            ++nearMidpoints;
        }
    }
    EXPECT_GT (nearMidpoints, 100000);

    const double edges[] = { 0.0, -0.0, 1.0e-7, -1.0e-7, -9.9e-8, -1000.0, -755.0, -760.0, -1.0e5, 6.0, 1000.0,
                             std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                             std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::denorm_min() };
    for (const auto a : edges)
        for (const auto b : edges)
            EXPECT_TRUE (check (a, b)) << a << " " << b;
}

// The programme-dependent times of the standard stage take their one-pole coefficients from the library's
// single-precision exponential; the faster form must give the same floats for the arguments those times
// produce (down to -2.75 at 8 kHz), here every 211th float of the range and its neighbour.
TEST (ExactShortcuts, SinglePrecisionExponentialRoundsLikeTheLibrary)
{
    const auto library = [] (double x) { return std::exp ((float) x); };

    // Negative floats in order of their bit patterns, from just below -0 to -2.75.
    for (auto bits = std::bit_cast<uint32_t> (-0.0f) + 1; bits < std::bit_cast<uint32_t> (-2.75f); bits += 211)
    {
        const auto x = std::bit_cast<float> (bits), neighbour = std::bit_cast<float> (bits + 1);
        const auto pair = ChainMath::roundedExpPair (x, neighbour, ChainMath::singleExpBand, library);
        ASSERT_EQ (pair[0], std::exp (x)) << x;
        ASSERT_EQ (pair[1], std::exp (neighbour)) << neighbour;
    }

    for (const auto x : { 0.0f, -0.0f, -1.0e-30f, -std::numeric_limits<float>::denorm_min(), -87.5f, -100.0f, 1.0f,
                          -std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN() })
    {
        const auto pair = ChainMath::roundedExpPair (x, -0.5f, ChainMath::singleExpBand, library);
        EXPECT_TRUE (pair[0] == std::exp (x) || (std::isnan (pair[0]) && std::isnan (x))) << x;
        EXPECT_EQ (pair[1], std::exp (-0.5f));
    }
}

// With programme-dependent times each channel's coefficients are, sample by sample, the one-pole
// coefficients of 2 t / crest from that channel's crest trackers, exactly as the plain form computes them.
TEST (ExactShortcuts, StandardAutomaticTimesGiveThePlainCoefficients)
{
    constexpr float rate = 48000.0f;
    IxenSlidingMaxBank bank;
    StandardLimiterFamily standard { bank, DetectionMode::live };
    standard.reserve();
    standard.setSampleRate (rate);
    standard.ring.setLength (1472);
    standard.ring.prewarmDetectors (bank, 48000);
    standard.designSmoothing (0.2f);

    std::mt19937 random (9);
    std::uniform_real_distribution<float> noise (-1.0f, 1.0f);
    const bool modes[][2] = { { true, true }, { true, false }, { false, true } };

    for (const auto& mode : modes)
    {
        StandardLimiterFamily::Settings settings { 0.7f, 0.3f, 0.995f, 0.4f, 12.0f, 40 };
        settings.autoAttack = mode[0];
        settings.autoRelease = mode[1];
        const auto plain = [&] (float ms) { return ChainMath::onePoleCoefficient (std::max (0.05f, ms), rate); };

        for (int i = 0; i < 30000; ++i)
        {
            const auto loud = i % 6000 < 2000 ? 2.0f : 0.1f;
            standard.standardFullSidechainPass (loud * noise (random), i % 7 == 0 ? 0.0f : loud * noise (random), settings);

            for (size_t c = 0; c < 2; ++c)
            {
                const auto meanSquare = standard.crestMeanSquare[c];
                const auto crest = meanSquare > 0.0f ? std::sqrt (standard.crestPeakSquare[c] / meanSquare) : 1.0f;
                const auto attack = 2.0f * settings.attackMs / crest;
                if (settings.autoAttack)
                {
                    ASSERT_EQ (standard.followers[c].attackCoeff, plain (attack)) << i;
                }
                if (settings.autoRelease)
                {
                    ASSERT_EQ (standard.followers[c].releaseCoeff, plain (2.0f * settings.releaseMs / crest - attack)) << i;
                }
            }
        }
    }
}

// The envelope's attack/release choice and the gain above unity, kept as vector masks, pick what the plain
// comparisons pick for every pairing of awkward values: NaN, zeros of either sign, infinities, subnormals.
TEST (ExactShortcuts, RegisterChoicesPickLikeThePlainComparisons)
{
    constexpr auto inf = std::numeric_limits<float>::infinity();
    const auto nan = std::numeric_limits<float>::quiet_NaN();
    const float values[] = { nan, -inf, -2.0f, -1.0f, -0.0f, 0.0f, 1.0e-40f, 0.5f, 1.0f, std::nextafter (1.0f, 2.0f),
                             3.0f, std::numeric_limits<float>::max(), inf };
    const auto same = [] (float a, float b) { return std::bit_cast<std::uint32_t> (a) == std::bit_cast<std::uint32_t> (b); };

    for (const auto a : values)
    {
        for (const auto b : values)
            EXPECT_TRUE (same (ChainMath::chooseAbove (a, b, 0.25f, -0.0f), a > b ? 0.25f : -0.0f)) << a << " > " << b;

        const auto plainGain = a > 1.0f && a < inf ? 1.0f / a : 1.0f;
        EXPECT_TRUE (same (ChainMath::gainOfEnvelope (a), plainGain)) << a;
    }
}

// The primitives' plain forms, which targets without vector registers build, give the bits of their vector
// forms for every pairing (and triple) of awkward values.
TEST (ExactShortcuts, PlainPrimitivesGiveTheBitsOfTheVectorForms)
{
    using ChainMath::Form;
    constexpr auto inf = std::numeric_limits<float>::infinity();
    const auto nan = std::numeric_limits<float>::quiet_NaN();
    const float values[] = { nan, -nan, -inf, -2.0f, -1.0f, -0.0f, 0.0f, std::numeric_limits<float>::denorm_min(), 1.0e-40f,
                             0.5f, 1.0f, std::nextafter (1.0f, 2.0f), 3.0f, std::numeric_limits<float>::max(), inf };
    const auto bits = [] (auto v) { return std::bit_cast<std::conditional_t<sizeof (v) == 4, std::uint32_t, std::uint64_t>> (v); };

    for (const auto a : values)
    {
        EXPECT_EQ (bits (ChainMath::gainOfEnvelope<Form::plain> (a)), bits (ChainMath::gainOfEnvelope<Form::vector> (a))) << a;

        for (const auto b : values)
        {
            SCOPED_TRACE (::testing::Message() << a << ", " << b);
            EXPECT_EQ (bits (ChainMath::greaterOf<Form::plain> (a, b)), bits (ChainMath::greaterOf<Form::vector> (a, b)));
            EXPECT_EQ (bits (ChainMath::chooseAbove<Form::plain> (a, b, 0.25f, -0.0f)), bits (ChainMath::chooseAbove<Form::vector> (a, b, 0.25f, -0.0f)));

            for (const auto condition : { false, true })
            {
                EXPECT_EQ (bits (ChainMath::choose<Form::plain> (condition, a, b)), bits (ChainMath::choose<Form::vector> (condition, a, b)));
                EXPECT_EQ (bits (ChainMath::choose<Form::plain> (condition, (double) a, (double) b)),
                           bits (ChainMath::choose<Form::vector> (condition, (double) a, (double) b)));
            }

            // A crest tracker holding a and b, given each value as the next square.
            for (const auto square : values)
            {
                auto plainPeak = a, plainMean = b, vectorPeak = a, vectorMean = b;
                ChainMath::trackCrest<Form::plain> (plainPeak, plainMean, square, 0.99f);
                ChainMath::trackCrest<Form::vector> (vectorPeak, vectorMean, square, 0.99f);
                EXPECT_EQ (bits (plainPeak), bits (vectorPeak)) << square;
                EXPECT_EQ (bits (plainMean), bits (vectorMean)) << square;
            }
        }
    }
}

// The paired exponential's plain form (each value on its own) gives its vector form's floats in both bands: over
// the range it computes itself, across its edges, where one value of the pair falls back to the library, and for
// values no exponential of this range takes.
TEST (ExactShortcuts, PlainExponentialPairGivesTheVectorFormsFloats)
{
    using ChainMath::Form;
    const auto singleExp = [] (double x) { return std::exp ((float) x); };
    const auto doubleExp = [] (double x) { return (float) std::exp (x); };
    const auto same = [] (std::array<float, 2> p, std::array<float, 2> q)
    { return std::bit_cast<std::uint64_t> (p) == std::bit_cast<std::uint64_t> (q); };
    const auto check = [&] (double x0, double x1)
    {
        return same (ChainMath::roundedExpPair<Form::plain> (x0, x1, ChainMath::singleExpBand, singleExp),
                     ChainMath::roundedExpPair<Form::vector> (x0, x1, ChainMath::singleExpBand, singleExp))
               && same (ChainMath::roundedExpPair<Form::plain> (x0, x1, ChainMath::doubleExpBand, doubleExp),
                        ChainMath::roundedExpPair<Form::vector> (x0, x1, ChainMath::doubleExpBand, doubleExp));
    };

    std::mt19937_64 random (17);
    std::uniform_real_distribution<double> range (-90.0, 1.0);
    for (int i = 0; i < 300000; ++i)
    {
        const auto x0 = range (random), x1 = i % 4 == 0 ? x0 * 0.5 : range (random);
        ASSERT_TRUE (check (x0, x1)) << x0 << " " << x1;
        ASSERT_TRUE (check ((float) x0, (float) x1)) << (float) x0 << " " << (float) x1;   // the arguments of the single form
    }

    const double edges[] = { 0.0, -0.0, -87.0, std::nextafter (-87.0, -88.0), std::nextafter (0.0, 1.0), -1.0e-300, -0.5, -745.0,
                             1000.0, -std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity(),
                             std::numeric_limits<double>::quiet_NaN() };
    for (const auto a : edges)
        for (const auto b : edges)
            EXPECT_TRUE (check (a, b)) << a << " " << b;
}

// The detector's magnitudes and levels of a run are the same with the vector paths and on the plain forms, for
// awkward samples at every offset of a four-lane block and thresholds of any sign or none.
TEST (ExactShortcuts, DetectorRunsGiveTheSameValuesOnThePlainForms)
{
    constexpr auto inf = std::numeric_limits<float>::infinity();
    const auto nan = std::numeric_limits<float>::quiet_NaN();
    const float awkward[] = { nan, -nan, inf, -inf, -0.0f, 0.0f, 1.0e-40f, -1.0e-40f, 0.7f, -3.0f, std::numeric_limits<float>::max() };
    std::vector<float> input;
    for (int rotation = 0; rotation < 4; ++rotation)   // each value in each lane
    {
        input.insert (input.end(), (size_t) rotation, 0.25f);
        input.insert (input.end(), std::begin (awkward), std::end (awkward));
    }

    const auto run = [&input] (bool vectorPaths, float threshold, bool silenceNonFinite)
    {
        const brisolan::test::ScopedVectorPaths paths (vectorPaths);
        std::vector<float> values (input.size());
        LookaheadDetector::magnitudesOf (input.data(), (int) input.size(), values.data());
        auto levels = values;
        LookaheadDetector::levelsOf (levels.data(), (int) levels.size(), threshold, silenceNonFinite);
        values.insert (values.end(), levels.begin(), levels.end());
        std::vector<std::uint32_t> out;
        for (const auto v : values)
            out.push_back (std::bit_cast<std::uint32_t> (v));
        return out;
    };

    for (const auto threshold : { 0.5f, 1.0e-40f, 0.0f, -0.0f, -0.5f, inf, nan })
        for (const auto silence : { true, false })
            EXPECT_EQ (run (false, threshold, silence), run (true, threshold, silence)) << threshold << (silence ? ", silenced" : "");
}

// The crossover's sections against the framework's filters built from the crossover's own coefficient
// objects, at a stored rate and a designed one, through a reset.
TEST (ExactShortcuts, CrossoverSplitsLikeTheFrameworkFilters)
{
    using Filter = juce::dsp::IIR::Filter<float>;

    for (const auto rate : { 48000.0, 50000.0 })
    {
        IxenCrossoverFilter crossover;
        crossover.prepare (rate, 512);

        std::array<std::array<std::array<Filter, 2>, 4>, 3> reference;   // [point][group][channel]
        for (int p = 0; p < 3; ++p)
        {
            const auto& point = crossover.getPoint (p);
            const IxenCrossoverFilter::CrossoverPoint::Pair* pairs[] = { &point.lowPass2, &point.lowPass1, &point.highPass2, &point.highPass1 };
            for (int g = 0; g < 4; ++g)
                for (int c = 0; c < 2; ++c)
                {
                    auto& filter = reference[(size_t) p][(size_t) g][(size_t) c];
                    filter.coefficients = (*pairs[g])[(size_t) c].coefficients;
                    filter.reset();
                }
        }

        const auto run = [&] (int p, int g, int c, float x) { return reference[(size_t) p][(size_t) g][(size_t) c].processSample (x); };
        std::mt19937 random (5);
        std::uniform_real_distribution<float> noise (-1.5f, 1.5f);

        for (int i = 0; i < 20000; ++i)
        {
            if (i == 12000)
            {
                crossover.requestReset();
                for (auto& point : reference)
                    for (auto& group : point)
                        for (auto& filter : group)
                            filter.reset();
            }

            const float in[2] = { noise (random), i % 3 == 0 ? 0.0f : noise (random) };
            std::array<std::array<float, 2>, 4> bands {};
            crossover.processFrame (in[0], in[1], bands);

            for (int c = 0; c < 2; ++c)
            {
                const auto x = in[c];
                const float expected[4] = { run (0, 1, c, run (0, 0, c, x)),
                                            run (1, 1, c, run (1, 0, c, run (0, 3, c, run (0, 2, c, x)))),
                                            run (2, 1, c, run (2, 0, c, run (1, 3, c, run (1, 2, c, x)))),
                                            run (2, 3, c, run (2, 2, c, x)) };
                for (int b = 0; b < 4; ++b)
                    ASSERT_EQ (bands[(size_t) b][(size_t) c], expected[b]) << "rate " << rate << " sample " << i << " band " << b;
            }
        }
    }
}
