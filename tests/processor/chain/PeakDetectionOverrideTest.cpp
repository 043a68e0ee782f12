#include "ChainTestSupport.h"
#include "support/ParameterValues.h"

#include <gtest/gtest.h>

// The reason window peak detection is forced, as the processor publishes it for the interface: the live
// chain's processing mode after preparation, after each parameter refresh, and while a warm-up runs.

using namespace chaintest;

namespace
{
using OverrideSettings = std::vector<std::pair<const char*, float>>;

struct OverrideCase
{
    const char* name;
    double rate;
    OverrideSettings settings;
    int reason;
};

constexpr int overrideBlock = 512;

// Blocks of a quiet sine until the given seconds have passed.
void playSine (IXENLimiterAudioProcessor& processor, double seconds)
{
    const auto rate = processor.getSampleRate();
    auto buffer = makeSine ((int) (seconds * rate), rate, 440.0, -12.0f);
    processInBlocks (processor, buffer, overrideBlock);
}

// The settings go through the parameter tree, so the processor's own listener raises what they ask for.
std::unique_ptr<IXENLimiterAudioProcessor> makeOverrideProcessor (double rate, const OverrideSettings& settings)
{
    auto processor = std::make_unique<IXENLimiterAudioProcessor>();

    for (const auto& [id, value] : settings)
        brisolan::test::setPlain (processor->getParameterTree(), id, value);

    processor->setRateAndBufferSizeDetails (rate, overrideBlock);
    processor->prepareToPlay (rate, overrideBlock);
    return processor;
}

class PeakDetectionOverride : public ::testing::TestWithParam<OverrideCase> {};
} // namespace

// Set before preparation, as a host restoring a session does; once the warm-up the change asked for is
// over, the reason is the mode the rate and the families in use call for.
TEST_P (PeakDetectionOverride, PublishedOncePreparedAndSettled)
{
    const auto& c = GetParam();
    auto processor = makeOverrideProcessor (c.rate, c.settings);
    playSine (*processor, 2.0);
    EXPECT_EQ (processor->peakDetectionOverrideReason.load(), c.reason);
}

INSTANTIATE_TEST_SUITE_P (Table, PeakDetectionOverride, ::testing::Values (
    OverrideCase { "ixen_48k", 48000.0, {}, 0 },
    OverrideCase { "ixen_96k", 96000.0, {}, 0 },
    OverrideCase { "standard_48k", 48000.0, { { "typeLimiter1Slot1", 2.0f } }, 0 },
    OverrideCase { "enhanced_96k", 96000.0, { { "typeLimiter1Slot1", 3.0f } }, 1 },
    OverrideCase { "enhanced_88k", 88200.0, { { "typeLimiter1Slot1", 3.0f } }, 0 },
    OverrideCase { "stage_two_enhanced_96k", 96000.0, { { "enabledSimpleLimiter2Slot1", 1.0f }, { "typeLimiter2Slot1", 3.0f } }, 1 },
    OverrideCase { "stage_two_enhanced_off_96k", 96000.0, { { "enabledSimpleLimiter2Slot1", 0.0f }, { "typeLimiter2Slot1", 3.0f } }, 0 },
    OverrideCase { "standard_88k", 88200.0, { { "typeLimiter1Slot1", 2.0f } }, 2 },
    OverrideCase { "any_192k", 192000.0, { { "typeLimiter1Slot1", 1.0f } }, 0 },
    OverrideCase { "any_384k", 384000.0, { { "typeLimiter1Slot1", 1.0f } }, 3 }),
    [] (const auto& caseInfo) { return std::string (caseInfo.param.name); });

// A change of family on a running processor: the settling transition shows from the block that starts the
// warm-up until the block that ends it, then the new family's reason.
TEST (PeakDetectionOverrideOnARunningProcessor, AFamilyChangeShowsTheSettlingTransitionUntilTheWarmUpEnds)
{
    auto processor = makeOverrideProcessor (96000.0, {});
    playSine (*processor, 2.0);
    ASSERT_EQ (processor->peakDetectionOverrideReason.load(), 0);

    brisolan::test::setPlain (processor->getParameterTree(), "typeLimiter1Slot1", 3.0f);
    playSine (*processor, 0.1);
    EXPECT_EQ (processor->peakDetectionOverrideReason.load(), 4);
    playSine (*processor, 1.0);
    EXPECT_EQ (processor->peakDetectionOverrideReason.load(), 4) << "1.1 s into a 1.5 s warm-up";
    playSine (*processor, 0.6);
    EXPECT_EQ (processor->peakDetectionOverrideReason.load(), 1);

    brisolan::test::setPlain (processor->getParameterTree(), "typeLimiter1Slot1", 0.0f);
    playSine (*processor, 1.7);
    EXPECT_EQ (processor->peakDetectionOverrideReason.load(), 0);

    // A new rate: preparation publishes what the new rate calls for.
    processor->releaseResources();
    processor->setRateAndBufferSizeDetails (384000.0, overrideBlock);
    processor->prepareToPlay (384000.0, overrideBlock);
    playSine (*processor, 0.05);
    EXPECT_EQ (processor->peakDetectionOverrideReason.load(), 3);
}
