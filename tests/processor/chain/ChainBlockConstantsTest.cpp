/*
 * Checks the constants a chain block derives from a parameter record, with one table row per
 * parameter combination. Each row lays its settings over a shared baseline, calls
 * ChainBlockConstants::make and compares gains, the chosen stage-1 family, its look-ahead and the
 * max filter flags. The expected drive gain and sample count go through ChainMath too, so the rows
 * test which decibels and milliseconds are picked, not the conversions.
 */
#include "ChainTestSupport.h"

#include "processor/chain/ChainBlockConstants.h"
#include "processor/chain/ChainMath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

using namespace chaintest;

namespace
{
constexpr double blockRate = 48000.0;

// Rows fill this by position: the first four fields are inputs, the rest expectations. A field
// inserted in the middle would shift the values after it in the rows.
struct ConstantsCase
{
    const char* name;
    std::vector<std::pair<const char*, float>> settings;
    float adaptDriveDb = 0.0f;
    bool maxFiltersForced = false;
    float driveDb = 0.0f;              // the drive the block runs with
    int stageOneFamily = 0;
    float stageOneLookaheadMs = 0.0f;  // the stage-1 family's own look-ahead
    bool maxFilterOn = false;
};

// Every case starts from distinct look-ahead times per family, so a family that took another's shows.
void fillRecord (MultibandParameterSnapshot& record, const ConstantsCase& c)
{
    // The family selector typeLimiter1Slot1 is not part of this baseline, so rows that leave it
    // out rely on a fresh record selecting family 0.
    for (const auto& [id, value] : std::vector<std::pair<const char*, float>> {
             { "threshold", -3.0f }, { "drive", 0.0f }, { "input", 0.0f }, { "output", 0.0f },
             { "lookaheadLimiter1Slot1", 1.0f }, { "lookaheadSimpleLimiter1Slot1", 2.0f },
             { "standardLookaheadL1S1", 3.0f }, { "enhancedLookaheadL1S1", 4.0f }, { "isIxenMaxFilter", 0.0f },
             { "inputLevelingEnabled", 0.0f }, { "bypass", 0.0f } })
        setRecordValue (record, id, value);
    // Runs second so that a row's value replaces the baseline value of the same id.
    for (const auto& [id, value] : c.settings)
        setRecordValue (record, id, value);
}

class ChainBlockConstantsTable : public ::testing::TestWithParam<ConstantsCase> {};
} // namespace

TEST_P (ChainBlockConstantsTable, GainsFamilyAndWindows)
{
    const auto& c = GetParam();
    MultibandParameterSnapshot record;
    fillRecord (record, c);
    const auto k = ChainBlockConstants::make (record, c.adaptDriveDb, c.maxFiltersForced, blockRate, true);

    const auto driveGain = ChainMath::decibelsToGain (c.driveDb);
    EXPECT_FLOAT_EQ (k.driveGain, driveGain) << c.name;
    // The threshold drops by as much as the drive lifts the signal: with 9 dB of drive, -3 dB
    // becomes -12 dB, a gain of about 0.251.
    EXPECT_FLOAT_EQ (k.thresholdComp, ChainMath::decibelsToGain (-3.0f) * std::pow (10.0f, -c.driveDb / 20.0f)) << c.name;
    EXPECT_EQ (k.stageOneFamily, c.stageOneFamily) << c.name;
    EXPECT_EQ (k.stageOneLookahead, ChainMath::lookaheadSamples (c.stageOneLookaheadMs, blockRate)) << c.name;
    EXPECT_EQ (k.ixen[0].maxFilterOn, c.maxFilterOn) << c.name;
    EXPECT_EQ (k.standard[0].maxFilterOn, c.maxFilterOn) << c.name;

    // The multiband lanes run with stage 1's own settings.
    EXPECT_EQ (k.multiband.family, k.stageOneFamily) << c.name;
    EXPECT_EQ (k.multiband.ixen.lookahead, k.ixen[0].lookahead) << c.name;
    EXPECT_EQ (k.multiband.enhanced.lookahead, k.enhanced[0].lookahead) << c.name;
}

// With a 6 dB drive and a 3 dB leveling drive, 9 dB is expected only while leveling is on and
// bypass is off; the other two combinations stay at 6 dB. The last two rows reach the max filter
// flag by separate routes, the parameter and the mode.
INSTANTIATE_TEST_SUITE_P (
    Records, ChainBlockConstantsTable,
    ::testing::Values (
        ConstantsCase { "defaults", {}, 0.0f, false, 0.0f, 0, 1.0f, false },
        ConstantsCase { "drive", { { "drive", 6.0f } }, 0.0f, false, 6.0f, 0, 1.0f, false },
        ConstantsCase { "leveling adds its drive", { { "drive", 6.0f }, { "inputLevelingEnabled", 1.0f } }, 3.0f, false, 9.0f, 0, 1.0f, false },
        ConstantsCase { "leveling off ignores it", { { "drive", 6.0f } }, 3.0f, false, 6.0f, 0, 1.0f, false },
        ConstantsCase { "bypass ignores the leveling",
                        { { "drive", 6.0f }, { "inputLevelingEnabled", 1.0f }, { "bypass", 1.0f } }, 3.0f, false, 6.0f, 0, 1.0f, false },
        ConstantsCase { "simple", { { "typeLimiter1Slot1", 1.0f } }, 0.0f, false, 0.0f, 1, 2.0f, false },
        ConstantsCase { "standard", { { "typeLimiter1Slot1", 2.0f } }, 0.0f, false, 0.0f, 2, 3.0f, false },
        ConstantsCase { "enhanced", { { "typeLimiter1Slot1", 3.0f } }, 0.0f, false, 0.0f, 3, 4.0f, false },
        ConstantsCase { "max filters asked for", { { "isIxenMaxFilter", 1.0f } }, 0.0f, false, 0.0f, 0, 1.0f, true },
        ConstantsCase { "max filters forced by the mode", {}, 0.0f, true, 0.0f, 0, 1.0f, true }),
    [] (const auto& testCase)
    {
        // GoogleTest accepts only letters, digits and underscores here and needs unique names.
        // Digits are dropped as well, so two case names must differ in more than a number.
        auto name = juce::String (testCase.param.name).retainCharacters ("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ ");
        return name.replaceCharacter (' ', '_').toStdString();
    });
