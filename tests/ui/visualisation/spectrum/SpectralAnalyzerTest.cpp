#include "ui/visualisation/spectrum/SpectralAnalyzer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace
{
constexpr double analyzerTestRate = 48000.0;

// A sine on a bin centre of every size (21 bins of the 1024-point transform at 48 kHz).
constexpr double analyzerTestFrequency = 21.0 * analyzerTestRate / 1024.0;

struct SizeCase { int order; int hop; float u; float g; };

void feedSine (SpectralAnalyzer& a, double amplitude, int frames, int64_t& phase)
{
    for (int i = 0; i < frames; ++i, ++phase)
    {
        const auto v = (float) (amplitude * std::sin (2.0 * juce::MathConstants<double>::pi * analyzerTestFrequency
                                                      * (double) phase / analyzerTestRate));
        a.pushSample (v, v);
    }
}

// The level a bin-centred sine of amplitude A takes: the frame holds the newest hop samples and zeros, the
// window is the normalised Hann table, scaled by (N*N/1024)/(u*u*E) and normalised by 2g/N.
double expectedSineDb (const SizeCase& c, double amplitude)
{
    const auto n = 1 << c.order;
    std::vector<float> w ((size_t) n);
    juce::dsp::WindowingFunction<float>::fillWindowingTables (w.data(), (size_t) n,
                                                              juce::dsp::WindowingFunction<float>::hann, true);
    double energy = 0.0, coherent = 0.0;
    for (int i = 0; i < n; ++i)
    {
        energy += (double) w[(size_t) i] * w[(size_t) i];
        if (i < c.hop)
            coherent += w[(size_t) i];
    }
    const auto scale = ((double) n * n / 1024.0) / ((double) c.u * c.u * energy);
    return 20.0 * std::log10 (amplitude * scale * c.g * coherent / n);
}

class SpectralSineLevel : public ::testing::TestWithParam<SizeCase> {};

TEST_P (SpectralSineLevel, PeakSitsInTheSineBinAtTheExpectedLevel)
{
    const auto c = GetParam();
    const auto n = 1 << c.order;
    SpectralAnalyzer a;
    a.setSampleRate (analyzerTestRate);
    a.reconfigure (c.order, 2);
    ASSERT_EQ (a.getHopSize(), c.hop);

    const double amplitude = 0.1; // -20 dBFS
    int64_t phase = 0;
    feedSine (a, amplitude, c.hop * 60, phase);

    const auto& m = a.getBinMagnitudes (SpectralAnalyzer::left);
    const auto sineBin = (int) std::lround (analyzerTestFrequency * n / analyzerTestRate);
    const auto peakBin = (int) (std::max_element (m.begin() + 1, m.begin() + n / 2) - m.begin());
    EXPECT_EQ (peakBin, sineBin);
    const auto expected = expectedSineDb (c, amplitude);
    EXPECT_NEAR (20.0 * std::log10 (m[(size_t) sineBin]), expected, 0.3);

    // The displayed curve peaks at the sine's frequency (within a bin) and, settled, at the bin's level
    // less at most the loss of the linear interpolation between log-spaced points.
    const auto& levels = a.getLevels (SpectralAnalyzer::left);
    const auto top = (int) (std::max_element (levels.begin(), levels.end()) - levels.begin());
    const auto topFrequency = SpectralAnalyzer::pointFrequency (top, a.getNumPoints());
    EXPECT_NEAR (topFrequency, analyzerTestFrequency, analyzerTestRate / n);
    EXPECT_NEAR (levels[(size_t) top], expected, 1.0);
    EXPECT_LE (levels[(size_t) top], expected + 0.3);

    // A mono sine has no sides; stereo and mid are one curve.
    EXPECT_EQ (a.getLevels (SpectralAnalyzer::sides)[(size_t) top], SpectralAnalyzer::floorDb);
    EXPECT_EQ (a.getLevels (SpectralAnalyzer::stereo), a.getLevels (SpectralAnalyzer::mid));
}

INSTANTIATE_TEST_SUITE_P (EveryFftSize, SpectralSineLevel,
                          ::testing::Values (SizeCase { 10, 768, 1.25f, 1.0f }, SizeCase { 11, 1536, 1.25f, 1.0f },
                                             SizeCase { 12, 1638, 1.6f, 2.0f }, SizeCase { 13, 2867, 1.65f, 2.0f },
                                             SizeCase { 14, 2458, 1.85f, 12.0f }));

// Kellet's pink filter: within a fraction of a dB of -3 dB per octave across the audio band.
struct PinkNoise
{
    std::mt19937 rng { 1234 };
    std::uniform_real_distribution<float> white { -1.0f, 1.0f };
    float b0 = 0, b1 = 0, b2 = 0, b3 = 0, b4 = 0, b5 = 0, b6 = 0;

    float next()
    {
        const auto w = white (rng);
        b0 = 0.99886f * b0 + w * 0.0555179f; b1 = 0.99332f * b1 + w * 0.0750759f;
        b2 = 0.96900f * b2 + w * 0.1538520f; b3 = 0.86650f * b3 + w * 0.3104856f;
        b4 = 0.55000f * b4 + w * 0.5329522f; b5 = -0.7616f * b5 - w * 0.0168980f;
        const auto out = b0 + b1 + b2 + b3 + b4 + b5 + b6 + w * 0.5362f;
        b6 = w * 0.115926f;
        return out * 0.05f;
    }
};

TEST (SpectralAnalyzerNoise, PinkNoiseFallsThreeDbPerOctave)
{
    SpectralAnalyzer a;
    a.setSampleRate (analyzerTestRate);
    a.setAveragingChoice (7);
    PinkNoise pink;
    const auto points = a.getNumPoints();
    std::vector<double> sumDb ((size_t) points, 0.0);
    int frames = 0;
    for (int i = 0; i < (int) analyzerTestRate * 40; ++i)
    {
        const auto v = pink.next();
        if (a.pushSample (v, v) && a.getFramesAnalysed() > 100)
        {
            ++frames;
            for (int p = 0; p < points; ++p)
                sumDb[(size_t) p] += a.getLevels (SpectralAnalyzer::left)[(size_t) p];
        }
    }
    ASSERT_GT (frames, 100);

    // Least-squares slope of level over octaves between 200 Hz and 10 kHz.
    double sx = 0, sy = 0, sxx = 0, sxy = 0;
    int count = 0;
    for (int p = 0; p < points; ++p)
    {
        const auto f = SpectralAnalyzer::pointFrequency (p, points);
        if (f < 200.0f || f > 10000.0f)
            continue;
        const auto x = std::log2 ((double) f);
        const auto y = sumDb[(size_t) p] / frames;
        sx += x; sy += y; sxx += x * x; sxy += x * y; ++count;
    }
    const auto slope = (count * sxy - sx * sy) / (count * sxx - sx * sx);
    EXPECT_NEAR (slope, -3.0, 0.4);
}

TEST (SpectralAnalyzerNoise, NonFiniteSamplesNeverReachTheLevelsAndTheDisplayRecovers)
{
    const SizeCase c { 11, 1536, 1.25f, 1.0f };
    SpectralAnalyzer a;
    a.setSampleRate (analyzerTestRate);
    int64_t phase = 0;
    feedSine (a, 0.1, c.hop * 40, phase);

    const float bad[] { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                        -std::numeric_limits<float>::infinity() };
    for (int i = 0; i < 4000; ++i)
        a.pushSample (bad[i % 3], bad[(i + 1) % 3]);

    auto allFinite = [&a]
    {
        for (int v = 0; v < SpectralAnalyzer::numViews; ++v)
        {
            for (auto x : a.getLevels (v))
                if (! std::isfinite (x) || x < SpectralAnalyzer::floorDb || x > 0.0f)
                    return false;
            for (auto x : a.getSmoothed (v))
                if (! std::isfinite (x))
                    return false;
        }
        return true;
    };
    EXPECT_TRUE (allFinite());

    feedSine (a, 0.1, c.hop * 60, phase);
    EXPECT_TRUE (allFinite());
    const auto& levels = a.getLevels (SpectralAnalyzer::left);
    EXPECT_NEAR (*std::max_element (levels.begin(), levels.end()), expectedSineDb (c, 0.1), 1.0);
}

// Each channel's curve depends on its own signal only: a tone on the other side of the stereo pair leaves
// the left and the right curves as they are with that side silent, and mid stays the stereo curve.
TEST (SpectralAnalyzerNoise, EachChannelsCurveIsItsOwnWhateverTheOtherSideCarries)
{
    SpectralAnalyzer both, leftOnly, rightOnly;
    for (auto* a : { &both, &leftOnly, &rightOnly })
        a->setSampleRate (analyzerTestRate);
    PinkNoise noise;
    for (int i = 0; i < 1536 * 40; ++i)
    {
        const auto l = noise.next();
        const auto r = (float) (0.3 * std::sin (2.0 * juce::MathConstants<double>::pi * 3000.0 * i / analyzerTestRate));
        both.pushSample (l, r);
        leftOnly.pushSample (l, 0.0f);
        rightOnly.pushSample (0.0f, r);
    }
    const auto largestDifference = [] (const std::vector<float>& a, const std::vector<float>& b)
    {
        auto most = 0.0f;
        for (size_t i = 0; i < a.size(); ++i)
            most = std::max (most, std::abs (a[i] - b[i]));
        return most;
    };
    EXPECT_LT (largestDifference (both.getLevels (SpectralAnalyzer::left), leftOnly.getLevels (SpectralAnalyzer::left)), 0.05f);
    EXPECT_LT (largestDifference (both.getLevels (SpectralAnalyzer::right), rightOnly.getLevels (SpectralAnalyzer::right)), 0.05f);
    EXPECT_GT (largestDifference (both.getLevels (SpectralAnalyzer::left), both.getLevels (SpectralAnalyzer::right)), 20.0f);
    EXPECT_EQ (both.getLevels (SpectralAnalyzer::stereo), both.getLevels (SpectralAnalyzer::mid));
}

TEST (SpectralAnalyzerBehaviour, FramingSilenceTablesAndResize)
{
    SpectralAnalyzer a;
    a.setSampleRate (analyzerTestRate);
    for (int i = 0; i < 1535; ++i)
        ASSERT_FALSE (a.pushSample (0.5f, 0.5f));
    EXPECT_TRUE (a.pushSample (0.5f, 0.5f));

    SpectralAnalyzer g (SpectralAnalyzer::spectrogramDefaults);
    EXPECT_EQ (g.getHopSize(), 768);

    EXPECT_TRUE (a.setAttackChoice (0));
    EXPECT_FLOAT_EQ (a.getAttackCoefficient(), 0.99999994f);
    EXPECT_FALSE (a.setAttackChoice (8));
    EXPECT_FLOAT_EQ (a.getAttackCoefficient(), 0.99999994f);
    EXPECT_TRUE (a.setReleaseChoice (10));
    EXPECT_FLOAT_EQ (a.getReleaseCoefficient(), 0.0327839f);

    // A loud sine, then the size grows: old points keep their levels, new ones start at the floor.
    int64_t phase = 0;
    feedSine (a, 0.5, 1536 * 20, phase);
    const auto before = a.getLevels (SpectralAnalyzer::left);
    a.reconfigure (14, 2);
    EXPECT_EQ (a.getHopSize(), 2458);
    EXPECT_EQ (a.getNumPoints(), 8192);
    for (int p = 0; p < 1024; ++p)
        ASSERT_EQ (a.getLevels (SpectralAnalyzer::left)[(size_t) p], before[(size_t) p]);
    EXPECT_EQ (a.getLevels (SpectralAnalyzer::left)[5000], SpectralAnalyzer::floorDb);

    // Silence takes every point down to the floor; points above Nyquist fall there too.
    a.setReleaseChoice (0);
    for (int i = 0; i < 2458 * 400; ++i)
        a.pushSample (0.0f, 0.0f);
    const auto& quiet = a.getLevels (SpectralAnalyzer::left);
    for (size_t p = 0; p < quiet.size(); ++p)
        ASSERT_LT (quiet[p], -99.0f) << "point " << p;

    // Disabling resets the levels and drops frames.
    a.setEnabled (false);
    EXPECT_FALSE (a.pushSample (1.0f, 1.0f));
}
} // namespace
