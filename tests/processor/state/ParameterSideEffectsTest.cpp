/*
 * Checks which requests a parameter change leaves for the audio thread, and what becomes of them.
 * The table test sets the reset depth and input leveling, drains what that raised, calls the
 * processor's parameter callback and compares everything then raised with its row. Other tests go
 * through the parameters themselves, follow the forced reset until the message thread releases its
 * button, or use the request object alone to show how several resets merge. Taking a request also
 * clears it, so the order of takes and changes decides what each check sees.
 */
#include "StateTestSupport.h"

#include <algorithm>
#include <thread>

using namespace brisolan::test;

namespace
{
// Every request currently raised, taken back as the audio thread would take it.
std::vector<std::string> takeRaised (IXENLimiterAudioProcessor& processor)
{
    // Taking clears, so a second call with no change in between returns an empty list. A request
    // kind that is not taken here would go unnoticed by the whole table.
    auto& requests = processor.getChainRequests();
    std::vector<std::string> raised;
    const auto note = [&raised] (bool set, const std::string& name)
    {
        if (set)
            raised.push_back (name);
    };

    note (requests.takeParameterRefresh(), "refresh");

    // The prefix tells whether the safety state survives and the number is the depth: a forced
    // reset at depth 2 becomes "hardReset:2", an ordinary one "reset:2".
    if (const auto reset = requests.takeReset())
        raised.push_back ((reset->keepSafetyState ? "reset:" : "hardReset:") + std::to_string (reset->depth));

    note (requests.takeLevelingRestart(), "levelingRestart");
    note (requests.takeWarmup(), "warmup");
    note (requests.takeMultibandLaneReset(), "laneReset");
    note (requests.takeCrossoverRefresh(), "crossover");
    note (requests.takeMaxFilterClear(), "maxFilterClear");
    note (requests.takeSafetyReset(), "safetyReset");
    note (requests.takeSimpleSidechainReset(), "simpleSidechain");
    note (requests.takeRingPositionReset(), "ringPositions");
    note (requests.takeLevelingAnalysisEnd(), "analysisEnd");
    note (requests.takeAdaptiveSettingsChanged(), "adaptSettings");
    // This one is held by the processor itself, not by the chain requests.
    note (processor.consumeAnalysisArmRequest(), "sessionArmed");

    // Sorted because the order of the takes above means nothing; the test sorts its expected names
    // in the same way.
    std::sort (raised.begin(), raised.end());
    return raised;
}

// One row of the table: the change to report, the two settings in force while it is reported, and
// the complete set of requests it must raise. A request missing from the list fails the row just
// as an extra one does.
struct SideEffectCase
{
    const char* name;
    const char* id;
    // The plain value as the callback receives it, not one scaled to 0..1.
    float value;
    // Stored in the "reset_level" parameter beforehand; it supplies the depth in the expected
    // "reset:" names.
    int resetLevel;
    bool inputLevelingOn;
    std::vector<std::string> expected;
};

class ParameterSideEffectsTable : public ProcessorFixture, public ::testing::WithParamInterface<SideEffectCase>
{
};
} // namespace

TEST_P (ParameterSideEffectsTable, RaisesExactlyTheRequestsOfItsRow)
{
    const auto& c = GetParam();
    setPlainValue (*processor, "reset_level", (float) c.resetLevel);
    setPlainValue (*processor, "inputLevelingEnabled", c.inputLevelingOn ? 1.0f : 0.0f);
    // Setting the two parameters raises requests of its own; they are thrown away here so that
    // only the change under test is counted.
    takeRaised (*processor);

    // Called directly, so the stored parameter keeps its value. That lets a row report an
    // identifier that does not exist, or report input leveling as on while its parameter is still
    // off.
    processor->parameterChanged (c.id, c.value);

    auto expected = c.expected;
    std::sort (expected.begin(), expected.end());
    EXPECT_EQ (takeRaised (*processor), expected);
}

// Rules the rows pin down: every change raises a refresh except the pressed forced reset. A
// leveling restart comes with a reset only if input leveling is on and the depth is 2 or more, so
// depth 1 with leveling on has none, nor has depth 3 with it off. Stage 1 type changes also reset
// the lanes, stage 2 ones do not. Switching a stage, the tone, the safety or the output leveling
// on asks for a warmup; switching it off does not.
INSTANTIATE_TEST_SUITE_P (
    Rows, ParameterSideEffectsTable,
    ::testing::Values (
        SideEffectCase { "parameter_without_field", "fft_size", 2.0f, 1, false, { "refresh" } },
        SideEffectCase { "plain_level", "threshold", -3.0f, 3, true, { "refresh" } },
        SideEffectCase { "unknown_identifier", "no_such_parameter", 1.0f, 3, true, { "refresh" } },
        SideEffectCase { "adaptive_target", "adaptTargetPercent", 0.5f, 1, false, { "adaptSettings", "refresh" } },
        SideEffectCase { "adaptive_weight", "adaptWeightCMomentary", 0.5f, 1, false, { "adaptSettings", "refresh" } },
        SideEffectCase { "stage1_type_depth1_leveling_on", "typeLimiter1Slot1", 2.0f, 1, true,
                         { "laneReset", "warmup", "reset:1", "refresh" } },
        SideEffectCase { "stage1_type_depth2_leveling_on", "typeLimiter1Slot1", 2.0f, 2, true,
                         { "laneReset", "warmup", "reset:2", "levelingRestart", "refresh" } },
        SideEffectCase { "stage1_type_depth3_leveling_off", "typeLimiter1Slot1", 1.0f, 3, false,
                         { "laneReset", "warmup", "reset:3", "refresh" } },
        SideEffectCase { "stage2_type_depth0", "typeLimiter2Slot1", 3.0f, 0, true, { "warmup", "reset:0", "refresh" } },
        SideEffectCase { "stage2_type_depth3_leveling_on", "typeLimiter2Slot1", 3.0f, 3, true,
                         { "warmup", "reset:3", "levelingRestart", "refresh" } },
        SideEffectCase { "stage2_enabled_on", "enabledSimpleLimiter2Slot1", 1.0f, 1, false, { "warmup", "refresh" } },
        SideEffectCase { "stage2_enabled_off", "enabledSimpleLimiter2Slot1", 0.0f, 1, false, { "refresh" } },
        SideEffectCase { "tone_on", "tone", 1.0f, 1, false,
                         { "laneReset", "warmup", "crossover", "reset:1", "simpleSidechain", "refresh" } },
        SideEffectCase { "tone_off", "tone", 0.0f, 2, true,
                         { "laneReset", "crossover", "reset:2", "levelingRestart", "simpleSidechain", "refresh" } },
        SideEffectCase { "simple_lookahead", "lookaheadSimpleLimiter1Slot1", 0.3f, 1, false, { "refresh" } },
        SideEffectCase { "force_reset_pressed", "force_reset", 1.0f, 2, true, { "hardReset:2", "levelingRestart" } },
        SideEffectCase { "force_reset_released", "force_reset", 0.0f, 2, true, { "refresh" } },
        SideEffectCase { "max_filter_length", "ixenMaxFilterBufferLength", 30.0f, 1, false, { "maxFilterClear", "refresh" } },
        SideEffectCase { "max_filter_hold", "ixenMaxFilterHoldSamples", 5.0f, 1, false, { "maxFilterClear", "refresh" } },
        SideEffectCase { "safety_on", "safety_enabled", 1.0f, 1, false, { "warmup", "safetyReset", "refresh" } },
        SideEffectCase { "safety_off", "safety_enabled", 0.0f, 1, false, { "safetyReset", "refresh" } },
        SideEffectCase { "output_leveling_on", "outputLevelingEnabled", 1.0f, 1, false, { "warmup", "refresh" } },
        SideEffectCase { "output_leveling_off", "outputLevelingEnabled", 0.0f, 1, false, { "refresh" } },
        SideEffectCase { "input_leveling_on", "inputLevelingEnabled", 1.0f, 1, true, { "sessionArmed", "refresh" } },
        SideEffectCase { "input_leveling_on_but_parameter_off", "inputLevelingEnabled", 1.0f, 1, false, { "refresh" } },
        SideEffectCase { "input_leveling_off", "inputLevelingEnabled", 0.0f, 1, false, { "analysisEnd", "refresh" } }),
    [] (const auto& caseInfo) { return std::string (caseInfo.param.name); });

TEST_F (ProcessorFixture, ParameterChangeReachesTheLiveRecordBeforeItsSideEffects)
{
    // Goes through the parameter, not the callback. The live value is read before the refresh is
    // taken, so it cannot depend on the audio thread having picked that request up.
    setPlainValue (*processor, "threshold", -6.5f);
    EXPECT_FLOAT_EQ (processor->getUpdateManager().getLiveSnapshot().threshold.load(), -6.5f);
    EXPECT_TRUE (processor->getChainRequests().takeParameterRefresh());
}

TEST_F (ProcessorFixture, SimpleStageOneLookaheadIsRoundedToWholeSamplesOfAtLeastOne)
{
    // The conversion from milliseconds needs a known rate. At 44100 Hz, 0.3 ms is 13.23 samples
    // and rounds to 13; 0.01 ms is 0.441 and would round to 0, so the lower limit of one sample
    // applies.
    processor->setRateAndBufferSizeDetails (44100.0, 512);
    auto& requests = processor->getChainRequests();

    processor->parameterChanged ("lookaheadSimpleLimiter1Slot1", 0.3f);
    EXPECT_EQ (requests.getSimpleStageOneLookaheadSamples(), 13);

    processor->parameterChanged ("lookaheadSimpleLimiter1Slot1", 0.01f);
    EXPECT_EQ (requests.getSimpleStageOneLookaheadSamples(), 1);
}

namespace
{
// Stands in for the host: it keeps each value the parameter announces, in order and scaled to
// 0..1, so the last entry is what the host believes now.
struct ValueRecorder final : juce::AudioProcessorParameter::Listener
{
    void parameterValueChanged (int, float value) override { values.push_back (value); }
    void parameterGestureChanged (int, bool) override {}
    std::vector<float> values;
};
} // namespace

TEST_F (ProcessorFixture, ForceResetReturnsToOffThroughTheHostNotifyingPath)
{
    auto& forceReset = parameter (*processor, "force_reset");
    ValueRecorder host;
    forceReset.addListener (&host);

    setPlainValue (*processor, "force_reset", 1.0f);
    // Taken before any message is pumped, so this is the press's own reset. Taking it also empties
    // the slot, which lets the later check prove that the release raised none.
    const auto reset = processor->getChainRequests().takeReset();
    ASSERT_TRUE (reset.has_value());
    EXPECT_FALSE (reset->keepSafetyState);

    // The release does not happen inside the press but arrives with a later message. The extra
    // pump after it lets anything still queued run before the checks.
    ASSERT_TRUE (pumpUntil ([&] { return forceReset.getValue() < 0.5f; }));
    pumpMessages();

    // The host, the parameter tree's cache and the saved state all see the button released.
    ASSERT_FALSE (host.values.empty());
    EXPECT_EQ (host.values.back(), 0.0f);
    EXPECT_EQ (processor->getParameterTree().getRawParameterValue ("force_reset")->load(), 0.0f);
    EXPECT_EQ ((float) processor->getParameterTree().copyState().getChildWithProperty ("id", "force_reset")["value"], 0.0f);

    // The release only refreshes; it requests no second reset.
    EXPECT_FALSE (processor->getChainRequests().takeReset().has_value());
    EXPECT_TRUE (processor->getChainRequests().takeParameterRefresh());

    // The reset after the forced one keeps the hard safety again.
    processor->getChainRequests().requestReset (resetMinimal, false);
    // The forced mark belongs to the reset already taken and must not stick to the next one.
    EXPECT_TRUE (processor->getChainRequests().takeReset()->keepSafetyState);
    forceReset.removeListener (&host);
}

TEST_F (ProcessorFixture, ForceResetPressedOnAnotherThreadIsReleasedOnTheMessageThread)
{
    auto& forceReset = parameter (*processor, "force_reset");
    // The thread is joined before anything is checked, so the press is complete. The reset must be
    // there without pumping a message, while the release may need the message loop.
    std::thread hostThread ([&forceReset] { forceReset.setValueNotifyingHost (1.0f); });
    hostThread.join();

    EXPECT_TRUE (processor->getChainRequests().takeReset().has_value());
    EXPECT_TRUE (pumpUntil ([&] { return forceReset.getValue() < 0.5f; }));
}

TEST (ChainRequests, RequestsBetweenTwoBlocksCollapseIntoOneWithTheLastDepth)
{
    ChainRequests requests;
    // The deepest request comes first and the expected depth is that of the last, so the test
    // tells "last wins" from "deepest wins".
    requests.requestHardReset (resetFull, false);
    requests.requestReset (resetMinimal, false);
    requests.requestReset (resetMedium, true);

    const auto reset = requests.takeReset();
    ASSERT_TRUE (reset.has_value());
    EXPECT_EQ (reset->depth, resetMedium);
    EXPECT_FALSE (reset->keepSafetyState);   // one forced reset among them still clears the hard safety
    EXPECT_TRUE (requests.takeLevelingRestart());
    // The merged reset is handed out once; until a new request comes there is nothing more to
    // take.
    EXPECT_FALSE (requests.takeReset().has_value());
    // The soft flag is separate from the forced mark: it is set here although the reset just taken
    // does not keep the safety state.
    EXPECT_TRUE (requests.resetIsSoft.load());
}

TEST (ResetLevel, ANumberOutsideTheFourDepthsTakesTheNearestOne)
{
    // Numbers below 0 become resetNone and numbers above 3 become resetFull, so -4 gives the first
    // depth and 9 the last.
    const struct { int number; ResetLevel level; } cases[] = {
        { -4, resetNone }, { 0, resetNone }, { 1, resetMinimal }, { 2, resetMedium }, { 3, resetFull }, { 9, resetFull },
    };
    for (const auto& c : cases)
        EXPECT_EQ (resetLevelFrom (c.number), c.level) << c.number;
}
