#include "presets/PresetTestSupport.h"
#include "presets/library/FactoryReset.h"
#include "presets/library/PresetLoader.h"
#include "presets/library/PresetService.h"
#include "presets/library/PresetTracking.h"

#include <gtest/gtest.h>

using namespace presets_test;

namespace
{
const juce::String absent = "<absent>";

class PresetTrackingTest : public PresetLibraryTest, public ::testing::Test
{
protected:
    juce::ValueTree state() { return tree().state; }

    // A preset of the group, saved through the service so that every load road can read it.
    juce::File savedPreset (const juce::String& group, const juce::String& name)
    {
        const auto saved = group == "FULL_STATE" ? PresetService::saveFullStatePreset (locations, name, {}, tree())
                                                 : PresetService::saveParameterGroupPreset (locations, name, group, {}, tree());
        EXPECT_TRUE (saved.succeeded()) << saved.errorMessage;
        return saved.file;
    }
};

// One rule for every writer: the display name as given, the group id upper-cased, the file's full path or no
// path at all, and never an edited flag left over.
TEST_F (PresetTrackingTest, TheCurrentPresetIsWrittenByOneRule)
{
    const auto file = shared.getChildFile ("Warm.xml");
    struct Case
    {
        const char* what;
        std::function<void (juce::ValueTree)> write;
        juce::StringArray expected;   // name, category, path, dirty
    };
    const std::vector<Case> cases {
        { "a loaded file", [&] (juce::ValueTree s) { PresetTracking::markCurrent (s, "Warm", "SIMPLE_L1", file); },
          { "Warm", "SIMPLE_L1", file.getFullPathName(), "0" } },
        { "a group id in lower case", [&] (juce::ValueTree s) { PresetTracking::markCurrent (s, "Warm", "simple_l1", file); },
          { "Warm", "SIMPLE_L1", file.getFullPathName(), "0" } },
        { "a preset with no file", [] (juce::ValueTree s) { PresetTracking::markCurrent (s, "Warm", "FULL_STATE", {}); },
          { "Warm", "FULL_STATE", absent, "0" } },
        { "none", [] (juce::ValueTree s) { PresetTracking::clear (s); }, { "", "", absent, "0" } },
        { "the current file deleted", [&] (juce::ValueTree s) { PresetTracking::forgetIfCurrent (s, { shared.getChildFile ("Other.xml"), file }); },
          { "", "", absent, "0" } },
        { "another file deleted", [&] (juce::ValueTree s) { PresetTracking::forgetIfCurrent (s, { shared.getChildFile ("Other.xml"), {} }); },
          { "Before", "FULL_STATE", file.getFullPathName(), "0" } },
    };

    for (const auto& c : cases)
    {
        PresetTracking::markCurrent (state(), "Before", "FULL_STATE", file);
        state().setProperty (PresetTracking::dirty, false, nullptr);
        c.write (state());
        EXPECT_EQ (trackingProperties (tree()), c.expected) << c.what;
        state().setProperty (PresetTracking::dirty, true, nullptr);
    }
}

// Each road that loads or forgets a preset leaves the properties as that rule says, also when its caller
// names the group in lower case.
TEST_F (PresetTrackingTest, EveryRoadLeavesTheSameShape)
{
    const auto full = savedPreset ("FULL_STATE", "Glue");
    const auto group = savedPreset ("SIMPLE_L1", "Warm");
    const PresetLoader::Hooks noHooks;
    struct Case
    {
        const char* what;
        std::function<void()> road;
        juce::StringArray expected;
    };
    const std::vector<Case> cases {
        { "full-state load", [&] { PresetService::loadFullStatePreset (full, tree()); }, { "Glue", "FULL_STATE", full.getFullPathName(), "0" } },
        { "group load, lower-case group", [&] { PresetService::loadParameterGroupPreset (group, "simple_l1", tree()); },
          { "Warm", "SIMPLE_L1", group.getFullPathName(), "0" } },
        { "loader, lower-case group", [&] { PresetLoader::load ({ group, "simple_l1", "Warm", false }, tree(), noHooks); },
          { "Warm", "SIMPLE_L1", group.getFullPathName(), "0" } },
        { "factory reset", [&] { FactoryReset::perform (tree(), {}); }, { "", "", absent, "0" } },
    };

    for (const auto& c : cases)
    {
        state().setProperty (PresetTracking::dirty, true, nullptr);
        c.road();
        EXPECT_EQ (trackingProperties (tree()), c.expected) << c.what;
    }
}
} // namespace
