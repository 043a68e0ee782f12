/*
 * Checks how the loudness meter finds the true peak: the oversampling factor, the interpolation
 * filter, the interpolated stream and the dBTP value read from it. The peak tests build a signal,
 * cut it into 512-frame batches and pass these in order through a TruePeakFixture, whose
 * persistent data carries the filter history between calls. One fixture therefore stands for one
 * continuous stream, and a fresh start needs a new one. Expected values come from known amplitudes
 * or from a plain convolution written out in the test.
 */
#include "LoudnessTestSignals.h"

#include "processor/loudness/LoudnessMeter.h"
#include "processor/loudness/LoudnessMeterPlugin.h"

#include <gtest/gtest.h>

#include <numeric>
#include <string>

using namespace loudness_test;

namespace
{
// Tolerance of the true-peak minimum requirements: +0.2 / -0.4 dB.
void expectTruePeakWithinTolerance (double measured, double expected)
{
    // The band is lopsided: for an expected -6.0, readings from -6.4 to -5.8 pass. A NaN reading
    // fails both comparisons.
    EXPECT_LE (measured, expected + 0.2);
    EXPECT_GE (measured, expected - 0.4);
}
} // namespace

class TruePeakFixture
{
public:
    explicit TruePeakFixture (double rate) { meter().sampleRate = rate; }

    coder::loudnessMeter& meter() { return persistent.engine.getInnerMeter(); }
    LoudnessMeterPluginStackData& scratch() { return stack; }

    // The true peak of each batch, in dBTP.
    std::vector<double> batchPeaks (const std::vector<float>& left, const std::vector<float>& right, int batch = 512)
    {
        // Left sets the frame count, so right must be at least as long, and batch must be above
        // zero or the loop would not advance. The last batch may be short: 4800 frames give nine
        // of 512 and one of 192.
        std::vector<double> peaks;
        coder::array<double, 2> in, out;
        for (size_t start = 0; start < left.size(); start += (size_t) batch)
        {
            const auto n = (int) std::min ((size_t) batch, left.size() - start);
            in.set_size (n, 2);
            for (int i = 0; i < n; ++i)
            {
                in.at (i, 0) = left[start + (size_t) i];
                in.at (i, 1) = right[start + (size_t) i];
            }
            meter().computeTruePeak (stack, in, out);
            // out holds one value per channel, and just the first, the left one, is kept.
            peaks.push_back (out[0]);
        }
        return peaks;
    }

    double maxPeak (const std::vector<float>& signal)
    {
        // The signal must not be empty, as max_element would then return the end iterator, which
        // may not be dereferenced.
        const auto peaks = batchPeaks (signal, signal);
        return *std::max_element (peaks.begin(), peaks.end());
    }

private:
    // Declared before stack because members are built in declaration order and stack is bound to
    // this object.
    LoudnessMeterPluginPersistentData persistent;
    LoudnessMeterPluginStackData stack { persistent };
};

TEST (LoudnessMeterTruePeak, OversamplingReachesAtLeast192kHz)
{
    // The factor is the smallest power of two that lifts the rate to 192 kHz or more: 44100 x 4 =
    // 176400 falls short, so it takes 8, while 48000 x 4 = 192000 just gets there. A NaN rate
    // falls back to 1.
    const std::pair<double, int> cases[] { { 1000.0, 256 },  { 1500.0, 128 },  { 8000.0, 32 },  { 22050.0, 16 },
                                           { 32000.0, 8 },   { 44100.0, 8 },   { 48000.0, 4 },  { 88200.0, 4 },
                                           { 96000.0, 2 },   { 176400.0, 2 },  { 192000.0, 1 }, { 384000.0, 1 },
                                           { std::numeric_limits<double>::quiet_NaN(), 1 } };
    for (const auto& [rate, factor] : cases)
        EXPECT_EQ (coder::loudnessMeter::oversamplingFactor (rate), factor) << rate;
}

TEST (LoudnessMeterTruePeak, InterpolationFilterIsANyquistFilter)
{
    const auto& h = coder::loudnessMeter::interpolationFilter (4);
    ASSERT_EQ (h.size(), 96u);
    // A one at the centre and zeros at the other multiples of 4 mean that phase 0 passes the input
    // samples through unchanged, 48 / 4 = 12 samples late.
    EXPECT_EQ (h[48], 1.0);
    for (int j = 1; j <= 12; ++j)
    {
        EXPECT_EQ (h[(size_t) (48 - 4 * j)], 0.0);
        // The length is even, so the two sides differ: 48 - 4 x 12 = 0 is a tap, but 48 + 4 x 12 =
        // 96 is past the end.
        if (48 + 4 * j < 96)
        {
            EXPECT_EQ (h[(size_t) (48 + 4 * j)], 0.0);
        }
    }
    EXPECT_NEAR (h[47], 0.89888367495607435, 1e-14);
    EXPECT_NEAR (h[49], 0.89888367495607435, 1e-14);
    EXPECT_NEAR (h[46], 0.63257609665124759, 1e-14);
    EXPECT_NEAR (h[45], 0.29583135411561562, 1e-14);
    EXPECT_NEAR (h[1], -8.9420931270977998e-05, 1e-17);
    EXPECT_NEAR (h[2], -0.00020107668908504809, 1e-17);
    // The taps add up to about the factor, 4, so the four phases have an average gain of 1 for a
    // constant input.
    EXPECT_NEAR (std::accumulate (h.begin(), h.end(), 0.0), 3.9998906, 1e-6);
}

// Sines of 0.5 and 1.41 full scale whose peaks fall between the samples, with 10 ms fades.
struct SineCase
{
    // Becomes part of the gtest name, so it may hold only letters, digits and underscores.
    const char* name;
    double cyclesPerSample, amplitude, phaseDegrees, expectedDbtp;
};

class LoudnessMeterTruePeakSines : public ::testing::TestWithParam<std::pair<SineCase, double>> {};

TEST_P (LoudnessMeterTruePeakSines, ReadTheSinePeak)
{
    const auto& [c, rate] = GetParam();
    auto signal = sine ((int) rate, c.cyclesPerSample, c.amplitude, c.phaseDegrees * 3.14159265358979323846 / 180.0);
    // 441 frames at 44100 Hz, 480 at 48000 Hz. An abrupt start could make the filter overshoot, as
    // the step test below shows, and so raise the maximum.
    applyFades (signal, (int) (0.01 * rate));
    TruePeakFixture fixture (rate);
    expectTruePeakWithinTolerance (fixture.maxPeak (signal), c.expectedDbtp);
}

std::vector<std::pair<SineCase, double>> sineCases()
{
    // At a quarter of the rate and 45 degrees the samples reach just 0.707 of the amplitude: 0.5
    // gives 0.354, or -9.03 dB, which is far below the -6.4 limit. The overload case has samples
    // of at most 0.997 but a true peak of 2.98 dB.
    const SineCase cases[] { { "case15_quarter_0deg", 0.25, 0.5, 0.0, -6.0 },
                             { "case16_quarter_45deg", 0.25, 0.5, 45.0, -6.0 },
                             { "case17_sixth_60deg", 1.0 / 6.0, 0.5, 60.0, -6.0 },
                             { "case18_eighth_67deg", 0.125, 0.5, 67.5, -6.0 },
                             { "case19_quarter_45deg_overload", 0.25, 1.41, 45.0, 3.0 } };
    std::vector<std::pair<SineCase, double>> all;
    for (const auto& c : cases)
        for (auto rate : { 44100.0, 48000.0 })
            all.emplace_back (c, rate);
    return all;
}

INSTANTIATE_TEST_SUITE_P (Ebu3341, LoudnessMeterTruePeakSines, ::testing::ValuesIn (sineCases()),
                          [] (const auto& p)
                          { return std::string (p.param.first.name) + "_" + std::to_string ((int) p.param.second); });

// An fs/6 sine at 0.5 full scale holding one period of an fs/4 sine at full scale, made at four times
// the rate, low-passed and decimated at each of the four phases.
std::vector<float> burstAtPhase (int phase, int numFrames)
{
    const int upsampled = 4 * numFrames + 4 * 64;
    std::vector<double> fine ((size_t) upsampled);
    int slowIndex = 0;
    // Rounds down to a multiple of 24, one slow period, so the burst begins where the slow sine
    // crosses zero. With 4800 frames this is 9600 = 400 x 24.
    const int burstStart = 4 * numFrames / 2 / 24 * 24;
    for (int m = 0; m < upsampled; ++m)
    {
        // 16 fine samples are 4 final ones, one fs/4 period. slowIndex stands still meanwhile, so
        // the slow sine resumes from the zero crossing where it stopped.
        if (m >= burstStart && m < burstStart + 16)
            fine[(size_t) m] = std::sin (2.0 * 3.14159265358979323846 * (m - burstStart) / 16.0);
        else
            fine[(size_t) m] = 0.5 * std::sin (2.0 * 3.14159265358979323846 * slowIndex++ / 24.0);
    }

    // Windowed-sinc low-pass at 0.45 of the final rate (0.1125 of the upsampled rate), 257 taps.
    constexpr int taps = 257, centre = taps / 2;
    std::vector<double> h ((size_t) taps);
    for (int k = 0; k < taps; ++k)
    {
        const auto x = (k - centre) * 2.0 * 0.1125;
        // The formula is 0 / 0 at the centre tap, so its limit, 1, is put in directly.
        const auto sinc = k == centre ? 1.0 : std::sin (3.14159265358979323846 * x) / (3.14159265358979323846 * x);
        const auto window = 0.42 - 0.5 * std::cos (2.0 * 3.14159265358979323846 * k / (taps - 1))
                            + 0.08 * std::cos (4.0 * 3.14159265358979323846 * k / (taps - 1));
        h[(size_t) k] = 2.0 * 0.1125 * sinc * window;
    }

    std::vector<float> out ((size_t) numFrames);
    for (int i = 0; i < numFrames; ++i)
    {
        // Adding centre takes out the filter's delay of 128 fine samples. For the first outputs m
        // - k drops below zero, and those terms count as silence.
        const int m = 4 * i + phase + centre;
        auto sum = 0.0;
        for (int k = 0; k < taps; ++k)
            if (m - k >= 0 && m - k < upsampled)
                sum += h[(size_t) k] * fine[(size_t) (m - k)];
        out[(size_t) i] = (float) sum;
    }
    return out;
}

TEST (LoudnessMeterTruePeak, Ebu3341BurstDecimatedAtEveryPhaseReadsFullScale)
{
    for (auto rate : { 44100.0, 48000.0 })
        for (int phase = 0; phase < 4; ++phase)
        {
            TruePeakFixture fixture (rate);
            const auto signal = burstAtPhase (phase, 4800);
            SCOPED_TRACE ("rate " + std::to_string (rate) + " phase " + std::to_string (phase));
            expectTruePeakWithinTolerance (fixture.maxPeak (signal), 0.0);
        }
}

TEST (LoudnessMeterTruePeak, QuarterRateSineAt45DegreesReadsItsAmplitude)
{
    for (auto rate : { 44100.0, 48000.0, 96000.0 })
    {
        TruePeakFixture fixture (rate);
        const auto signal = sine (4096, 0.25, 1.0, 3.14159265358979323846 / 4.0);
        const auto peaks = fixture.batchPeaks (signal, signal);
        for (size_t b = 1; b < peaks.size(); ++b)   // the first batch holds the filter's start
            EXPECT_NEAR (peaks[b], 0.0, 0.01) << "rate " << rate << " batch " << b;
    }
}

TEST (LoudnessMeterTruePeak, StepOvershootAndSettledConstant)
{
    const std::pair<double, double> stepPeaks[] { { 48000.0, -4.94 }, { 96000.0, -4.94 }, { 44100.0, -4.91 } };
    for (const auto& [rate, overshootDb] : stepPeaks)
    {
        TruePeakFixture fixture (rate);
        const std::vector<float> constant (1024, 0.5f);
        const auto peaks = fixture.batchPeaks (constant, constant);
        // After an empty history the constant acts as a step and the filter rings: -4.94 dB is
        // about 0.566, some 13 percent above 0.5. By the second batch the history is full of 0.5,
        // which reads -6.02.
        EXPECT_NEAR (peaks[0], overshootDb, 0.01) << rate;
        EXPECT_NEAR (peaks[1], -6.02, 0.01) << rate;
    }
}

TEST (LoudnessMeterTruePeak, ImpulseIsReadTwelveSamplesLaterAcrossBatches)
{
    TruePeakFixture fixture (48000.0);
    std::vector<float> signal (1024, 0.0f);
    signal[505] = 1.0f;   // its output lands 12 input samples later, in the next batch
    const auto peaks = fixture.batchPeaks (signal, signal);
    // The first batch ends 6 samples after the impulse and sees only side lobes. The centre tap,
    // exactly 1.0, meets it at 505 + 12 = 517, in the second batch.
    EXPECT_LT (peaks[0], -0.5);
    EXPECT_NEAR (peaks[1], 0.0, 1e-9);
}

TEST (LoudnessMeterTruePeak, InterpolatedStreamDoesNotDependOnBatchSize)
{
    const auto signal = tone (48000.0, { { 0.2, -3.0 } }, 7919.0);
    coder::array<double, 2> in, out;
    const auto stream = [&] (int batch)
    {
        LoudnessMeterPluginPersistentData persistent;
        LoudnessMeterPluginStackData stack { persistent };
        std::vector<double> all;
        for (size_t start = 0; start < signal.size(); start += (size_t) batch)
        {
            const auto n = (int) std::min ((size_t) batch, signal.size() - start);
            in.set_size (n, 2);
            for (int i = 0; i < n; ++i)
                in.at (i, 0) = in.at (i, 1) = signal[start + (size_t) i];
            persistent.engine.getInnerMeter().interpolateTruePeak (stack, in, out);
            all.insert (all.end(), out.column (0), out.column (0) + out.size (0));
        }
        return all;
    };
    const auto reference = stream (512);
    // These batches are shorter than the 24-tap history, so one output draws on samples from
    // several earlier calls.
    EXPECT_EQ (stream (7), reference);
    EXPECT_EQ (stream (1), reference);
}

// Every factor's interpolated stream is exactly the zero-stuffed signal through the filter, each output
// summed over the input samples from the newest back, across batches.
TEST (LoudnessMeterTruePeak, InterpolatedStreamIsTheDirectFilterOutputExactly)
{
    // The rates cover the factors 256, 16, 8, 4 and 2.
    for (auto rate : { 1400.0, 22050.0, 44100.0, 48000.0, 96000.0 })
    {
        TruePeakFixture fixture (rate);
        const auto factor = coder::loudnessMeter::oversamplingFactor (rate);
        const auto& h = coder::loudnessMeter::interpolationFilter (factor);
        std::vector<double> left (700), right (700);
        for (size_t i = 0; i < left.size(); ++i)
        {
            left[i] = std::sin (0.37 * (double) i) * 0.9;
            right[i] = std::cos (1.91 * (double) i) * 0.5;
        }

        std::vector<double> streamLeft, streamRight;
        coder::array<double, 2> in, out;
        // The fixed-length copies below need the signal to be a whole number of 350-frame batches.
        for (size_t start = 0; start < left.size(); start += 350)
        {
            in.set_size (350, 2);
            std::copy (left.begin() + (long) start, left.begin() + (long) start + 350, in.column (0));
            std::copy (right.begin() + (long) start, right.begin() + (long) start + 350, in.column (1));
            fixture.meter().interpolateTruePeak (fixture.scratch(), in, out);
            streamLeft.insert (streamLeft.end(), out.column (0), out.column (0) + out.size (0));
            streamRight.insert (streamRight.end(), out.column (1), out.column (1) + out.size (0));
        }

        const auto direct = [&] (const std::vector<double>& x)
        {
            std::vector<double> y;
            for (int i = 0; i < (int) x.size(); ++i)
                for (int p = 0; p < factor; ++p)
                {
                    auto sum = 0.0;
                    // Stopping at q = i equals a history of zeros. The order, newest first,
                    // matters because floating-point sums round differently in another order and
                    // the comparison is exact.
                    for (int q = 0; q < coder::loudnessMeter::TAPS_PER_PHASE && q <= i; ++q)
                        sum += h[(size_t) (p + q * factor)] * x[(size_t) (i - q)];
                    y.push_back (sum);
                }
            return y;
        };
        EXPECT_EQ (streamLeft, direct (left)) << rate;
        EXPECT_EQ (streamRight, direct (right)) << rate;
    }
}

TEST (LoudnessMeterTruePeak, SilenceAndEmptyBatches)
{
    TruePeakFixture fixture (48000.0);
    const std::vector<float> silence (512, 0.0f);
    EXPECT_EQ (fixture.batchPeaks (silence, silence)[0], -std::numeric_limits<double>::infinity());

    coder::array<double, 2> empty, out;
    empty.set_size (0, 2);
    fixture.meter().computeTruePeak (fixture.scratch(), empty, out);
    // An empty batch gives no row at all, rather than a row of minus infinity, and keeps its two
    // columns.
    EXPECT_EQ (out.size (0), 0);
    EXPECT_EQ (out.size (1), 2);
}

TEST (LoudnessMeterTruePeak, NoOversamplingFrom192kHzReadsTheSamplePeak)
{
    for (auto rate : { 192000.0, 384000.0 })
    {
        TruePeakFixture fixture (rate);
        const auto signal = sine (4096, 0.25, 1.0, 3.14159265358979323846 / 4.0);
        // With factor 1 the reading is the largest sample, 20 log10 (sin 45 degrees) = -3.01,
        // though the sine itself peaks at 0 dB.
        EXPECT_NEAR (fixture.maxPeak (signal), -3.01, 0.01) << rate;
    }
}

TEST (LoudnessMeterTruePeak, NaNSamplesAreSkippedAndPassOut)
{
    TruePeakFixture fixture (48000.0);
    auto signal = sine (2048, 0.01, 0.5, 0.0);
    signal[100] = std::numeric_limits<float>::quiet_NaN();
    const auto peaks = fixture.batchPeaks (signal, signal);
    // The NaN touches the outputs of 24 input samples at most, while a period lasts 100, so other
    // crests remain to be read. Batch 3 starts at sample 1536, where a NaN stuck in the history
    // would still show.
    EXPECT_NEAR (peaks[0], -6.02, 0.05);
    EXPECT_NEAR (peaks[3], -6.02, 0.05);
}
