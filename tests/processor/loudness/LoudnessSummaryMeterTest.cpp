/*
 * Runs the offline summary meter over synthetic programmes and compares integrated, momentary,
 * short-term, range and true-peak results with known values. The parameterised suites combine
 * tables of cases with sample rates, and build each signal at the rate under test. measure gives
 * the summary of a whole signal and trace the running values after each batch. The later tests
 * drive a LoudnessSummaryMeter directly, because they depend on when process, flush, finish and
 * reset are called.
 */
#include "LoudnessTestSignals.h"

#include "processor/loudness/LoudnessSummaryMeter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

using namespace loudness_test;

namespace
{
constexpr double LOUDNESS_TOLERANCE = 0.1;   // LU
constexpr double RANGE_TOLERANCE = 1.0;      // LU
constexpr double RATES[] { 44100.0, 48000.0 };

// Pairs each case with each rate, case by case, so two cases become four parameters. Case has to
// be named in the call, as it can't be deduced from nested braces.
template <typename Case>
std::vector<std::pair<Case, double>> atEveryRate (std::initializer_list<Case> cases)
{
    std::vector<std::pair<Case, double>> all;
    for (const auto& c : cases)
        for (auto rate : RATES)
            all.emplace_back (c, rate);
    return all;
}

template <typename Info>
std::string caseName (const Info& p)
{
    // GoogleTest accepts only letters, digits and underscores in these names, and they must be
    // unique within a suite. The cast to int avoids the decimal point that std::to_string would
    // write for a double, giving for example case1_48000.
    return std::string (p.param.first.name) + "_" + std::to_string ((int) p.param.second);
}
} // namespace

// Tone cases of the integrated, momentary and short-term minimum requirements.
struct ToneCase
{
    const char* name;
    // Takes the sample rate and returns the signal, since the same programme has a different
    // number of frames at each rate.
    std::function<std::vector<float> (double)> signal;
    double integrated;
    // Set only for steady tones, where all three readings agree. With level steps the maxima
    // follow the loudest part: case5 peaks at -20 while its integrated value is -23.
    bool checkMomentaryAndShortTerm;
};

class LoudnessSummaryMeterToneCases : public ::testing::TestWithParam<std::pair<ToneCase, double>> {};

TEST_P (LoudnessSummaryMeterToneCases, ReadTheExpectedLoudness)
{
    const auto& [c, rate] = GetParam();
    const auto summary = measure (rate, c.signal (rate));
    EXPECT_NEAR (summary.integrated, c.integrated, LOUDNESS_TOLERANCE);
    if (c.checkMomentaryAndShortTerm)
    {
        EXPECT_NEAR (summary.momentaryMax, c.integrated, LOUDNESS_TOLERANCE);
        EXPECT_NEAR (summary.shortTermMax, c.integrated, LOUDNESS_TOLERANCE);
    }
}

// In case3 the ungated mean is about -24.2, so a relative gate 10 LU lower, at -34.2, drops the
// -36 parts and leaves -23; without it the result would miss the tolerance. Case4 adds parts at
// -72, under the absolute gate of -70. In case5 nothing is gated: 40 s at -26 and 20.1 s at -20
// average to -23.0, which is why the middle part lasts 20.1 s.
INSTANTIATE_TEST_SUITE_P (
    Ebu3341, LoudnessSummaryMeterToneCases,
    ::testing::ValuesIn (atEveryRate<ToneCase> ({
        { "case1_tone_minus23", [] (double fs) { return tone (fs, { { 20.0, -23.0 } }); }, -23.0, true },
        { "case2_tone_minus33", [] (double fs) { return tone (fs, { { 20.0, -33.0 } }); }, -33.0, true },
        { "case3_relative_gate",
          [] (double fs) { return tone (fs, { { 10.0, -36.0 }, { 60.0, -23.0 }, { 10.0, -36.0 } }); }, -23.0, false },
        { "case4_absolute_and_relative_gate",
          [] (double fs)
          { return tone (fs, { { 10.0, -72.0 }, { 10.0, -36.0 }, { 60.0, -23.0 }, { 10.0, -36.0 }, { 10.0, -72.0 } }); },
          -23.0, false },
        { "case5_level_steps",
          [] (double fs) { return tone (fs, { { 20.0, -26.0 }, { 20.1, -20.0 }, { 20.0, -26.0 } }); }, -23.0, false },
    })),
    [] (const auto& p) { return caseName (p); });

// Loudness range cases: 20 s tone segments.
struct RangeCase
{
    const char* name;
    std::vector<double> levels;
    double range;
};

class LoudnessSummaryMeterRangeCases : public ::testing::TestWithParam<std::pair<RangeCase, double>> {};

TEST_P (LoudnessSummaryMeterRangeCases, ReadTheExpectedRange)
{
    const auto& [c, rate] = GetParam();
    std::vector<float> signal;
    for (auto level : c.levels)
    {
        // Each call to tone starts at phase zero, and 20 s of 1000 Hz is a whole number of cycles,
        // so the parts join without a click.
        const auto part = tone (rate, { { 20.0, level } });
        signal.insert (signal.end(), part.begin(), part.end());
    }
    EXPECT_NEAR (measure (rate, signal).range, c.range, RANGE_TOLERANCE);
}

// In case4 the mean energy is near -26.7, so the gate 20 LU below it, at about -46.7, removes the
// -50 parts and the range runs from -35 to -20. In case3 the gate is near -43, so -40 stays and
// the range is the full 20.
INSTANTIATE_TEST_SUITE_P (Ebu3342, LoudnessSummaryMeterRangeCases,
                          ::testing::ValuesIn (atEveryRate<RangeCase> ({
                              { "case1", { -20.0, -30.0 }, 10.0 },
                              { "case2", { -20.0, -15.0 }, 5.0 },
                              { "case3", { -40.0, -20.0 }, 20.0 },
                              { "case4", { -50.0, -35.0, -20.0, -35.0, -50.0 }, 15.0 },
                          })),
                          [] (const auto& p) { return caseName (p); });

// Windows over periodic level changes whose period equals the window: the reading must not wobble.
class LoudnessSummaryMeterWindows : public ::testing::TestWithParam<double> {};

TEST_P (LoudnessSummaryMeterWindows, ShortTermStaysConstantOverThreeSecondPeriods)
{
    const auto rate = GetParam();
    std::vector<float> signal;
    for (int i = 0; i < 5; ++i)
    {
        // Over 3 s, 1.34 s at -20 and 1.66 s at -30 average to -23.0. A 3 s window holds exactly
        // one period wherever it starts, so any ripple comes from the meter's own windowing.
        const auto period = tone (rate, { { 1.34, -20.0 }, { 1.66, -30.0 } });
        signal.insert (signal.end(), period.begin(), period.end());
    }
    for (const auto& r : trace (rate, signal))
    {
        // The window is not full before 3 s, and there is no short-term value to compare yet.
        if (r.seconds >= 3.0)
        {
            ASSERT_NEAR (r.shortTerm, -23.0, LOUDNESS_TOLERANCE) << "at " << r.seconds << " s";
        }
    }
}

TEST_P (LoudnessSummaryMeterWindows, MomentaryStaysConstantOverFourHundredMillisecondPeriods)
{
    const auto rate = GetParam();
    std::vector<float> signal;
    for (int i = 0; i < 25; ++i)
    {
        // The same idea for the 400 ms window: 0.18 s at -20 and 0.22 s at -30 average to about
        // -22.97.
        const auto period = tone (rate, { { 0.18, -20.0 }, { 0.22, -30.0 } });
        signal.insert (signal.end(), period.begin(), period.end());
    }
    for (const auto& r : trace (rate, signal))
    {
        if (r.seconds >= 1.0)
        {
            ASSERT_NEAR (r.momentary, -23.0, LOUDNESS_TOLERANCE) << "at " << r.seconds << " s";
        }
    }
}

TEST_P (LoudnessSummaryMeterWindows, ShortTermMaximumOfAThreeSecondBurstAtAnyOffset)
{
    const auto rate = GetParam();
    for (int i = 0; i < 20; i += 3) // offsets on and between the 100 ms hops, across the block grid
    {
        // The offsets run from 0 to 2.7 s in steps of 0.45 s. Halfway between hops, the best
        // window misses 50 ms of the 3 s burst, which costs about 0.07 LU and still fits the
        // tolerance of 0.1.
        const auto signal = tone (rate, { { i * 0.15, SILENCE }, { 3.0, -23.0 }, { 1.0, SILENCE } });
        EXPECT_NEAR (measure (rate, signal).shortTermMax, -23.0, LOUDNESS_TOLERANCE) << "offset " << i;
    }
}

// The momentary value advances in 100 ms hops, so a 400 ms burst is seen whole only when it starts on
// a hop boundary: offsets that are multiples of 100 ms.
TEST_P (LoudnessSummaryMeterWindows, MomentaryMaximumOfAFourHundredMillisecondBurstOnTheHopGrid)
{
    const auto rate = GetParam();
    // Steps of 5 give offsets of 0, 100, 200 and 300 ms. Half a hop off the grid, a window would
    // hold only 350 of the 400 ms and read about 0.58 LU low, far outside the tolerance.
    for (int i = 0; i < 20; i += 5)
    {
        const auto signal = tone (rate, { { i * 0.02, SILENCE }, { 0.4, -23.0 }, { 1.0, SILENCE } });
        EXPECT_NEAR (measure (rate, signal).momentaryMax, -23.0, LOUDNESS_TOLERANCE) << "offset " << i;
    }
}

INSTANTIATE_TEST_SUITE_P (Ebu3341, LoudnessSummaryMeterWindows, ::testing::ValuesIn (RATES),
                          [] (const auto& p) { return std::to_string ((int) p.param); });

// Calibration: a full-scale 997 Hz sine reads 0 LUFS on both channels and -3.01 LUFS on one, at standard
// and non-standard rates alike (the K-weighting is designed for the rate in use).
struct CalibrationCase
{
    double rate;
    bool bothChannels;
    double expected;
};

class LoudnessSummaryMeterCalibration : public ::testing::TestWithParam<CalibrationCase> {};

TEST_P (LoudnessSummaryMeterCalibration, FullScaleSineReadsItsLevel)
{
    const auto& c = GetParam();
    const auto left = sine ((int) (c.rate * 5.0), 997.0 / c.rate, 1.0, 0.0);
    // One-channel cases need real silence on the right, because a null right channel makes the
    // meter count the left one twice. Losing one of two equal channels halves the energy, hence
    // -3.01.
    const std::vector<float> silence (left.size(), 0.0f);
    const auto summary = measure (c.rate, left, c.bothChannels ? &left : &silence);
    EXPECT_NEAR (summary.momentaryMax, c.expected, 0.01);
    EXPECT_NEAR (summary.shortTermMax, c.expected, 0.01);
    EXPECT_NEAR (summary.integrated, c.expected, 0.01);
    // The level never changes, so the spread of short-term values is zero.
    EXPECT_NEAR (summary.range, 0.0, 0.01);
}

INSTANTIATE_TEST_SUITE_P (Rates, LoudnessSummaryMeterCalibration,
                          ::testing::Values (CalibrationCase { 48000.0, true, 0.0 },
                                             CalibrationCase { 48000.0, false, -3.01 },
                                             CalibrationCase { 44100.0, true, 0.0 },
                                             CalibrationCase { 32000.0, true, 0.0 },
                                             CalibrationCase { 50000.0, true, 0.0 },
                                             CalibrationCase { 96000.0, true, 0.0 },
                                             CalibrationCase { 192000.0, false, -3.01 }),
                          [] (const auto& p)
                          {
                              return std::to_string ((int) p.param.rate)
                                     + (p.param.bothChannels ? "_stereo" : "_one_channel");
                          });

TEST (LoudnessSummaryMeter, ResultsDoNotDependOnHowTheSignalIsCut)
{
    const auto signal = tone (48000.0, { { 2.0, -30.0 }, { 3.0, -18.0 }, { 2.0, -40.0 } });
    const auto whole = measure (48000.0, signal);

    LoudnessSummaryMeter pieces (48000.0);
    // The piece sizes run 1, 8, 57, 400, 2801, 1602 and so on. The remainder plus 1 keeps them
    // between 1 and 3001, so the loop always advances. start must move by the old size before the
    // next one is computed, which the comma operator guarantees.
    for (size_t start = 0, size = 1; start < signal.size(); start += size, size = size * 7 % 3001 + 1)
        pieces.process (signal.data() + start, nullptr, (int) std::min (size, signal.size() - start));
    // measure flushes too, so both results include the samples left over after the last full
    // batch.
    pieces.flush();
    const auto cut = pieces.getSummary();

    EXPECT_NEAR (cut.momentaryMax, whole.momentaryMax, 1e-9);
    EXPECT_NEAR (cut.shortTermMax, whole.shortTermMax, 1e-9);
    EXPECT_NEAR (cut.integrated, whole.integrated, 1e-9);
    EXPECT_NEAR (cut.range, whole.range, 1e-9);
    EXPECT_EQ (cut.truePeakMax, whole.truePeakMax);
}

TEST (LoudnessSummaryMeter, FirstValuesAppearAfterFourHundredMillisecondsAndThreeSeconds)
{
    const auto readings = trace (48000.0, tone (48000.0, { { 4.0, -23.0 } }));
    for (const auto& r : readings)
    {
        const auto momentaryDefined = std::isfinite (r.momentary);
        const auto shortTermDefined = std::isfinite (r.shortTerm);
        // An undefined value is non-finite and not merely low, so isfinite tells whether a window
        // has been filled. The first reading at or after 0.4 s must already have a momentary
        // value, and likewise at 3 s for short-term.
        EXPECT_EQ (momentaryDefined, r.seconds >= 0.4) << r.seconds;
        EXPECT_EQ (shortTermDefined, r.seconds >= 3.0) << r.seconds;
    }
}

TEST (LoudnessSummaryMeter, ResetStartsIntegratedAndRangeFromTheNewAudio)
{
    LoudnessSummaryMeter meter (48000.0);
    const auto loud = tone (48000.0, { { 10.0, -10.0 }, { 10.0, -30.0 } });
    meter.process (loud.data(), nullptr, (int) loud.size());
    // Two levels make the range clearly non-zero before the reset; otherwise the zero range at the
    // end would prove nothing.
    ASSERT_GT (meter.getSummary().range, 5.0);

    meter.reset();
    // If the old audio still counted, this tone at -33 would fall under the relative gate and the
    // integrated value would stay near -10.
    const auto quiet = tone (48000.0, { { 10.0, -33.0 } });
    meter.process (quiet.data(), nullptr, (int) quiet.size());
    const auto summary = meter.getSummary();
    EXPECT_NEAR (summary.integrated, -33.0, LOUDNESS_TOLERANCE);
    EXPECT_NEAR (summary.momentaryMax, -33.0, LOUDNESS_TOLERANCE);
    EXPECT_NEAR (summary.range, 0.0, 0.1);
}

TEST (LoudnessSummaryMeter, ResetLeavesNoTruePeakOfTheOldAudio)
{
    LoudnessSummaryMeter meter (48000.0);
    const auto loud = tone (48000.0, { { 0.5, -1.0 } });
    meter.process (loud.data(), nullptr, (int) loud.size());
    meter.reset();
    // The expected result is exactly -infinity, so even one old sample left in the interpolator's
    // history would fail the test when the silence pushes it through.
    const std::vector<float> silence (4800, 0.0f);
    meter.process (silence.data(), nullptr, (int) silence.size());
    EXPECT_EQ (meter.getSummary().truePeakMax, -std::numeric_limits<double>::infinity());
}

TEST (LoudnessSummaryMeter, SilenceAfterLoudAudioKeepsIntegratedAndRange)
{
    LoudnessSummaryMeter meter (48000.0);
    // The 3.5 s of silence empties the 3 s short-term window before the first summary is taken.
    // Windows that still hold some of the tone may count, and would change the results after the
    // snapshot.
    const auto loudThenSilent = tone (48000.0, { { 10.0, -20.0 }, { 10.0, -30.0 }, { 3.5, SILENCE } });
    meter.process (loudThenSilent.data(), nullptr, (int) loudThenSilent.size());
    const auto before = meter.getSummary();
    ASSERT_NEAR (before.integrated, -22.6, 0.1);   // the mean of the two levels' energies

    const std::vector<float> silence (48000 * 20, 0.0f);
    meter.process (silence.data(), nullptr, (int) silence.size());
    // Silent windows lie below the absolute gate and add nothing, so the values must be identical
    // and not just close.
    EXPECT_EQ (meter.getSummary().integrated, before.integrated);
    EXPECT_EQ (meter.getSummary().range, before.range);
}

TEST (LoudnessSummaryMeter, DigitalSilenceLeavesEveryLoudnessUndefined)
{
    // Four seconds fill both windows, so the loudness is undefined because there is no energy and
    // not because too little audio was measured. The range is 0 in that case, not -infinity.
    const auto summary = measure (48000.0, std::vector<float> (48000 * 4, 0.0f));
    EXPECT_EQ (summary.momentaryMax, -std::numeric_limits<double>::infinity());
    EXPECT_EQ (summary.shortTermMax, -std::numeric_limits<double>::infinity());
    EXPECT_EQ (summary.integrated, -std::numeric_limits<double>::infinity());
    EXPECT_EQ (summary.range, 0.0);
    EXPECT_EQ (summary.truePeakMax, -std::numeric_limits<double>::infinity());
}

TEST (LoudnessSummaryMeter, NonFiniteBurstReadsLikeTheProgrammeWithout)
{
    const auto clean = tone (48000.0, { { 5.0, -30.0 }, { 8.0, -18.0 } });
    auto burst = clean;
    // The NaN run covers 300 frames just after the step to -18, and a single infinity sits one
    // second into the quiet part. If either got into the recursive filters, it would stay in their
    // state and spoil every later reading.
    std::fill (burst.begin() + 5 * 48000 + 1000, burst.begin() + 5 * 48000 + 1300, std::numeric_limits<float>::quiet_NaN());
    burst[48000] = std::numeric_limits<float>::infinity();

    const auto expected = measure (48000.0, clean);
    const auto withBurst = measure (48000.0, burst);
    EXPECT_NEAR (withBurst.integrated, expected.integrated, 0.1);
    EXPECT_NEAR (withBurst.shortTermMax, expected.shortTermMax, 0.1);
    EXPECT_NEAR (withBurst.range, expected.range, 0.1);
    EXPECT_TRUE (std::isfinite (withBurst.truePeakMax));
}

// The interpolator delays the signal by half its length: finishing runs it out, so a peak in the last
// samples counts.
TEST (LoudnessSummaryMeter, FinishTakesTheTruePeakOfTheLastSamples)
{
    auto signal = std::vector<float> (4800, 0.0f);
    // With a peak of 1.0 between samples of 0.707, a result above 0.75 can't come from the sample
    // values alone.
    const auto over = sine (6, 0.25, 1.0, 3.14159265358979 / 4.0);   // samples +-0.707
    signal.insert (signal.end(), over.begin(), over.end());

    LoudnessSummaryMeter meter (48000.0);
    meter.process (signal.data(), nullptr, (int) signal.size());
    meter.flush();
    // flush measures the remaining samples but does not push the interpolator's delay out, so the
    // peak is still missing here.
    EXPECT_LT (meter.getSummary().truePeakMax, toDb (0.1));   // the last samples barely reached

    meter.finish();
    EXPECT_GT (meter.getSummary().truePeakMax, toDb (0.75));
    EXPECT_LT (meter.getSummary().truePeakMax, toDb (1.1));
}
