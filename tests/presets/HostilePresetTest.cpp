// Each hostile text as a user's limiter, full-state, graph-layout and colour preset beside a good one: the
// listing skips it and shows the good one, loading it fails with a reason and changes nothing, and neither
// file is rewritten.
#include "presets/PresetTestSupport.h"
#include "presets/library/PresetListing.h"
#include "presets/library/PresetService.h"
#include "support/HostileTexts.h"

#include <gtest/gtest.h>

using namespace presets_test;
using brisolan::test::HostileXmlShape;

namespace
{
enum class Kind
{
    limiterGroup,
    fullState,
    graphLayout,
    colour
};

std::string kindCaseName (const ::testing::TestParamInfo<std::tuple<Kind, HostileXmlShape>>& info)
{
    static const char* const kindNames[] = { "limiter_group_preset", "full_state_preset", "graph_layout_preset", "colour_preset" };
    return std::string (kindNames[(int) std::get<0> (info.param)]) + "_" + std::get<1> (info.param).name;
}

class HostilePreset : public PresetLibraryTest, public ::testing::TestWithParam<std::tuple<Kind, HostileXmlShape>>
{
protected:
    // A good preset of the kind, saved as the product saves it; its folder is where the hostile one goes.
    juce::File saveGood (Kind kind)
    {
        switch (kind)
        {
            case Kind::limiterGroup: return PresetService::saveParameterGroupPreset (locations, "Good", "SAFETY_COLUMN", {}, tree()).file;
            case Kind::fullState:    return PresetService::saveFullStatePreset (locations, "Good", {}, tree()).file;
            case Kind::graphLayout:  return PresetService::saveGraphsPreset (locations, "Good", {}, PresetLocations::GraphPanel::full, tree()).file;
            case Kind::colour:
                tree().state.setProperty ("theme_seed_accent_primary", "#12AB34", nullptr);
                return PresetService::saveColorPreset (locations, "Good", {}, tree()).file;
        }

        return {};
    }

    // The load a double-click runs; the reason when it fails.
    std::optional<juce::String> loadFailure (Kind kind, const juce::File& file)
    {
        const auto failed = [] (bool success, const juce::String& why) { return success ? std::nullopt : std::optional (why); };

        switch (kind)
        {
            case Kind::limiterGroup:
            {
                const auto r = PresetService::loadParameterGroupPreset (file, "SAFETY_COLUMN", tree());
                return failed (r.success, r.errorMessage);
            }
            case Kind::fullState:
            {
                const auto r = PresetService::loadFullStatePreset (file, tree());
                return failed (r.success, r.errorMessage);
            }
            case Kind::graphLayout:
            {
                const auto r = PresetService::readGraphsPresetLayout (file);
                return failed (r.success, r.errorMessage);
            }
            case Kind::colour:
            {
                const auto r = PresetService::readColorPreset (file);
                return failed (r.success, r.errorMessage);
            }
        }

        return std::nullopt;
    }

    static juce::MemoryBlock bytesOf (const juce::File& file)
    {
        juce::MemoryBlock bytes;
        file.loadFileAsData (bytes);
        return bytes;
    }
};
} // namespace

TEST_P (HostilePreset, IsSkippedInTheListingAndRefusedOnLoadWithoutTouchingAnyFile)
{
    const auto& [kind, shape] = GetParam();
    const auto text = shape.text();
    const auto good = saveGood (kind);
    ASSERT_TRUE (good.existsAsFile());
    const auto hostile = good.getSiblingFile ("Hostile.xml");
    ASSERT_TRUE (hostile.replaceWithData (text.bytes.data(), text.bytes.size()));
    const auto goodBytes = bytesOf (good);
    const auto stateBefore = tree().copyState().toXmlString();

    const auto listed = PresetListing::loadPresetList (locations);
    const auto named = [&] (const juce::File& file)
    {
        return std::any_of (listed.begin(), listed.end(), [&] (const PresetInfo& info) { return juce::File (info.filePath) == file; });
    };
    EXPECT_TRUE (named (good));
    EXPECT_FALSE (named (hostile));

    // A well-formed document is read as the format says (a full-state preset takes any root, and this
    // one names no parameter); any other is refused with the file's name.
    if (const auto failure = loadFailure (kind, hostile); ! text.parsedAs.has_value())
    {
        ASSERT_TRUE (failure.has_value());
        EXPECT_TRUE (failure->contains (hostile.getFileName())) << *failure;
        EXPECT_EQ (tree().copyState().toXmlString(), stateBefore);
    }

    EXPECT_FALSE (loadFailure (kind, good).has_value());
    EXPECT_EQ (bytesOf (good), goodBytes);
    EXPECT_EQ (bytesOf (hostile), juce::MemoryBlock (text.bytes.data(), text.bytes.size()));
}

INSTANTIATE_TEST_SUITE_P (
    Places, HostilePreset,
    ::testing::Combine (::testing::Values (Kind::limiterGroup, Kind::fullState, Kind::graphLayout, Kind::colour),
                        ::testing::ValuesIn (brisolan::test::hostileXmlShapes())),
    kindCaseName);

// A host's project may hold any text as the stored graph layout; saving a layout preset then stores the
// empty layout in its place.
TEST (HostileGraphLayoutProperty, SavesTheEmptyLayoutInItsPlace)
{
    for (const auto& text : brisolan::test::hostileXmlTexts())
    {
        SCOPED_TRACE (text.name);
        PresetLibraryTest library;
        library.tree().state.setProperty ("graph_layout_full", juce::String::fromUTF8 (text.bytes.data(), (int) text.bytes.size()), nullptr);

        const auto saved = PresetService::saveGraphsPreset (library.locations, "Stored", {}, PresetLocations::GraphPanel::full, library.tree());
        ASSERT_TRUE (saved.succeeded()) << saved.errorMessage;
        const auto read = PresetService::readGraphsPresetLayout (saved.file);
        ASSERT_TRUE (read.success) << read.errorMessage;
        EXPECT_TRUE (read.layoutText.startsWith ("<GraphLayout")) << read.layoutText;
    }
}
