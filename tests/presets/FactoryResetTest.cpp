/*
 * Checks what a factory reset touches, what it leaves alone and in which order it reports its
 * steps. FactoryReset::perform changes the tree it is given and calls hooks; the fixture's hooks
 * write each call into a list that one test compares as a whole. The other tests cover the list of
 * ids, the parameter values afterwards and the presets on disk.
 */
#include "presets/PresetTestSupport.h"
#include "presets/library/FactoryReset.h"
#include "presets/library/PresetService.h"
#include "presets/library/PresetParameterGroups.h"

#include <gtest/gtest.h>

using namespace presets_test;

namespace
{
class FactoryResetTest : public PresetLibraryTest, public ::testing::Test
{
protected:
    // The hooks capture this and write to calls and updates, so they may only be used while the
    // fixture lives.
    FactoryReset::Hooks recordingHooks()
    {
        FactoryReset::Hooks hooks;
        hooks.beginBulkChange = [this] { calls.add ("begin"); };
        hooks.endBulkChange = [this] { calls.add ("end"); };
        hooks.clearGraphLayoutDefault = [this] (PresetLocations::GraphPanel panel) {
            calls.add (panel == PresetLocations::GraphPanel::split ? "clear split" : "clear full");
        };
        hooks.graphLayoutsChanged = [this] { calls.add ("layouts changed"); };
        hooks.updateParameter = [this] (const juce::String& id, float value) {
            // The parameter must already hold its new value when the hook hears of it.
            EXPECT_FLOAT_EQ (value, plain (id)) << id;
            ++updates;
            // Updates in a row leave a single entry, which keeps the expected order readable. On
            // an empty list the index is -1, for which juce::StringArray gives an empty string.
            if (calls[calls.size() - 1] != "update")
                calls.add ("update");
        };
        hooks.requestFullReset = [this] { calls.add ("reset"); };
        hooks.commitHistoryRow = [this] (const juce::String& label) { calls.add ("history " + label); };
        hooks.setEssentialsReceipt = [this] (const juce::String& text) { calls.add ("receipt " + text); };
        return hooks;
    }

    juce::StringArray calls;
    int updates = 0;
};

TEST_F (FactoryResetTest, ResetListCoversFullStateAdaptiveInputSwitchesAndMacrosOnce)
{
    const auto ids = FactoryReset::buildResetList();
    // Four groups in a row, 197 ids in all. The checks below probe where they meet: the second
    // group starts at index 153 and the third at 182.
    EXPECT_EQ (ids.size(), 153u + 29u + 4u + 11u);
    // A set drops repeats, so equal sizes mean that no id is listed twice.
    EXPECT_EQ (std::set<juce::String> (ids.begin(), ids.end()).size(), ids.size());
    EXPECT_EQ (ids.front(), "attackLimiter1Slot1");
    EXPECT_EQ (ids[153], "inputLevelingEnabled");
    EXPECT_EQ (ids[153 + 29], "bypass");
    EXPECT_EQ (ids.back(), "macro_toggle_2");
}

TEST_F (FactoryResetTest, EveryListedParameterReturnsToItsDefaultAndNothingElseMoves)
{
    auto listed = PresetParameterGroups::FULL_STATE_PARAMS;
    listed.insert (listed.end(), PresetParameterGroups::ADAPT_GAIN_IN_PARAMS.begin(), PresetParameterGroups::ADAPT_GAIN_IN_PARAMS.end());
    listed.insert (listed.end(), { "bypass", "limiter_bypass", "attackReleaseScaleNew", "loudnessMeterEnabled" });
    // Moves the values away from their defaults first; otherwise a reset that did nothing could
    // pass.
    scramble (tree(), listed);
    const auto untouched = scramble (tree(), { "demoOutputGain", "current_language", "factory_drive_mode" });

    FactoryReset::perform (tree(), recordingHooks());

    for (const auto& id : listed)
    {
        // An id without a parameter in the tree gives null and is skipped.
        if (auto* parameter = tree().getParameter (juce::String (id)))
        {
            EXPECT_FLOAT_EQ (parameter->getValue(), parameter->getDefaultValue()) << id;
        }
    }
    for (const auto& [id, value] : untouched)
        EXPECT_FLOAT_EQ (plain (id), value) << id;
    // 183 updates against 197 listed ids: not every id in the list leads to an update call.
    EXPECT_EQ (updates, 150 + 29 + 4);
}

TEST_F (FactoryResetTest, TrackingAndLayoutsAreClearedAndTheProcessorToldInOrder)
{
    tree().state.setProperty ("currentPresetName", "Warm", nullptr);
    tree().state.setProperty ("currentPresetCategory", "SIMPLE_L1", nullptr);
    tree().state.setProperty ("currentPresetFilePath", "/x/Warm.xml", nullptr);
    tree().state.setProperty ("currentPresetDirty", true, nullptr);
    tree().state.setProperty ("graph_layout_full", "<GraphLayout/>", nullptr);
    tree().state.setProperty ("graph_layout_split", "<GraphLayout/>", nullptr);

    FactoryReset::perform (tree(), recordingHooks());

    // The tracking properties do not all end alike: two stay as empty strings, one is removed and
    // one reads 0.
    EXPECT_EQ (trackingProperties (tree()), juce::StringArray (juce::String(), juce::String(), juce::String ("<absent>"), juce::String ("0")));
    EXPECT_FALSE (tree().state.hasProperty ("graph_layout_full"));
    EXPECT_FALSE (tree().state.hasProperty ("graph_layout_split"));
    // The bulk change is closed before the layouts are cleared, the layout notice comes once after
    // both panels, and the full reset is requested only after the parameter updates.
    EXPECT_EQ (calls.joinIntoString (" | "), "begin | end | clear full | clear split | layouts changed | update | reset | "
                                             "history Factory defaults | receipt Factory defaults restored");
}

TEST_F (FactoryResetTest, SavedPresetsStayOnDisk)
{
    const auto saved = PresetService::saveFullStatePreset (locations, "Keep", {}, tree());
    const auto text = saved.file.loadFileAsString();
    // With no hooks set, perform has to check each one before calling it, since an empty
    // std::function throws when called.
    FactoryReset::perform (tree(), {});
    EXPECT_EQ (saved.file.loadFileAsString(), text);
}
} // namespace
