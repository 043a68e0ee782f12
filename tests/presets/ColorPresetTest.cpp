/*
 * Checks that colour presets carry the theme seeds from the processor state to a file and back,
 * and that nothing else goes with them. storeTheme fills the state, PresetService writes and reads
 * the file, and one test takes the longer way through PresetSaver and finds the result in
 * PresetListing. The remaining tests cover a state without seeds and files that hold none, each
 * with its error message.
 */
#include "presets/PresetTestSupport.h"
#include "presets/library/PresetListing.h"
#include "presets/library/PresetSaver.h"
#include "presets/library/PresetService.h"

#include <gtest/gtest.h>

using namespace presets_test;

namespace
{
class ColorPresetTest : public PresetLibraryTest, public ::testing::Test
{
protected:
    // Stores one seed each of type string, double and bool. The first test's counts of 3 depend on
    // this number.
    void storeTheme()
    {
        tree().state.setProperty ("theme_seed_accent_primary", "#12AB34", nullptr);
        tree().state.setProperty ("theme_seed_pastel_amount", 0.25, nullptr);
        tree().state.setProperty ("theme_seed_sunlight_panel_backing", true, nullptr);
    }

    PresetService::SaveResult save (const juce::String& name)
    {
        return PresetService::saveColorPreset (locations, name, {}, tree());
    }
};

TEST_F (ColorPresetTest, TheStatesThemeSeedsAreWrittenAndReadBackAndNothingElse)
{
    storeTheme();
    // Lives in the same state as the seeds but is not one, so savedCount must stay at 3.
    tree().state.setProperty ("currentPresetName", "Not a seed", nullptr);
    const auto saved = save ("Night");
    ASSERT_TRUE (saved.succeeded()) << saved.errorMessage;
    EXPECT_EQ (saved.file.getParentDirectory(), locations.colorFolder (false));
    EXPECT_EQ (saved.savedCount, 3);

    const auto root = readXml (saved.file);
    EXPECT_EQ (root->getStringAttribute ("category"), "COLOR");
    EXPECT_EQ (root->getStringAttribute ("description"), "User colour theme preset");

    const auto read = PresetService::readColorPreset (saved.file);
    ASSERT_TRUE (read.success) << read.errorMessage;
    ASSERT_EQ (read.seeds.size(), 3);
    // Values are compared as text, the form they have in XML: 0.25 stays "0.25" and true becomes
    // "1".
    EXPECT_EQ (read.seeds["theme_seed_accent_primary"].toString(), "#12AB34");
    EXPECT_EQ (read.seeds["theme_seed_pastel_amount"].toString(), "0.25");
    EXPECT_EQ (read.seeds["theme_seed_sunlight_panel_backing"].toString(), "1");
}

TEST_F (ColorPresetTest, ListedUnderColourAndSavedThroughTheSaveFlow)
{
    storeTheme();
    PresetSaver::Outcome outcome;
    // The outcome arrives through the callback, and the checks follow directly, so the callback
    // has to run before save returns.
    PresetSaver::save ({ "Dawn", "COLOR", "warm", true }, tree(), locations, {}, [&] (const PresetSaver::Outcome& o) { outcome = o; });
    ASSERT_TRUE (outcome.succeeded()) << outcome.result.errorMessage;
    EXPECT_EQ (outcome.kind, PresetSaver::Kind::color);
    EXPECT_EQ (outcome.result.file.getParentDirectory(), locations.colorFolder (false));

    const auto list = PresetListing::loadPresetList (locations);
    const auto listed = std::find_if (list.begin(), list.end(), [] (const PresetInfo& info) { return info.name == "Dawn"; });
    // Must stop the test when the preset is not listed, since the lines below dereference the
    // iterator.
    ASSERT_NE (listed, list.end());
    EXPECT_EQ (listed->parameterGroup, "COLOR");
    EXPECT_EQ (listed->description, "warm");
}

TEST_F (ColorPresetTest, AStateWithoutAThemeWritesNothing)
{
    // storeTheme is left out here, so the state has no seeds.
    const auto saved = save ("Empty");
    EXPECT_EQ (saved.error, PresetService::SaveError::noValidParameters);
    EXPECT_EQ (saved.errorMessage, "The processor state holds no colour theme to save.");
    // The refusal must come before any file is made, or an empty preset would stay behind.
    EXPECT_EQ (locations.colorFolder (false).getNumberOfChildFiles (juce::File::findFiles), 0);
}

TEST_F (ColorPresetTest, FilesWithoutAThemeAreRefusedWithTheReason)
{
    const auto folder = locations.colorFolder (true);
    // A null content means the file is not created. error is only the start of the message,
    // because the text for a missing file goes on after the colon. The last row does have a
    // ThemeSeeds element, but its attribute is no known seed, so the element alone is not enough.
    const struct
    {
        const char* fileName;
        const char* content;
        const char* error;
    } cases[] = {
        { "missing.xml", nullptr, "Preset file not found: " },
        { "broken.xml", "colours: dark", "Preset file is not valid XML: broken.xml" },
        { "bare.xml", "<COLOR_PRESET name=\"x\"/>", "Preset file holds no colour theme: bare.xml" },
        { "foreign.xml", "<COLOR_PRESET><ThemeSeeds colour=\"#FFFFFF\"/></COLOR_PRESET>", "Preset file holds no colour theme: foreign.xml" },
    };

    for (const auto& c : cases)
    {
        const auto file = folder.getChildFile (c.fileName);
        if (c.content != nullptr)
        {
            ASSERT_TRUE (file.replaceWithText (c.content));
        }

        const auto read = PresetService::readColorPreset (file);
        EXPECT_FALSE (read.success) << c.fileName;
        EXPECT_TRUE (read.errorMessage.startsWith (c.error)) << read.errorMessage;
        // A failed read must not hand over seeds that a caller could apply by mistake.
        EXPECT_TRUE (read.seeds.isEmpty());
    }
}
} // namespace
