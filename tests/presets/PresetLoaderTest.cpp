// What one load of each kind applies, marks and asks of the processor and the interface, for the one road
// that the browser's LOAD button, its double-click and the top bar's stepping all take.

#include "presets/PresetTestSupport.h"
#include "presets/library/PresetLoader.h"

#include <gtest/gtest.h>

using namespace presets_test;

namespace
{
// One row of the table the test runs through. The fields up to applyImpliedParameters are the
// input of a load, the rest is the complete expected outcome, so a new kind of preset needs a new
// row and no new test code.
struct LoadCase
{
    const char* label;
    juce::String group;                          // the category the preset is listed under
    juce::String body;                           // the file's text; empty: no file at all
    // The load button cases pass false, double-click and stepping pass true. With true the loader
    // also sets parameters that the file does not mention, such as the stage type or a navigation
    // button.
    bool applyImpliedParameters;
    std::map<juce::String, float> applied;       // plain values afterwards; every other watched parameter stays
    bool marked;                                 // the four tracking properties name this preset afterwards
    juce::String requests;                       // what the hooks were asked, in order (the history row last)
};

// Shared by two rows that differ only in applyImpliedParameters, so any difference in their
// outcome comes from that flag. It has to stay above loadCases, which copies it during static
// initialisation in order of definition.
const juce::String standardStageTwo = "<PARAMETERS name=\"Warm\" parameterGroupId=\"STANDARD_L2\" standardAttackL2S1=\"2\"/>";

// With standardStageTwo the file itself sets only standardAttackL2S1 to 2. The implied parameters
// add typeLimiter2Slot1 = 2 and pass2NavButton = 1; without them these two keep their old values.
// A row that is not marked expects no history row either, yet an unreadable full state has already
// asked for the warm-up by the time it fails.
const LoadCase loadCases[] = {
    { "full_state", "FULL_STATE", "<Parameters name=\"Warm\"><PARAM id=\"threshold\" value=\"-4\"/></Parameters>", true,
      { { "threshold", -4.0f } }, true, "warm-up | row Preset tracking" },
    { "stage_two_by_double_click_or_step", "STANDARD_L2", standardStageTwo, true,
      { { "standardAttackL2S1", 2.0f }, { "typeLimiter2Slot1", 2.0f }, { "pass2NavButton", 1.0f } }, true, "row Preset tracking" },
    { "stage_two_by_load_button", "STANDARD_L2", standardStageTwo, false, { { "standardAttackL2S1", 2.0f } }, true, "row Preset tracking" },
    { "stage_one_switches_no_column", "ENHANCED_L1", "<PARAMETERS name=\"Warm\" enhancedAttackL1S1=\"3\"/>", true,
      { { "enhancedAttackL1S1", 3.0f }, { "typeLimiter1Slot1", 3.0f } }, true, "row Preset tracking" },
    { "soft_mvp2", "SOFT_MVP2", "<PARAMETERS name=\"Warm\" outputLevelingEnabled=\"1\"/>", true,
      { { "outputLevelingEnabled", 1.0f }, { "autoNavButton", 1.0f }, { "softSafetyAlgorithm", 1.0f } }, true, "row Preset tracking" },
    { "safety_column", "SAFETY_COLUMN", "<PARAMETERS name=\"Warm\" safety_enabled=\"1\"/>", true,
      { { "safety_enabled", 1.0f }, { "safetyNavButton", 1.0f } }, true, "row Preset tracking" },
    { "graph_layout_goes_to_the_listed_panel", "GRAPHS_SPLIT",
      "<GRAPHS_PRESET name=\"Warm\" panel=\"full\"><GraphLayout version=\"1\" mode=\"full\"/></GRAPHS_PRESET>", true, {}, true,
      "layout split | layouts changed | row Preset tracking" },
    { "graph_file_without_layout", "GRAPHS_FULL", "<GRAPHS_PRESET name=\"Warm\"/>", true, {}, false, "" },
    { "colour", "COLOR", "<COLOR_PRESET name=\"Warm\"><ThemeSeeds theme_seed_accent_primary=\"#00A0FF\"/></COLOR_PRESET>", true, {},
      true, "colour #00A0FF | row Preset tracking" },
    { "unreadable_full_state_warms_but_marks_nothing", "FULL_STATE", "not a preset", true, {}, false, "warm-up" },
    { "unreadable_group", "SIMPLE_L2", "not a preset", true, {}, false, "" },
    { "missing_file", "SIMPLE_L2", {}, true, {}, false, "" },
};

// An id used in the applied map of a row must also stand here, because the test compares just
// these. Listing them all for every row also catches a load that changes a parameter belonging to
// another kind.
const char* const watched[] = { "threshold", "standardAttackL2S1", "typeLimiter1Slot1", "typeLimiter2Slot1",
                                 "pass2NavButton", "enhancedAttackL1S1", "outputLevelingEnabled", "autoNavButton", "softSafetyAlgorithm",
                                 "safety_enabled", "safetyNavButton" };

class PresetLoaderKinds : public PresetLibraryTest, public ::testing::TestWithParam<LoadCase>
{
protected:
    // Each hook appends a short text to requests instead of doing the work, so the order of the
    // calls can be compared afterwards. The lambdas capture this and must not outlive the fixture.
    PresetLoader::Hooks recordingHooks()
    {
        PresetLoader::Hooks hooks;
        hooks.requestWarmup = [this] { requests.add ("warm-up"); };
        hooks.applyGraphLayout = [this] (PresetLocations::GraphPanel panel, const juce::String& text)
        {
            requests.add (juce::String ("layout ") + (panel == PresetLocations::GraphPanel::split ? "split" : "full"));
            // The answer depends on the text handed over, so the loader sees a success only if it
            // passes the layout on.
            return text.contains ("GraphLayout");
        };
        hooks.graphLayoutsChanged = [this] { requests.add ("layouts changed"); };
        hooks.commitHistoryRow = [this] (const juce::String& label) { requests.add ("row " + label); };
        hooks.applyColorTheme = [this] (const juce::NamedValueSet& seeds)
        {
            requests.add ("colour " + seeds["theme_seed_accent_primary"].toString());
            return juce::Result::ok();
        };
        return hooks;
    }

    juce::StringArray requests;
};

// Each row starts from defaults, takes a picture of the state, loads once and compares parameters,
// tracking properties and requests with the row.
TEST_P (PresetLoaderKinds, AppliesMarksAndRequestsByKind)
{
    const auto& c = GetParam();
    // The file calls itself "Warm" while the request says "Warm (listed)". The tracking check can
    // thus tell which of the two names was taken: it has to be the listed one.
    const auto file = shared.getChildFile ("Warm.xml");
    if (c.body.isNotEmpty())
    {
        ASSERT_TRUE (file.replaceWithText (c.body));
    }

    resetToDefaults (tree());
    // A known earlier name makes a failed load visible if it clears or overwrites the tracking. It
    // must be set before trackingProperties is read, or the comparison would start from the wrong
    // state.
    tree().state.setProperty ("currentPresetName", "Before", nullptr);
    const auto tracking = trackingProperties (tree());
    const auto before = snapshot (tree());

    const auto result = PresetLoader::load ({ file, c.group, "Warm (listed)", c.applyImpliedParameters }, tree(), recordingHooks());

    EXPECT_EQ (result.success, c.marked) << result.errorMessage;
    for (const auto* id : watched)
    {
        // An id without an entry in applied must still have the value from before the load.
        const auto expected = c.applied.count (id) > 0 ? c.applied.at (id) : before.at (id);
        EXPECT_FLOAT_EQ (plain (id), expected) << id;
    }

    // Same order as trackingProperties returns them: name, category, path and the dirty flag,
    // which reads "0" right after a load.
    const auto marked = juce::StringArray ("Warm (listed)", c.group, file.getFullPathName(), "0");
    EXPECT_EQ (trackingProperties (tree()), c.marked ? marked : tracking);
    EXPECT_EQ (requests.joinIntoString (" | "), c.requests);
}

// The label becomes part of the test name, so it must be unique and consist of letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P (EveryKind, PresetLoaderKinds, ::testing::ValuesIn (loadCases),
                          [] (const auto& instance) { return std::string (instance.param.label); });

} // namespace
