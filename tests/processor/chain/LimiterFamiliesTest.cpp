/*
 * Drives the side chains of four limiter families one stereo frame at a time and checks the
 * returned gains against values worked out by hand. Where the gain alone would not show the cause,
 * the tests read or seed the public state: envelopes, coefficients, detector levels and warm-up
 * counters. Three families are objects that keep state between calls and take a shared bank of
 * sliding maxima, while the simple family is static functions over a SimpleLimiterState owned by
 * the test. After the steady and timed responses come channel link, warm-up and recovery from NaN
 * and infinity, and the simple block form is compared bit for bit with its frame form.
 */
#include "processor/chain/ChainMath.h"
#include "processor/chain/EnhancedLimiterFamily.h"
#include "processor/chain/IxenPassOneFamily.h"
#include "processor/chain/SimpleLimiterFamily.h"
#include "processor/chain/StandardLimiterFamily.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cmath>
#include <complex>
#include <functional>
#include <limits>
#include <vector>

namespace
{
// At this rate the 2 ms attack used below is a whole 96 samples, so a step response can be read at
// exactly one attack time.
constexpr double familyRate = 48000.0;

// Each family stage as the chain prepares it: rings reserved and sized, detectors prewarmed.
struct FamilyFixture : public ::testing::Test
{
    void SetUp() override
    {
        // The ring lengths are set before the detectors are prewarmed, because the prewarm loop
        // below runs over rings that already have their working size of 1472 samples.
        ixen.reserve();
        ixen.setSampleRate (familyRate);
        ixen.ring.setLength (1472);
        standard.reserve();
        standard.setSampleRate (familyRate);
        standard.ring.setLength (1472);
        standard.designSmoothing (0.0f);
        enhanced.reserve (1472);
        enhanced.setSampleRate (familyRate);
        enhanced.ring.setLength (1472);
        for (auto* ring : { &ixen.ring, &standard.ring, &enhanced.ring })
            ring->prewarmDetectors (bank, 48000);
        // The enhanced family has a hold stage with detectors of its own, besides those of its
        // ring, so it needs a prewarm call the other two do not have.
        enhanced.hold.prewarmDetectors (bank, 1472);
        ixen.setUpMaxFilters (64, 48);
        standard.setUpMaxFilters (64, 48);
    }

    // The families below take the bank in their constructors. Members are built in declaration
    // order and destroyed in reverse, so the bank has to stay above them to outlive them.
    IxenSlidingMaxBank bank;
    IxenPassOneFamily ixen { bank, DetectionMode::live };
    StandardLimiterFamily standard { bank, DetectionMode::live };
    EnhancedLimiterFamily enhanced { bank, DetectionMode::live };
};

// Feeds the same level `samples` times and returns the gain of the last call only. The state lives
// in whatever `pass` captures, and with zero samples the result is unity gain.
float stepGainAfter (int samples, const std::function<float (float)>& pass, float level)
{
    auto gain = 1.0f;
    for (int i = 0; i < samples; ++i)
        gain = pass (level);
    return gain;
}
} // namespace

//==============================================================================
// Static behaviour: a steady level over the threshold settles at threshold / level, whatever the family.
struct StaticCase
{
    const char* name;
    // Picks the branch of the switch in the test: 0 is IXEN, 1 simple, 2 standard, and everything
    // else falls to enhanced.
    int family;
    float level, threshold, expectedGain;
};

// Deriving from the fixture as well as the parameter interface gives every table row freshly
// prepared families, so no envelope or warm-up count carries over from one row to the next.
class LimiterFamilyStatic : public FamilyFixture, public ::testing::WithParamInterface<StaticCase> {};

TEST_P (LimiterFamilyStatic, SteadyLevelSettlesAtTheExpectedGain)
{
    const auto& c = GetParam();
    SimpleLimiterState simpleState;
    float gain = 0.0f;

    // 20000 samples are about 417 ms, over 80 times the 5 ms release. Warm-up and the 30-sample
    // look-ahead are long past by then, so the last gain is the settled one.
    for (int i = 0; i < 20000; ++i)
    {
        switch (c.family)
        {
            case 0: gain = ixen.fullSidechainPass (c.level, c.level, { c.threshold, 0.0f, 0.1f, 5.0f, 30 }).gain (0, 0); break;
            // The simple settings take seconds where the others take milliseconds: 0.0001 and
            // 0.005 here are the same 0.1 ms and 5 ms. Its state is passed in, so it has to be
            // declared outside the loop or the smoothing would start again on every frame.
            case 1: gain = SimpleLimiterFamily::simpleFullSidechainPass (c.level, c.level, { c.threshold, 0.0f, 0.0001f, 0.005f, 0.0f },
                                                                          simpleState, familyRate).gain (0, 0); break;
            case 2: gain = standard.standardFullSidechainPass (c.level, c.level, { c.threshold, 0.0f, 0.9f, 0.1f, 5.0f, 30 }).gain (0, 0); break;
            default: gain = enhanced.enhancedLocalFullSidechainPass (c.level, c.level, { c.threshold, 0.0f, 1.0f, 0.45f, 0.1f, 5.0f, 30,
                                                                                         false, 40, 14, 30 }).gain (0, 0); break;
        }
    }

    // The expected gain is threshold / level once the level is over the threshold and 1 below it:
    // 0.1 / 0.8 = 0.125 for the low threshold row, and 1 for a level of 0.5 under a threshold of
    // 1.
    EXPECT_NEAR (gain, c.expectedGain, 1.0e-4f);
}

INSTANTIATE_TEST_SUITE_P (Table, LimiterFamilyStatic, ::testing::Values (
    StaticCase { "ixen_6db_over", 0, 2.0f, 1.0f, 0.5f },
    StaticCase { "ixen_below_threshold", 0, 0.5f, 1.0f, 1.0f },
    StaticCase { "ixen_low_threshold", 0, 0.8f, 0.1f, 0.125f },
    StaticCase { "simple_6db_over", 1, 2.0f, 1.0f, 0.5f },
    StaticCase { "simple_below_threshold", 1, 0.5f, 1.0f, 1.0f },
    StaticCase { "standard_6db_over", 2, 2.0f, 1.0f, 0.5f },
    StaticCase { "standard_below_threshold", 2, 0.5f, 1.0f, 1.0f },
    StaticCase { "enhanced_6db_over", 3, 2.0f, 1.0f, 0.5f },
    StaticCase { "enhanced_below_threshold", 3, 0.5f, 1.0f, 1.0f }),
    [] (const auto& testCase) { return std::string (testCase.param.name); });

//==============================================================================
// Dynamic behaviour: the two forms of time constant. IXEN pass 1 and standard move by exp(-1 / (t * fs))
// per sample (63 % of a step after t); simple and enhanced by exp(-ln 9 / (t * fs)) (10 % to 90 % in t).
TEST_F (FamilyFixture, IxenEnvelopeFollowsTheOnePoleForm)
{
    const auto attackMs = 2.0f;
    const auto level = 4.0f;
    // The attack is 96 samples, so a = exp(-1/96) and a to the power 96 is exp(-1). From an
    // envelope of 0 the step to 4 should therefore stand at 4 * (1 - 0.368), about 2.53.
    const auto a = std::exp (-1.0f / (attackMs * 0.001f * (float) familyRate));
    const auto samples = 96;   // exactly the attack time at 48 kHz

    // Max filter on, so the detector is the plain level from the first sample.
    stepGainAfter (samples, [&] (float x) { return ixen.fullSidechainPass (x, x, { 1.0f, 0.0f, attackMs, 50.0f, 1, false, true }).gain (0, 0); },
                   level);

    const auto expectedEnvelope = level * (1.0f - std::pow (a, (float) samples));
    // The first check follows the coefficient as computed in float, the second the closed form of
    // 63.2 %. Together they tell a wrong sample count from a wrong time constant.
    EXPECT_NEAR (ixen.followers[0].envelope, expectedEnvelope, 1.0e-3f);
    EXPECT_NEAR (ixen.followers[0].envelope / level, 1.0f - std::exp (-1.0f), 1.0e-3f);
}

TEST (SimpleLimiterFamily, GainFollowsTheRiseTimeForm)
{
    const auto attackSeconds = 0.002f;
    SimpleLimiterState state;
    const SimpleLimiterFamily::Settings settings { 1.0f, 0.0f, attackSeconds, 0.05f, 0.0f };
    // As a float, 0.002 lies slightly above the decimal value, so the double product is just over
    // 96 and the truncation gives 96. A value just below would lose a sample.
    const auto samples = (int) (attackSeconds * familyRate);   // 96

    // A 12 dB step: the gain in dB reaches 90 % of its target after the rise time.
    for (int i = 0; i < samples; ++i)
        SimpleLimiterFamily::simpleFullSidechainPass (4.0f, 4.0f, settings, state, familyRate);

    // The smoothing runs on the gain in dB, not on the level. The target is about -12.04 dB, and
    // after 96 samples the remaining distance is exp(-ln 9) = 1/9 of it, which leaves the state at
    // 8/9 of the target, about -10.7 dB.
    const auto target = -20.0 * std::log10 (4.0);
    EXPECT_NEAR (state.gainDb[0] / target, 1.0 - 1.0 / 9.0, 1.0e-6);
    EXPECT_DOUBLE_EQ (state.attackCoeff, std::exp (-ChainMath::ln9 / (attackSeconds * familyRate)));
}

TEST_F (FamilyFixture, EnhancedEnvelopeFollowsTheRiseTimeForm)
{
    const auto attackMs = 2.0f;
    // Link and average mix are 0 and the max filter has no length, so the envelope sees the plain
    // level of 4 from the first call. After one attack time it should be 4 * 8/9, about 3.56,
    // where the one-pole form would give 2.53.
    const EnhancedLimiterFamily::Settings settings { 1.0f, 0.0f, 1.0f, 0.0f, attackMs, 50.0f, 1, true, 0, 0, 0 };

    for (int i = 0; i < 96; ++i)
        enhanced.enhancedLocalFullSidechainPass (4.0f, 4.0f, settings);

    EXPECT_NEAR (enhanced.envelope[0] / 4.0f, 1.0f - 1.0f / 9.0f, 1.0e-4f);
}

TEST_F (FamilyFixture, StandardEnvelopeFollowsTheOnePoleForm)
{
    // The last flag selects the max filter, so the detector carries the steady 4 from the first
    // sample and the 96 calls measure the follower alone.
    const StandardLimiterFamily::Settings settings { 1.0f, 0.0f, 0.9f, 2.0f, 50.0f, 1, StandardLimiterFamily::CrestSource::postInput, true };

    for (int i = 0; i < 96; ++i)
        standard.standardFullSidechainPass (4.0f, 4.0f, settings);

    EXPECT_NEAR (standard.followers[0].envelope / 4.0f, 1.0f - std::exp (-1.0f), 1.0e-3f);
}

//==============================================================================
TEST_F (FamilyFixture, IxenEnvelopeOfTwoHalvesTheGainAndOneLeavesItAlone)
{
    ixen.followers[0].envelope = 2.0f;
    ixen.followers[1].envelope = 1.0f;
    // With a coefficient of 1 the follower keeps all of its old value and takes nothing from the
    // input. The zero attack and release times in the call leave these coefficients in place, so
    // the silent frame reads back the seeded envelopes: 1 / 2 = 0.5 on the left, and exactly 1
    // where the envelope equals the threshold.
    ixen.followers[0].attackCoeff = ixen.followers[0].releaseCoeff = 1.0f;   // hold the envelopes still
    ixen.followers[1].attackCoeff = ixen.followers[1].releaseCoeff = 1.0f;
    const auto result = ixen.fullSidechainPass (0.0f, 0.0f, { 1.0f, 0.0f, 0.0f, 0.0f, 30 });
    EXPECT_EQ (result.gain (0, 0), 0.5f);
    EXPECT_EQ (result.gain (0, 1), 1.0f);
}

TEST_F (FamilyFixture, IxenZeroAttackTimeKeepsThePreviousCoefficient)
{
    // 0.25 is an arbitrary marker: any recalculation from the attack time would overwrite it. A
    // zero time therefore does not mean an instant attack in this family, unlike in the simple and
    // enhanced ones.
    ixen.followers[0].attackCoeff = 0.25f;
    ixen.fullSidechainPass (1.0f, 1.0f, { 0.5f, 0.0f, 0.0f, 20.0f, 30 });
    EXPECT_EQ (ixen.followers[0].attackCoeff, 0.25f);
}

TEST_F (FamilyFixture, IxenNanIsDetectedAsSilenceAndNeverReachesTheEnvelope)
{
    const auto nan = std::numeric_limits<float>::quiet_NaN();
    // 100 frames cover both detector sources, the max filter during warm-up and the bank after it.
    // The link of 1 also sends each channel's NaN towards the other, so the linking has to be free
    // of it too.
    for (int i = 0; i < 100; ++i)
        ixen.fullSidechainPass (nan, nan, { 1.0f, 1.0f, 0.1f, 20.0f, 30 });
    EXPECT_EQ (ixen.followers[0].envelope, 0.0f);
    EXPECT_EQ (ixen.detectorLevels[0], 0.0f);
}

TEST_F (FamilyFixture, IxenANonFiniteSmoothingOutputResetsThatFilter)
{
    ixen.designSmoothingFilter (10000.0f, 18.0f);
    // The two flags switch on the smoothing filter and the max filter. With the max filter the
    // detector input is the level itself from the first call, so the huge values reach the
    // smoothing filter without delay.
    const IxenPassOneFamily::Settings settings { 1.0f, 0.0f, 0.1f, 20.0f, 1, true, true };
    auto sawReset = false;

    // Levels near the float limit drive the filter over it within a few samples.
    for (int i = 0; i < 10; ++i)
    {
        ixen.fullSidechainPass (3.0e38f, 0.0f, settings);
        // The input is never zero in this loop, so a detector level of exactly 0 can only come
        // from a reset. The flag collects it over the loop because the frame on which it happens
        // is not fixed.
        sawReset = sawReset || ixen.detectorLevels[0] == 0.0f;
        ASSERT_TRUE (std::isfinite (ixen.detectorLevels[0]));
    }

    EXPECT_TRUE (sawReset);

    // The filter has to work again after its reset: a steady 0.5 must come out as 0.5. This would
    // fail if the reset had lost the coefficients or left a non-finite value in the history.
    for (int i = 0; i < 500; ++i)
        ixen.fullSidechainPass (0.5f, 0.0f, settings);
    EXPECT_NEAR (ixen.detectorLevels[0], 0.5f, 1.0e-3f);
}

struct LinkCase
{
    const char* name;
    float link, expectedRightGain;
};

class IxenChannelLink : public FamilyFixture, public ::testing::WithParamInterface<LinkCase> {};

TEST_P (IxenChannelLink, QuietChannelFollowsTheLoudOneByTheLinkAmount)
{
    const auto& c = GetParam();
    PassResult result;
    for (int i = 0; i < 5000; ++i)
        result = ixen.fullSidechainPass (2.0f, 0.1f, { 1.0f, c.link, 0.1f, 5.0f, 30 });
    // The loud channel must keep its own gain of 0.5 for every link amount: linking raises the
    // quieter detector and never lowers the louder one.
    EXPECT_NEAR (result.gain (0, 0), 0.5f, 1.0e-4f);
    EXPECT_NEAR (result.gain (0, 1), c.expectedRightGain, 1.0e-4f);
}

INSTANTIATE_TEST_SUITE_P (Table, IxenChannelLink, ::testing::Values (
    LinkCase { "independent", 0.0f, 1.0f },
    LinkCase { "half", 0.75f, 1.0f / 1.5f },
    LinkCase { "full", 1.0f, 0.5f }),
    [] (const auto& testCase) { return std::string (testCase.param.name); });

TEST_F (FamilyFixture, IxenLiveDetectorMatchesTheLookaheadWindowMaximumOnceWarm)
{
    // After 16 warm-up samples the live detector is the maximum of the last `lookahead` input magnitudes.
    const int lookahead = 30;
    std::vector<float> history;
    for (int i = 0; i < 400; ++i)
    {
        // Every 50th sample is scaled up sixfold against its neighbours. With a window of 30 such
        // a peak both enters and leaves the window before the next one, so a detector that let go
        // too early or too late would be caught.
        const auto x = std::sin (0.37f * (float) i) * (i % 50 == 0 ? 3.0f : 0.5f);
        history.push_back (std::abs (x));
        ixen.fullSidechainPass (x, x, { 1.0f, 0.0f, 0.1f, 5.0f, lookahead });
        if (i < 16)
            continue;
        // On the first samples checked the history is shorter than the look-ahead (17 values at
        // sample 16), so the window starts at the first sample instead of before the vector.
        const auto first = history.end() - std::min ((int) history.size(), lookahead);
        const auto expected = *std::max_element (first, history.end());
        // Exact equality is right here: a maximum returns one of the stored magnitudes without any
        // arithmetic on it.
        ASSERT_EQ (ixen.detectorLevels[0], expected) << "sample " << i;
    }
}

// Both families take the peak from their max filter for exactly the first 16 samples after a reset. A spike
// on the first sample: the 4-sample max filter has let it go well before sample 15, while the bank, whose 30-sample
// window has followed the ring all along, still holds it on sample 16.
TEST_F (FamilyFixture, IxenAndStandardDetectorsWarmUpForExactlySixteenSamples)
{
    // The fixture's 64-sample filter would still hold the spike at sample 15 and hide the change
    // of source, so both filters are shortened to 4 samples. The reset afterwards makes sure the
    // count starts from 0.
    ixen.setUpMaxFilters (4, 1);
    standard.setUpMaxFilters (4, 1);
    ixen.resetSidechainState();
    standard.resetSidechainState();

    const IxenPassOneFamily::Settings ixenSettings { 1.0f, 0.0f, 0.1f, 5.0f, 30 };
    StandardLimiterFamily::Settings standardSettings;
    standardSettings.attackMs = 0.1f;
    standardSettings.releaseMs = 5.0f;
    standardSettings.lookahead = 30;

    for (int i = 0; i <= 16; ++i)
    {
        const auto x = i == 0 ? 1.0f : 0.01f;
        ixen.fullSidechainPass (x, x, ixenSettings);
        standard.standardFullSidechainPass (x, x, standardSettings);

        // Samples 0 to 7 are not checked. The spike leaves the 4-sample filter within them, so
        // from sample 8 on a level of 1 can only come from the bank.
        if (i < 8)
            continue;

        const auto expected = i == 16 ? 1.0f : 0.01f;
        ASSERT_EQ (ixen.detectorLevels[0], expected) << "IXEN, sample " << i;
        ASSERT_EQ (standard.detectorLevels[0], expected) << "STANDARD, sample " << i;
    }

    // The loop makes 17 calls, yet the counter reads 16: it stops at the limit instead of counting
    // on.
    EXPECT_EQ (ixen.warmupCounter, 16);
    EXPECT_EQ (standard.warmupCounter, 16);
}

TEST (IxenPassOneShadow, AlwaysDetectsWithItsPeakDetectors)
{
    IxenSlidingMaxBank bank;
    // The shadow mode is set at construction. The test prewarms nothing in the bank, since the
    // detector level is expected from the shadow's own max filters.
    IxenPassOneFamily shadow { bank, DetectionMode::shadow };
    shadow.reserve();
    shadow.setSampleRate (familyRate);
    shadow.ring.setLength (1472);
    shadow.setUpMaxFilters (4, 1);

    // A spike older than the 4-sample max filter but inside the 30-sample look-ahead: gone for the shadow.
    shadow.fullSidechainPass (1.0f, 1.0f, { 1.0f, 0.0f, 0.1f, 5.0f, 30 });
    for (int i = 0; i < 40; ++i)
        shadow.fullSidechainPass (0.0f, 0.0f, { 1.0f, 0.0f, 0.1f, 5.0f, 30 });
    EXPECT_EQ (shadow.detectorLevels[0], 0.0f);
    // After 41 calls the counter has not moved, so the shadow has no warm-up phase and no switch
    // of detector source.
    EXPECT_EQ (shadow.warmupCounter, 0);
}

//==============================================================================
struct KneeCase
{
    const char* name;
    double levelDb, thresholdDb, kneeDb, expectedGainDb;
};

class SimpleStaticCurve : public ::testing::TestWithParam<KneeCase> {};

TEST_P (SimpleStaticCurve, TargetGainFollowsTheKnee)
{
    const auto& c = GetParam();
    EXPECT_NEAR (SimpleLimiterFamily::staticGainDb (c.levelDb, c.thresholdDb, c.kneeDb), c.expectedGainDb, 1.0e-9);
}

INSTANTIATE_TEST_SUITE_P (Table, SimpleStaticCurve, ::testing::Values (
    KneeCase { "hard_knee_6db_over", 6.0, 0.0, 0.0, -6.0 },
    KneeCase { "hard_knee_below", -3.0, 0.0, 0.0, 0.0 },
    KneeCase { "soft_knee_at_threshold", 0.0, 0.0, 6.0, -0.75 },
    KneeCase { "soft_knee_above_knee", 10.0, 0.0, 6.0, -10.0 },
    KneeCase { "soft_knee_below_knee", -4.0, 0.0, 6.0, 0.0 }),
    [] (const auto& testCase) { return std::string (testCase.param.name); });

TEST (SimpleLimiterFamily, SilenceIsNeverReduced)
{
    // A level of 0 has no finite value in dB. The gain must still come out as exactly 1, even with
    // a zero attack time that lets the target through unsmoothed.
    SimpleLimiterState state;
    const auto result = SimpleLimiterFamily::simpleFullSidechainPass (0.0f, 0.0f, { 1.0f, 0.0f, 0.0f, 0.02f, 0.0f }, state, familyRate);
    EXPECT_EQ (result.gain (0, 0), 1.0f);
}

TEST (SimpleLimiterFamily, ZeroAttackReachesTheTargetAtOnceAndFullLinkTakesTheSmallerGain)
{
    SimpleLimiterState state;
    // On its own the left channel needs 1 / 2 = 0.5 and the right one, at 0.5, needs no reduction.
    // With the link at 1 both take 0.5, and the zero attack brings them there within this single
    // call.
    const auto result = SimpleLimiterFamily::simpleFullSidechainPass (2.0f, 0.5f, { 1.0f, 0.0f, 0.0f, 0.02f, 1.0f }, state, familyRate);
    EXPECT_NEAR (result.gain (0, 0), 0.5f, 1.0e-6f);
    EXPECT_NEAR (result.gain (0, 1), 0.5f, 1.0e-6f);
}

TEST (SimpleLimiterFamily, AZeroThresholdDoesNotLeaveTheGainStuck)
{
    // A threshold of 0 is minus infinity in dB. If that reached the smoothed gain, the recursion
    // would never leave it again. The second call, with a level of 0.5 under a threshold of 1,
    // must therefore return to exactly unity on the same state.
    SimpleLimiterState state;
    SimpleLimiterFamily::simpleFullSidechainPass (0.5f, 0.5f, { 0.0f, 0.0f, 0.0f, 0.0f, 0.0f }, state, familyRate);
    const auto recovered = SimpleLimiterFamily::simpleFullSidechainPass (0.5f, 0.5f, { 1.0f, 0.0f, 0.0f, 0.0f, 0.0f }, state, familyRate);
    EXPECT_EQ (recovered.gain (0, 0), 1.0f);
}

// The block form against the pass frame by frame: every gain the same bits, the smoothed gains left behind the
// same, over stretches of many lengths, with the gains written over the peaks, and a threshold that changes
// between blocks.
TEST (SimpleLimiterFamily, BlockFormGivesTheGainsAndStateOfFrameAfterFrame)
{
    struct Case
    {
        const char* name;
        SimpleLimiterFamily::Settings settings;
        std::vector<int> blockLengths;
        bool inPlace = false;
    };
    const auto nan = std::numeric_limits<float>::quiet_NaN();
    // The lengths surround 64 on both sides and include single frames and long runs, so a block
    // may start and end anywhere relative to an internal stretch.
    const std::vector<int> mixed { 1, 63, 64, 65, 512, 7, 130, 2 };
    const Case cases[] = {
        { "hard_knee", { 0.5f, 0.0f, 0.0005f, 0.05f, 0.0f }, mixed },
        { "soft_knee_linked", { 0.3f, 6.0f, 0.001f, 0.02f, 0.6f }, mixed },
        { "fully_linked_zero_attack", { 0.8f, 3.0f, 0.0f, 0.01f, 1.0f }, { 512 } },
        { "in_place", { 0.5f, 2.0f, 0.0005f, 0.05f, 0.3f }, mixed, true },
        { "zero_threshold", { 0.0f, 0.0f, 0.0005f, 0.05f, 0.0f }, { 100 } },
        { "nan_threshold", { nan, 1.0f, 0.0005f, 0.05f, 0.0f }, { 33 } },
        { "negative_knee", { 0.5f, -3.0f, 0.0005f, 0.05f, 0.0f }, { 64, 1 } },
    };

    constexpr int length = 6000;
    std::vector<float> peaks[2];
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < length; ++i)
        {
            // Loud and quiet stretches of 700 frames alternate, which makes the smoothing attack
            // and release in turn. Where the sine is zero, as on frame 0, the added 1.0e-39 stands
            // alone as a subnormal input.
            const auto burst = (i / 700) % 2 == 0 ? 2.5f : 0.05f;
            peaks[c].push_back (burst * (float) std::sin (0.013 * i * (1 + c)) + (i % 211 == 0 ? 1.0e-39f : 0.0f));
        }
    for (const auto at : { 1500, 3001, 4400 })
    {
        // A NaN on the left is followed one frame later by an infinity on the right, so the two
        // reach the channels on different frames and each has to be handled by itself.
        peaks[0][(size_t) at] = nan;
        peaks[1][(size_t) at + 1] = std::numeric_limits<float>::infinity();
    }

    for (const auto& c : cases)
    {
        SimpleLimiterState frameState, blockState;
        // The block form reads from these copies and, in the in-place case, writes its gains over
        // them. The frame form reads `peaks`, which stays untouched, so both always get the same
        // input.
        std::vector<float> gains[2] = { peaks[0], peaks[1] };

        for (int start = 0, block = 0; start < length; ++block)
        {
            const auto n = std::min (c.blockLengths[(size_t) block % c.blockLengths.size()], length - start);
            auto settings = c.settings;
            // Every fifth block runs at half the threshold. Five and the eight mixed lengths share
            // no factor, so within 40 blocks the change falls on each of those lengths once.
            if (block % 5 == 4)
                settings.threshold *= 0.5f;

            float* out[2] = { gains[0].data() + start, gains[1].data() + start };
            std::vector<float> separate[2] = { std::vector<float> ((size_t) n), std::vector<float> ((size_t) n) };
            if (! c.inPlace)
                for (int ch = 0; ch < 2; ++ch)
                    out[ch] = separate[ch].data();

            SimpleLimiterFamily::simpleFullSidechainBlock (gains[0].data() + start, gains[1].data() + start, n, settings, blockState,
                                                           familyRate, out[0], out[1]);

            for (int i = 0; i < n; ++i)
            {
                const auto expected = SimpleLimiterFamily::simpleFullSidechainPass (peaks[0][(size_t) (start + i)], peaks[1][(size_t) (start + i)],
                                                                                    settings, frameState, familyRate);
                for (int ch = 0; ch < 2; ++ch)
                    ASSERT_EQ (std::bit_cast<uint32_t> (out[ch][i]), std::bit_cast<uint32_t> (expected.gain (0, ch)))
                        << c.name << " frame " << start + i << " channel " << ch;
            }

            // The state is compared after every block, so a drift in the smoothed gain is reported
            // in the block that caused it, even if rounding to float still hides it in the gains.
            ASSERT_EQ (std::bit_cast<uint64_t> (blockState.gainDb[0]), std::bit_cast<uint64_t> (frameState.gainDb[0])) << c.name;
            ASSERT_EQ (std::bit_cast<uint64_t> (blockState.gainDb[1]), std::bit_cast<uint64_t> (frameState.gainDb[1])) << c.name;
            start += n;
        }
    }
}

//==============================================================================
TEST_F (FamilyFixture, StandardCrestOfASteadySineApproachesRootTwo)
{
    const StandardLimiterFamily::Settings settings { 1.0f, 0.0f, 0.9995f, 1.0f, 10.0f, 30, StandardLimiterFamily::CrestSource::preInput };
    for (int i = 0; i < 48000; ++i)
    {
        const auto x = 0.5f * std::sin (juce::MathConstants<float>::twoPi * 440.0f * (float) i / (float) familyRate);
        standard.standardFullSidechainPass (x, x, settings);
    }
    // For an amplitude of 0.5 the squared peak is 0.25 and the mean square 0.125, so the ratio is
    // 2 and its root the crest factor. The tolerance leaves room for the ripple and decay of the
    // running values between the peaks of the sine.
    EXPECT_NEAR (std::sqrt (standard.crestPeakSquare[0] / standard.crestMeanSquare[0]), std::sqrt (2.0f), 0.05f);
}

TEST_F (FamilyFixture, StandardSilenceGivesCrestOneForTheProgrammeDependentTimes)
{
    const StandardLimiterFamily::Settings settings { 1.0f, 0.0f, 0.9f, 1.0f, 10.0f, 30, StandardLimiterFamily::CrestSource::preInput,
                                                     false, true, true };
    standard.standardFullSidechainPass (0.0f, 0.0f, settings);
    // Silence would make the crest 0 / 0, so it counts as 1. The times then become 2 * 1 = 2 ms
    // for the attack and 2 * 10 - 2 = 18 ms for the release. In the second call the release would
    // be 2 * 1 - 2 = 0, hence the floor.
    EXPECT_FLOAT_EQ (standard.followers[0].attackCoeff, ChainMath::onePoleCoefficient (2.0f, (float) familyRate));
    EXPECT_FLOAT_EQ (standard.followers[0].releaseCoeff, ChainMath::onePoleCoefficient (18.0f, (float) familyRate));

    // A release no longer than the attack floors at 0.05 ms.
    standard.standardFullSidechainPass (0.0f, 0.0f, { 1.0f, 0.0f, 0.9f, 1.0f, 1.0f, 30, StandardLimiterFamily::CrestSource::preInput,
                                                      false, true, true });
    EXPECT_FLOAT_EQ (standard.followers[0].releaseCoeff, ChainMath::onePoleCoefficient (0.05f, (float) familyRate));
}

TEST_F (FamilyFixture, StandardNegativeSmoothingOutputClearsOnlyTheHistory)
{
    standard.smoothing[0] = { 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f };
    standard.smoothing[0].y1 = 5.0f;
    // With y1 at 5 and an envelope of 0 the output is 0 - 5 = -5, which is no valid level. The
    // pass must answer with unity gain and drop y1 while keeping a1, since losing the coefficients
    // would disable the smoothing from then on.
    standard.smoothing[0].a1 = 1.0f;   // y = u - y1: negative for a small envelope
    const auto result = standard.standardFullSidechainPass (0.0f, 0.0f, { 1.0f, 0.0f, 0.9f, 1.0f, 10.0f, 30 });
    EXPECT_EQ (result.gain (0, 0), 1.0f);
    EXPECT_EQ (standard.smoothing[0].y1, 0.0f);
    EXPECT_EQ (standard.smoothing[0].a1, 1.0f);
}

TEST_F (FamilyFixture, StandardInfiniteEnvelopeGivesUnityGainAndRecovers)
{
    // Infinity times any positive coefficient stays infinite, so the follower cannot decay out of
    // this by itself. One call has to give a usable gain and also leave a finite envelope behind.
    standard.followers[0].envelope = std::numeric_limits<float>::infinity();
    const auto result = standard.standardFullSidechainPass (0.0f, 0.0f, { 1.0f, 0.0f, 0.9f, 1.0f, 10.0f, 30 });
    EXPECT_EQ (result.gain (0, 0), 1.0f);
    EXPECT_TRUE (std::isfinite (standard.followers[0].envelope));
}

// More smoothing means a lower cutoff, and not in proportion: a tenth of the amount already brings
// it from 15000 Hz down to 1865 Hz.
struct SmoothingCase
{
    const char* name;
    float amount, expectedCutoffHz;
};

class StandardSmoothingCutoff : public ::testing::TestWithParam<SmoothingCase> {};

TEST_P (StandardSmoothingCutoff, LowPassHasHalfPowerAtTheExpectedCutoff)
{
    const auto& c = GetParam();
    const auto filter = StandardLimiterFamily::smoothingLowPass (c.amount, 48000.0f);
    const auto w = juce::MathConstants<double>::twoPi * c.expectedCutoffHz / 48000.0;
    // Evaluates the transfer function on the unit circle at the cutoff, with z1 and z2 as delays
    // of one and two samples. The coefficients are already divided by a0, which is why the
    // denominator starts with 1. They are widened to double because at 20 Hz the terms nearly
    // cancel.
    const std::complex<double> z1 = std::polar (1.0, -w), z2 = z1 * z1;
    const auto response = ((double) filter.b0 + (double) filter.b1 * z1 + (double) filter.b2 * z2) / (1.0 + (double) filter.a1 * z1 + (double) filter.a2 * z2);
    EXPECT_NEAR (std::abs (response), 1.0 / 1.414, 0.01);   // alpha = sin w / 1.414: Q of 0.707
}

INSTANTIATE_TEST_SUITE_P (Table, StandardSmoothingCutoff, ::testing::Values (
    SmoothingCase { "none", 0.0f, 15000.0f },
    SmoothingCase { "full", 1.0f, 20.0f },
    SmoothingCase { "tenth", 0.1f, 1865.0f }),
    [] (const auto& testCase) { return std::string (testCase.param.name); });

//==============================================================================
TEST_F (FamilyFixture, EnhancedZeroAttackJumpsToTheLevel)
{
    // An attack time of 0 takes the level over in one step, so the envelope is exactly 3 after a
    // single call.
    enhanced.enhancedLocalFullSidechainPass (3.0f, 3.0f, { 1.0f, 0.0f, 1.0f, 0.0f, 0.0f, 10.0f, 1, true, 0, 0, 0 });
    EXPECT_EQ (enhanced.envelope[0], 3.0f);
}

TEST_F (FamilyFixture, EnhancedRunningAverageOnlyRaisesTheLevel)
{
    // The mix is 1 and the average runs over 4 samples, divided by 4 even before that many have
    // arrived. After 1 and 0 it is 1/4, and after the 0.8 it is 1.8 / 4 = 0.45.
    const EnhancedLimiterFamily::Settings settings { 1.0f, 0.0f, 1.0f, 1.0f, 0.0f, 10.0f, 1, true, 0, 0, 4 };
    enhanced.enhancedLocalFullSidechainPass (1.0f, 1.0f, settings);
    enhanced.enhancedLocalFullSidechainPass (0.0f, 0.0f, settings);
    EXPECT_FLOAT_EQ (enhanced.detectorLevels[0], 0.25f);   // mixed 1/4 over a level of 0
    enhanced.enhancedLocalFullSidechainPass (0.8f, 0.8f, settings);
    EXPECT_FLOAT_EQ (enhanced.detectorLevels[0], 0.8f);    // mixed 0.45 never lowers 0.8
}

// The silent right channel receives link * 2 from the left. A link of 3 is treated as 1 and gives
// 2; unbounded it would give 6 and push the quiet channel beyond the loud one.
struct EnhancedLinkCase
{
    const char* name;
    float link, expectedRight;
};

class EnhancedLink : public FamilyFixture, public ::testing::WithParamInterface<EnhancedLinkCase> {};

TEST_P (EnhancedLink, LinkAmountIsBoundedByOne)
{
    const auto& c = GetParam();
    enhanced.enhancedLocalFullSidechainPass (2.0f, 0.0f, { 1.0f, c.link, 1.0f, 0.0f, 0.0f, 10.0f, 1, true, 0, 0, 0 });
    EXPECT_FLOAT_EQ (enhanced.detectorLevels[1], c.expectedRight);
    EXPECT_FLOAT_EQ (enhanced.detectorLevels[0], 2.0f);
}

INSTANTIATE_TEST_SUITE_P (Table, EnhancedLink, ::testing::Values (
    EnhancedLinkCase { "half", 0.5f, 1.0f },
    EnhancedLinkCase { "above_one", 3.0f, 2.0f },
    EnhancedLinkCase { "off", 0.0f, 0.0f }),
    [] (const auto& testCase) { return std::string (testCase.param.name); });

TEST_F (FamilyFixture, EnhancedHoldKeepsASpikeForTheHoldThenFollowsTheWindow)
{
    // The max filter has length 1 and a hold of 5, so only the hold can prolong the spike. The
    // frame with the spike counts as one of the five.
    const EnhancedLimiterFamily::Settings settings { 1.0f, 0.0f, 1.0f, 0.0f, 0.0f, 10.0f, 1, true, 1, 5, 0 };
    auto held = 0;
    for (int i = 0; i < 20; ++i)
    {
        enhanced.enhancedLocalFullSidechainPass (i == 0 ? 1.0f : 0.0f, 0.0f, settings);
        held += enhanced.detectorLevels[0] == 1.0f ? 1 : 0;
    }
    EXPECT_EQ (held, 5);
}

TEST_F (FamilyFixture, EnhancedMaxFilterModeWithoutLengthIsThePlainMagnitude)
{
    // The filter length is 0 while the hold of 5 and the look-ahead of 30 stay set. If either
    // still took part, the second call would report the earlier 0.7 instead of 0.1.
    enhanced.enhancedLocalFullSidechainPass (-0.7f, 0.2f, { 1.0f, 0.0f, 1.0f, 0.0f, 0.0f, 10.0f, 30, true, 0, 5, 0 });
    EXPECT_FLOAT_EQ (enhanced.detectorLevels[0], 0.7f);
    enhanced.enhancedLocalFullSidechainPass (0.1f, 0.2f, { 1.0f, 0.0f, 1.0f, 0.0f, 0.0f, 10.0f, 30, true, 0, 5, 0 });
    EXPECT_FLOAT_EQ (enhanced.detectorLevels[0], 0.1f);
}

TEST (SimpleLimiterFamily, AsHardSafetyPullsAnOverFrameToTheCeilingAndLeavesTheOtherChannel)
{
    SimpleLimiterState safety;
    const auto result = SimpleLimiterFamily::simpleFullSidechainPass (1.2f, 0.5f, { 1.0f, 0.0f, 0.0f, 0.02f, 0.0f }, safety, familyRate);
    // The gain is 1 / 1.2, so the loud sample lands on the ceiling in the very frame that exceeds
    // it. With the link at 0 the other channel must pass at exactly unity, not just close to it.
    EXPECT_NEAR (1.2f * result.gain (0, 0), 1.0f, 1.0e-6f);
    EXPECT_EQ (0.5f * result.gain (0, 1), 0.5f);
}
