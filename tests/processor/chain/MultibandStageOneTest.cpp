/*
 * Checks the gain lanes of the four limiter families, eight lanes being four bands by two
 * channels. Samples and thresholds are handed to the lanes directly, so each expected gain follows
 * from one lane's level over its band threshold, and from its partner through the link. The first
 * tests settle or reset the lanes and read a few gains with a tolerance. The later ones recompute
 * every frame with simple loops and compare bit for bit, and the last sets runs of frames against
 * single frames. Lane state persists between calls, so timing, warm-up count and reset have to be
 * set up before the frames are fed.
 */
#include "ChainTestSupport.h"

#include "processor/chain/LookaheadDetector.h"
#include "processor/chain/MultibandStageOne.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

using namespace chaintest;

namespace
{
constexpr double laneRate = 48000.0;
constexpr int laneLength = 1472;

// The multiband lanes of every family as the chain prepares them, fed band samples and band thresholds
// directly (no crossover), so each lane's gain can be checked against its own band.
class MultibandLanesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ixenStage.reserve();
        ixenStage.setSampleRate (laneRate);
        stage.prepare (laneRate, 512, laneLength, laneLength, record);
        // Gives each family a ring as long as the one the stage was prepared for; the run test at
        // the end uses a look-ahead of that full length.
        for (int family : { 0, 1, 2, 3 })
            stage.setLaneRingLength (family, laneLength);
        stage.standardLanes.setSmoothingCoefficients (StandardLimiterFamily::smoothingLowPass (0.0f, (float) laneRate));
    }

    // Feeds the same inputs on every frame and returns the last gains alone. The default 6000
    // frames are 125 ms at 48 kHz, enough for the rising envelope to settle. Nothing is reset
    // here, so a second call carries on from the lanes' present state.
    PassResult run (int family, const MultibandInputs& inputs, float link, bool maxFilterOn, bool spreadOn, int frames = 6000)
    {
        const auto timing = MultibandTimingParameters::calculate (1.0f, 100.0f, 0.0f, 0.0f, record, laneRate);
        PassResult result;

        switch (family)
        {
            case 1:
            {
                // The simple lanes take their timing with each process call; the other three
                // families have setTiming called once before the loop.
                const SimpleMultibandLanes::Settings s { { 1.0f, 0.0f, 0.001f, 0.1f, link }, 48, true };
                for (int i = 0; i < frames; ++i)
                    result = stage.simpleLanes.process (inputs, s, timing, spreadOn);
                break;
            }
            case 2:
            {
                const StandardLimiterFamily::Settings s { 1.0f, link, 0.999f, 1.0f, 100.0f, 48,
                                                          StandardLimiterFamily::CrestSource::postInput, maxFilterOn, false, false, true };
                stage.standardLanes.setTiming (timing, spreadOn);
                for (int i = 0; i < frames; ++i)
                    result = stage.standardLanes.process (inputs, s, timing, spreadOn);
                break;
            }
            case 3:
            {
                const EnhancedLimiterFamily::Settings s { 1.0f, link, 1.0f, 0.5f, 1.0f, 100.0f, 48, maxFilterOn, 40, 14, 30, true };
                stage.enhancedLanes.setTiming (timing, spreadOn);
                for (int i = 0; i < frames; ++i)
                    result = stage.enhancedLanes.process (inputs, s, spreadOn);
                break;
            }
            default:
            {
                const IxenPassOneFamily::Settings s { 1.0f, link, 1.0f, 100.0f, 48, false, maxFilterOn, true };
                stage.ixenLanes.setTiming (timing, spreadOn);
                for (int i = 0; i < frames; ++i)
                    result = stage.ixenLanes.process (inputs, s, spreadOn, ixenStage.warmupCounter);
                break;
            }
        }

        return result;
    }

    // Every lane at 0.1 against thresholds of 1, one lane at `level`.
    static MultibandInputs oneLoudLane (int lane, float level)
    {
        MultibandInputs inputs;
        for (auto& band : inputs.bandSamples)
            band = { 0.1f, -0.1f };
        // Lanes are numbered band by band, left before right: lane 5 is band 2, right, and lane 6
        // is band 3, left.
        inputs.bandSamples[(size_t) lane / 2][(size_t) lane % 2] = level;
        inputs.bandThresholds = { 1.0f, 1.0f, 1.0f, 1.0f };
        return inputs;
    }

    MultibandParameterSnapshot record;
    // The declaration order matters: members are constructed in this order, and each of the two
    // objects below takes the ones above it as constructor arguments.
    IxenSlidingMaxBank bank;
    IxenPassOneFamily ixenStage { bank, DetectionMode::live };
    MultibandStageOne stage { bank, DetectionMode::live, ixenStage };
};

struct LaneCase
{
    const char* name;
    int family;
    float link;
};

class MultibandLanesGains : public MultibandLanesTest, public ::testing::WithParamInterface<LaneCase> {};
} // namespace

// A steady level of twice the band threshold in one lane settles that lane at half gain; the link pulls the
// other channel of the same band down with it, and every other band stays open.
TEST_P (MultibandLanesGains, OnlyTheLoudLaneAndItsLinkedPartnerAreReduced)
{
    const auto& c = GetParam();
    constexpr int loudLane = 2 * 2 + 1;   // band 2, right
    const auto result = run (c.family, oneLoudLane (loudLane, 2.0f), c.link, false, false);

    for (int lane = 0; lane < 8; ++lane)
    {
        const auto band = lane / 2, channel = lane % 2;
        auto expected = 1.0f;
        if (lane == loudLane)
            expected = 0.5f;
        else if (band == 2)
            expected = c.link > 0.0f ? (c.family == 1 ? 0.5f + 0.5f * (1.0f - c.link) : std::min (1.0f, 1.0f / (2.0f * c.link))) : 1.0f;

        EXPECT_NEAR (result.gain (band, channel), expected, 0.01f) << c.name << " lane " << lane;
    }
}

INSTANTIATE_TEST_SUITE_P (Families, MultibandLanesGains, ::testing::Values (
    LaneCase { "ixen_unlinked", 0, 0.0f },
    LaneCase { "ixen_linked", 0, 1.0f },
    LaneCase { "simple_unlinked", 1, 0.0f },
    LaneCase { "simple_half_linked", 1, 0.5f },
    LaneCase { "standard_unlinked", 2, 0.0f },
    LaneCase { "standard_linked", 2, 1.0f },
    LaneCase { "enhanced_unlinked", 3, 0.0f },
    LaneCase { "enhanced_half_linked", 3, 0.5f }),
    [] (const auto& testCase) { return std::string (testCase.param.name); });

// With the peak filters in use and the spread off, each channel's filter takes the four bands of that
// channel in turn, so one loud band reaches every band of its channel; with the spread on each lane has its own.
TEST_F (MultibandLanesTest, IxenChannelFilterSpansTheBandsOnlyWithoutTheSpread)
{
    // The second value matches the look-ahead of 48 that run() puts in its settings.
    stage.ixenLanes.setUpMaxFilters (64, 48);
    // Lane 6 is the left channel of the last band, so reaching left band 0 means that the filter
    // really spans all four bands. The right channel stays at 0.1 and must remain fully open.
    auto shared = run (0, oneLoudLane (6, 2.0f), 0.0f, true, false);
    for (int band = 0; band < 4; ++band)
    {
        EXPECT_NEAR (shared.gain (band, 0), 0.5f, 0.01f) << "left band " << band;
        EXPECT_NEAR (shared.gain (band, 1), 1.0f, 1.0e-6f) << "right band " << band;
    }

    stage.resetState();
    stage.ixenLanes.setUpMaxFilters (64, 48);
    auto own = run (0, oneLoudLane (6, 2.0f), 0.0f, true, true);
    EXPECT_NEAR (own.gain (3, 0), 0.5f, 0.01f);
    for (int band = 0; band < 3; ++band)
        EXPECT_NEAR (own.gain (band, 0), 1.0f, 1.0e-6f) << "left band " << band;
}

// A threshold of 0 has no finite reciprocal, and an infinite level would be cleaned to 0 and leave
// the lane open. The fixed scale makes the lane clamp down hard instead, while band 1, with its
// ordinary threshold, is untouched.
TEST_F (MultibandLanesTest, StandardTreatsAVanishingBandThresholdAsAHugeScale)
{
    auto inputs = oneLoudLane (0, 0.001f);
    inputs.bandThresholds[0] = 0.0f;
    const auto result = run (2, inputs, 0.0f, false, false);
    EXPECT_NEAR (result.gain (0, 0), 1.0f / 1000.0f, 1.0e-4f);   // 0.001 x 1,000,000
    EXPECT_NEAR (result.gain (1, 0), 1.0f, 1.0e-6f);
}

TEST_F (MultibandLanesTest, SimpleWithoutLookaheadTakesTheSignedSampleMagnitude)
{
    const auto timing = MultibandTimingParameters::calculate (1.0f, 100.0f, 0.0f, 0.0f, record, laneRate);
    const SimpleMultibandLanes::Settings s { { 1.0f, 0.0f, 0.0f, 0.0f, 0.0f }, 1, false };
    PassResult result;
    // The loud sample is negative: compared with its sign, -4 would lie below the threshold and
    // the lane would stay open, whereas its magnitude of 4 gives 0.25.
    for (int i = 0; i < 4000; ++i)
        result = stage.simpleLanes.process (oneLoudLane (3, -4.0f), s, timing, false);
    EXPECT_NEAR (result.gain (1, 1), 0.25f, 1.0e-3f);
    EXPECT_NEAR (result.gain (1, 0), 1.0f, 1.0e-6f);
}

TEST_F (MultibandLanesTest, SimpleLookaheadHoldsAPeakForTheWholeWindow)
{
    // With no attack or release time the gain follows the window maximum at once, so the frame on
    // which it reopens marks the exact end of the window.
    const auto timing = MultibandTimingParameters::calculate (0.0f, 0.0f, 0.0f, 0.0f, record, laneRate);   // instant
    const SimpleMultibandLanes::Settings s { { 1.0f, 0.0f, 0.0f, 0.0f, 0.0f }, 10, true };

    auto quiet = oneLoudLane (0, 0.1f);
    stage.simpleLanes.process (oneLoudLane (0, 4.0f), s, timing, false);

    // The spike stays in the window for the look-ahead plus the current sample: 11 frames in all.
    for (int i = 1; i <= 12; ++i)
    {
        const auto gain = stage.simpleLanes.process (quiet, s, timing, false).gain (0, 0);
        if (i <= 10)
            EXPECT_NEAR (gain, 0.25f, 1.0e-5f) << "frame " << i;
        else
            EXPECT_NEAR (gain, 1.0f, 1.0e-5f) << "frame " << i;
    }
}

TEST_F (MultibandLanesTest, ResetStateReopensEveryLane)
{
    for (int family = 0; family < 4; ++family)
    {
        run (family, oneLoudLane (0, 3.0f), 0.0f, false, false, 2000);
        stage.resetState();
        // The IXEN warm-up count belongs to ixenStage and is passed to the lanes on each call, so
        // the test sets it back itself.
        ixenStage.warmupCounter = 0;
        // A single quiet frame is enough: with the slow release, an envelope left over from the
        // level of 3 would still hold the gain well below 1. Exact equality is possible because a
        // lane under its threshold returns the constant 1.
        const auto result = run (family, oneLoudLane (0, 0.1f), 0.0f, false, false, 1);
        for (int lane = 0; lane < 8; ++lane)
            EXPECT_EQ (result.gain (lane / 2, lane % 2), 1.0f) << "family " << family << " lane " << lane;
    }
}

//==============================================================================
// The lanes run side by side; every gain must still be, to the bit, what the plain per-lane computation
// gives: the window maximum of the lane's magnitudes, the level against the band threshold, the link, the
// envelope (and the STANDARD family's crest trackers and low-pass, the ENHANCED family's running average).
// Inputs and thresholds include NaN, infinities, signed zeros, huge and tiny values.
namespace
{
class MultibandLanesPlain : public MultibandLanesTest
{
protected:
    // A little over twice the ring length of 1472, so the write position wraps round twice in each
    // comparison.
    static constexpr int frames = 3000;
    static constexpr int window = 48;

    struct Frame
    {
        MultibandInputs inputs;
        // The absolute sample values by lane, with NaN counted as 0, which is how the plain
        // computation sees the input.
        std::array<float, 8> magnitudes {};
    };

    // With `nonFinite` off, no infinite sample and only ordinary thresholds: a family that does not clean its
    // levels would otherwise hold an infinite envelope from the first such frame on, and test nothing more.
    static std::vector<Frame> makeFrames (bool nonFinite = true)
    {
        // The fixed seed gives the same frames on every run, so a reported frame number can be
        // found again.
        std::mt19937 random (5);
        std::uniform_real_distribution<float> sample (-3.0f, 3.0f), threshold (0.2f, 2.0f), pick (0.0f, 1.0f);
        const auto big = nonFinite ? INFINITY : 1.0e20f;
        const float oddSamples[] { NAN, big, -big, -0.0f, 1.0e30f, 1.0e-30f, 0.0f };
        const float oddThresholds[] { 0.0f, 1.0e-8f, NAN, INFINITY, -1.0f };
        // A chance of 0 turns the odd thresholds off, since no draw lies below 0. Odd samples keep
        // their one in ten in both modes, NaN included.
        const auto oddThreshold = nonFinite ? 0.05f : 0.0f;
        std::vector<Frame> result ((size_t) frames);
        size_t odd = 0;

        for (auto& frame : result)
        {
            for (size_t lane = 0; lane < 8; ++lane)
            {
                auto& x = frame.inputs.bandSamples[lane / 2][lane % 2];
                x = pick (random) < 0.1f ? oddSamples[odd++ % std::size (oddSamples)] : sample (random);
                frame.magnitudes[lane] = std::isnan (x) ? 0.0f : std::abs (x);
            }

            for (auto& t : frame.inputs.bandThresholds)
                t = pick (random) < oddThreshold ? oddThresholds[odd++ % std::size (oddThresholds)] : threshold (random);
        }

        return result;
    }

    // The largest magnitude among the lane's last `window` frames up to `index`; earlier frames count as 0.
    static float windowPeak (const std::vector<Frame>& all, size_t index, size_t lane)
    {
        auto peak = 0.0f;
        // The window counts the current frame: at index 100 it runs from 53 to 100, which is 48
        // frames, and up to index 47 it starts at 0. The simple lanes count differently, their
        // look-ahead of 10 covering 11 frames.
        for (size_t i = index + 1 > (size_t) window ? index + 1 - (size_t) window : 0; i <= index; ++i)
            peak = std::max (peak, all[i].magnitudes[lane]);
        return peak;
    }

    // Links left and right of each band in place. At a link of 0 the values are left exactly as
    // they were, without going through linkPair at all.
    static void link (std::array<float, 8>& values, float k)
    {
        if (k > 0.0f)
            for (size_t band = 0; band < 4; ++band)
                ChainMath::linkPair (values[2 * band], values[2 * band + 1], k);
    }

    // Turns NaN, infinities and negative levels into 0, which leaves the lane open. A threshold of
    // 0 shows why: its reciprocal is infinite, and a silent window times that is NaN.
    static float sanitised (float level) { return std::isfinite (level) && level >= 0.0f ? level : 0.0f; }

    static void expectBits (const PassResult& result, const std::array<float, 8>& expected, const char* name, size_t frame)
    {
        for (size_t lane = 0; lane < 8; ++lane)
            ASSERT_EQ (std::bit_cast<uint32_t> (result.bandGains[lane]), std::bit_cast<uint32_t> (expected[lane]))
                << name << " frame " << frame << " lane " << lane << ": " << result.bandGains[lane] << " vs " << expected[lane];
    }

    // Built from the record while the fixture is constructed, which works because the base class
    // and its members are complete by then.
    MultibandTimingParameters timing = MultibandTimingParameters::calculate (1.0f, 100.0f, 0.0f, 0.0f, record, laneRate);
};

struct PlainCase
{
    const char* name;
    float link;
    bool spreadOn;
};

const PlainCase plainCases[] { { "unlinked", 0.0f, false }, { "half_linked_spread", 0.5f, true }, { "linked", 1.0f, false } };
} // namespace

TEST_F (MultibandLanesPlain, IxenGainsAreThePlainComputation)
{
    const auto all = makeFrames();

    for (const auto& c : plainCases)
    {
        stage.resetState();
        stage.ixenLanes.setTiming (timing, c.spreadOn);
        // Starts past the warm-up, so that the window maximum is what the lanes are compared on
        // from the first frame.
        ixenStage.warmupCounter = LookaheadDetector::warmupSamples;
        const IxenPassOneFamily::Settings settings { 1.0f, c.link, 1.0f, 100.0f, window, false, false, true };
        // The coefficients are read from the lanes, so this test covers the recursion and not
        // their derivation; they must be read after setTiming, which depends on the spread.
        const auto attack = stage.ixenLanes.followers.attackCoeff, release = stage.ixenLanes.followers.releaseCoeff;
        std::array<float, 8> envelope {};

        for (size_t i = 0; i < all.size(); ++i)
        {
            const auto& inputs = all[i].inputs;
            std::array<float, 8> levels {}, gains {};
            for (size_t lane = 0; lane < 8; ++lane)
                levels[lane] = sanitised (windowPeak (all, i, lane) * (1.0f / inputs.bandThresholds[lane / 2]));

            link (levels, c.link);

            for (size_t lane = 0; lane < 8; ++lane)
            {
                // A level equal to the envelope counts as falling and takes the release.
                const auto coeff = levels[lane] > envelope[lane] ? attack[lane] : release[lane];
                envelope[lane] = levels[lane] + coeff * (envelope[lane] - levels[lane]);
                gains[lane] = std::isfinite (envelope[lane]) && envelope[lane] > 1.0f ? 1.0f / envelope[lane] : 1.0f;
            }

            expectBits (stage.ixenLanes.process (inputs, settings, c.spreadOn, ixenStage.warmupCounter), gains, c.name, i);
        }
    }
}

TEST_F (MultibandLanesPlain, StandardGainsAreThePlainComputation)
{
    const auto all = makeFrames();
    const auto lowPass = StandardLimiterFamily::smoothingLowPass (0.5f, (float) laneRate);
    constexpr float crestSmoothing = 0.999f;

    for (const auto& c : plainCases)
    {
        stage.resetState();
        stage.standardLanes.setSmoothingCoefficients (lowPass);
        stage.standardLanes.setTiming (timing, c.spreadOn);
        stage.standardLanes.warmupCounter = LookaheadDetector::warmupSamples;
        const StandardLimiterFamily::Settings settings { 1.0f, c.link, crestSmoothing, 1.0f, 100.0f, window,
                                                         StandardLimiterFamily::CrestSource::postInput, false, false, false, true };
        std::array<float, 8> envelope {}, peakSquare {}, meanSquare {};
        std::array<BiquadFilter, 8> smoothing {};
        for (auto& filter : smoothing)
            filter.setCoefficients (lowPass);

        for (size_t i = 0; i < all.size(); ++i)
        {
            const auto& inputs = all[i].inputs;
            std::array<float, 8> levels {}, sources {}, gains {};

            for (size_t lane = 0; lane < 8; ++lane)
            {
                const auto t = inputs.bandThresholds[lane / 2];
                // All five odd thresholds land on the fixed scale: zero, the tiny one and the
                // negative one fail the comparison, NaN and infinity the finite check.
                const auto scale = std::isfinite (t) && t > 1.0e-6f ? 1.0f / t : 1.0e6f;
                levels[lane] = sanitised (windowPeak (all, i, lane) * scale);
                // The crest trackers get the sample that has just left the window: at frame 100
                // the peak covers frames 53 to 100 and the source is frame 52. Until 48 frames
                // have passed it is 0.
                sources[lane] = i >= (size_t) window ? all[i - (size_t) window].magnitudes[lane] : 0.0f;
            }

            link (levels, c.link);
            link (sources, c.link);

            for (size_t lane = 0; lane < 8; ++lane)
            {
                // With the spread off, all lanes use the timing of band 0; with it on, lane 5 uses
                // that of band 2.
                const auto band = c.spreadOn ? lane / 2 : 0;
                auto q = sources[lane] * sources[lane];
                // A sample of 1e30 squares to more than a float can hold. Taking the infinity as 0
                // keeps it out of the recursive trackers, where it would stay.
                if (std::isinf (q))
                    q = 0.0f;
                ChainMath::trackCrest (peakSquare[lane], meanSquare[lane], q, crestSmoothing);

                const auto level = sanitised (levels[lane]);
                const auto coeff = level > envelope[lane] ? ChainMath::onePoleCoefficient (timing.attackMs[band], (float) laneRate)
                                                          : ChainMath::onePoleCoefficient (timing.releaseMs[band], (float) laneRate);
                envelope[lane] = level + coeff * (envelope[lane] - level);

                const auto y = smoothing[lane].process (sanitised (envelope[lane]));
                gains[lane] = 1.0f;
                // A negative output leaves the lane open and clears that lane's filter history; an
                // output from 0 to 1 also leaves it open but keeps the history.
                if (std::isfinite (y) && y < 0.0f)
                    smoothing[lane].clearHistory();
                else if (std::isfinite (y) && y > 1.0f && std::isfinite (1.0f / y))
                    gains[lane] = 1.0f / y;
            }

            expectBits (stage.standardLanes.process (inputs, settings, timing, c.spreadOn), gains, c.name, i);
        }

        // The trackers do not enter the gains computed above, so the comparison by frame cannot
        // see them; their final values are checked on their own.
        for (size_t lane = 0; lane < 8; ++lane)
        {
            EXPECT_EQ (stage.standardLanes.peakSquare[lane], peakSquare[lane]) << c.name;
            EXPECT_EQ (stage.standardLanes.meanSquare[lane], meanSquare[lane]) << c.name;
        }
    }
}

TEST_F (MultibandLanesPlain, EnhancedGainsAreThePlainComputation)
{
    const auto all = makeFrames (false);
    constexpr int averageSize = 30;
    constexpr float averageWeight = 0.5f;

    for (const auto& c : plainCases)
    {
        stage.resetState();
        stage.enhancedLanes.setTiming (timing, c.spreadOn);
        stage.enhancedLanes.warmupCounter = LookaheadDetector::warmupSamples;
        const EnhancedLimiterFamily::Settings settings { 1.0f, c.link, 1.0f, averageWeight, 1.0f, 100.0f, window, false, 40, 14,
                                                         averageSize, true };
        std::array<float, 8> envelope {}, sums {};
        std::array<std::array<float, averageSize>, 8> recent {};
        size_t position = 0;

        for (size_t i = 0; i < all.size(); ++i)
        {
            const auto& inputs = all[i].inputs;
            std::array<float, 8> levels {}, gains {};

            for (size_t lane = 0; lane < 8; ++lane)
            {
                auto level = windowPeak (all, i, lane) * (1.0f / inputs.bandThresholds[lane / 2]);
                // The sum is carried along and not added up afresh, because its rounding is part
                // of the result: adding 1e30 to a sum of 10 loses the 10, and taking 1e30 away
                // again later leaves 0.
                sums[lane] = sums[lane] - recent[lane][position] + level;
                recent[lane][position] = level;
                // The average can raise a level but not lower it. With a level of 1 and thirty
                // levels summing to 60, the mix is 0.5 x 2 + 0.5 x 1 = 1.5 and wins; right after a
                // jump from silence the level itself wins. The divisor is 30 from the first frame
                // on, with missing entries counted as 0.
                levels[lane] = std::max (level, averageWeight * sums[lane] / (float) averageSize + (1.0f - averageWeight) * level);
            }

            // All lanes share one position, so it moves once per frame, after the last lane has
            // replaced its oldest entry.
            position = (position + 1) % averageSize;
            link (levels, c.link);

            for (size_t lane = 0; lane < 8; ++lane)
            {
                const auto band = c.spreadOn ? lane / 2 : 0;
                const auto attack = ChainMath::riseCoefficientSingle (timing.attackMs[band], (float) laneRate);
                const auto release = ChainMath::riseCoefficientSingle (timing.releaseMs[band], (float) laneRate);
                const auto coeff = envelope[lane] < levels[lane] ? attack : release;
                // Algebraically the same smoothing as in the IXEN test, but written as two
                // products, which rounds differently; the form has to match the lanes for the bits
                // to agree.
                envelope[lane] = coeff * envelope[lane] + (1.0f - coeff) * levels[lane];
                gains[lane] = envelope[lane] > 1.0f ? 1.0f / envelope[lane] : 1.0f;
            }

            expectBits (stage.enhancedLanes.process (inputs, settings, c.spreadOn), gains, c.name, i);
        }
    }
}

// The IXEN lanes' runs against the same lanes taken frame by frame: every band gain the same bits and the envelopes
// and warm-up count left alike, through the warm-up after a reset, the ring's wrap, a look-ahead over the whole
// ring, and the modes whose peaks come from the max filters.
TEST_F (MultibandLanesPlain, IxenRunsGiveTheGainsOfFrameByFrame)
{
    struct RunCase
    {
        const char* name;
        float link;
        bool spreadOn, maxFilterOn, detectorFilterOn;
        int lookahead;
        DetectionMode mode = DetectionMode::live;
    };
    const RunCase cases[] {
        { "unlinked", 0.0f, false, false, false, window },
        { "linked_spread", 0.7f, true, false, false, window },
        { "detector_filter", 0.5f, false, false, true, window },
        { "max_filter", 0.0f, true, true, false, window },
        { "lookahead_over_the_ring", 0.0f, false, false, false, laneLength },
        { "shadow", 0.3f, true, false, false, window, DetectionMode::shadow },
    };
    // One round of these adds up to 236 frames, so the runs begin at ever different ring
    // positions. After twelve rounds 168 of the 3000 frames remain, and the last run is cut from 5
    // to 3.
    const int runLengths[] { 1, 7, 64, 30, 63, 5, 64, 2 };
    const auto all = makeFrames();

    for (const auto& c : cases)
    {
        // A stage of its own, prepared as the fixture's, in the case's detection mode.
        struct OwnStage
        {
            OwnStage (DetectionMode mode, const MultibandParameterSnapshot& r, const MultibandTimingParameters& t, bool spreadOn)
                : ixenStage (bank, mode), stage (bank, mode, ixenStage)
            {
                ixenStage.reserve();
                ixenStage.setSampleRate (laneRate);
                stage.prepare (laneRate, 512, laneLength, laneLength, r);
                stage.setLaneRingLength (0, laneLength);
                stage.ixenLanes.setTiming (t, spreadOn);
                // Starts at the beginning of the warm-up, unlike the plain comparisons above, so
                // the runs have to cross its end in the same way as single frames do.
                ixenStage.warmupCounter = 0;
            }

            IxenSlidingMaxBank bank;
            IxenPassOneFamily ixenStage;
            MultibandStageOne stage;
        };

        // Each side has its own bank, IXEN stage and lanes, so nothing the runs leave behind can
        // reach the frames taken singly.
        OwnStage runs (c.mode, record, timing, c.spreadOn), single (c.mode, record, timing, c.spreadOn);
        auto& runStage = runs.stage;
        auto& frameStage = single.stage;
        auto& runIxenStage = runs.ixenStage;
        auto& frameIxenStage = single.ixenStage;
        const IxenPassOneFamily::Settings settings { 1.0f, c.link, 1.0f, 100.0f, c.lookahead, c.detectorFilterOn, c.maxFilterOn, true };

        // Pointers into the frames above, which therefore have to stay in place until both sides
        // are done.
        std::vector<const MultibandInputs*> inputs;
        for (const auto& frame : all)
            inputs.push_back (&frame.inputs);
        std::vector<PassResult> results (all.size());

        for (size_t start = 0, r = 0; start < all.size(); ++r)
        {
            const auto count = std::min ((size_t) runLengths[r % std::size (runLengths)], all.size() - start);
            runStage.ixenLanes.processRun (inputs.data() + start, (int) count, settings, c.spreadOn, runIxenStage.warmupCounter,
                                           results.data() + start);
            start += count;
        }

        for (size_t i = 0; i < all.size(); ++i)
        {
            const auto expected = frameStage.ixenLanes.process (all[i].inputs, settings, c.spreadOn, frameIxenStage.warmupCounter);
            expectBits (results[i], expected.bandGains, c.name, i);
        }

        // Equal gains do not prove equal state, as every envelope up to 1 gives a gain of 1.
        // Comparing what is left behind shows that a later call would go on alike from either
        // side.
        EXPECT_EQ (runStage.ixenLanes.followers.envelope, frameStage.ixenLanes.followers.envelope) << c.name;
        EXPECT_EQ (runIxenStage.warmupCounter, frameIxenStage.warmupCounter) << c.name;
        EXPECT_EQ (runStage.ixenLanes.ring.writePosition, frameStage.ixenLanes.ring.writePosition) << c.name;
    }
}
