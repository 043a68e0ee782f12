/*
 * Saves graph layouts as presets and reads them back. The layout travels as XML text in a property
 * of the tree's state, one property per panel, and a save embeds it as the child of the preset's
 * root element. Reading returns the layout as text and does not take the tree, so a graph preset
 * is refused when it is loaded as parameters. Unusable input is covered on both sides: a bad
 * stored layout when saving, and files without a layout when reading.
 */
#include "presets/PresetTestSupport.h"
#include "presets/library/PresetListing.h"
#include "presets/library/PresetService.h"

#include <gtest/gtest.h>

using namespace presets_test;

namespace
{
using Panel = PresetLocations::GraphPanel;

class GraphPresetTest : public PresetLibraryTest, public ::testing::Test
{
protected:
    // Success is not checked here, so a test that uses the file has to look at the result itself.
    PresetService::SaveResult save (const juce::String& name, Panel panel)
    {
        return PresetService::saveGraphsPreset (locations, name, {}, panel, tree());
    }

    const juce::String storedLayout { "<GraphLayout version=\"1\" mode=\"full\" pinned=\"1\" macro=\"stack\">\n"
                                      "  <Graph kind=\"spectrum\" region=\"main\" userPlaced=\"1\" locked=\"0\" weight=\"0.5\"/>\n"
                                      "</GraphLayout>\n" };
};

TEST_F (GraphPresetTest, StoredLayoutIsWrittenAsTheOnlyChild)
{
    // The property name has to match the panel being saved: graph_layout_full goes with
    // Panel::full, graph_layout_split with Panel::split.
    tree().state.setProperty ("graph_layout_full", storedLayout, nullptr);
    const auto result = save ("Wide", Panel::full);
    ASSERT_TRUE (result.succeeded()) << result.errorMessage;

    const auto root = readXml (result.file);
    EXPECT_EQ (result.file.getParentDirectory(), locations.graphsFolder (Panel::full, false));
    EXPECT_EQ (root->getStringAttribute ("panel"), "full");
    EXPECT_EQ (root->getStringAttribute ("category"), "GRAPHS_FULL");
    EXPECT_EQ (root->getIntAttribute ("version"), 1);
    ASSERT_EQ (root->getNumChildElements(), 1);
    // Both sides are compared as parsed elements, so the indentation may differ. The false
    // argument keeps attribute order significant, so the layout must come through with its
    // attributes in the stored order.
    EXPECT_TRUE (root->getFirstChildElement()->isEquivalentTo (juce::parseXML (storedLayout).get(), false));
}

TEST_F (GraphPresetTest, WithoutAStoredLayoutTheEmptyLayoutOfThePanelIsWritten)
{
    // Text that does not parse as a layout is treated like no layout at all: the save still
    // succeeds and writes the empty layout instead of failing or copying the text.
    tree().state.setProperty ("graph_layout_split", "not a layout", nullptr);
    const auto result = save ("Wide", Panel::split);
    ASSERT_TRUE (result.succeeded());
    EXPECT_TRUE (matchesGolden (result.file, "graphs.xml"));
}

TEST_F (GraphPresetTest, SavingAgainRewritesTheSameFile)
{
    const auto first = save ("Wide", Panel::full);
    const auto second = save ("Wide", Panel::full);
    EXPECT_EQ (first.file, second.file);
    EXPECT_EQ (readXml (second.file)->getIntAttribute ("version"), 2);
}

TEST_F (GraphPresetTest, ListedUnderItsPanelAndNotLoadableAsParameters)
{
    const auto result = save ("Wide", Panel::split);
    const auto list = PresetListing::loadPresetList (locations);
    const auto listed = std::find_if (list.begin(), list.end(), [] (const PresetInfo& info) { return info.name == "Wide"; });
    ASSERT_NE (listed, list.end());
    EXPECT_EQ (listed->parameterGroup, "GRAPHS_SPLIT");
    EXPECT_EQ (listed->category, "GRAPHS_SPLIT");

    // Even the category that the listing itself reports for this file does not make it loadable as
    // a parameter group; the message names that group.
    const auto loaded = PresetService::loadParameterGroupPreset (result.file, listed->category, tree());
    EXPECT_FALSE (loaded.success);
    EXPECT_EQ (loaded.errorMessage, "No parameters found for group: GRAPHS_SPLIT");
}
} // namespace

namespace
{
TEST_F (GraphPresetTest, LayoutIsReadBackFromAPresetOrABareLayoutFile)
{
    tree().state.setProperty ("graph_layout_full", storedLayout, nullptr);
    const auto saved = save ("Wide", Panel::full);
    const auto read = PresetService::readGraphsPresetLayout (saved.file);
    ASSERT_TRUE (read.success) << read.errorMessage;
    // The layout comes back without an XML declaration, in the same form as the property text it
    // was saved from.
    EXPECT_FALSE (read.layoutText.startsWith ("<?xml"));
    EXPECT_TRUE (juce::parseXML (read.layoutText)->isEquivalentTo (juce::parseXML (storedLayout).get(), false));

    // Here GraphLayout is the root itself, with no preset element around it, and the reader must
    // accept that too.
    const auto bare = shared.getChildFile ("bare.xml");
    bare.replaceWithText (storedLayout);
    EXPECT_TRUE (PresetService::readGraphsPresetLayout (bare).success);
}

TEST_F (GraphPresetTest, FilesWithoutALayoutAreRefusedWithAReason)
{
    struct Case { const char* text; const char* reason; };
    // The two reasons keep unparsable text apart from well-formed XML that has no layout in it.
    // The root name does not matter for the second reason: a graph preset without a child gets it
    // just as a PARAMETERS file does.
    const Case cases[] = { { "<GRAPHS_PRESET name=\"x\"/>", "holds no graph layout" },
                           { "not xml at all <<<", "not valid XML" },
                           { "<PARAMETERS><Other/></PARAMETERS>", "holds no graph layout" } };
    for (auto& c : cases)
    {
        const auto file = shared.getChildFile ("case.xml");
        file.replaceWithText (c.text);
        const auto read = PresetService::readGraphsPresetLayout (file);
        EXPECT_FALSE (read.success) << c.text;
        EXPECT_TRUE (read.errorMessage.contains (c.reason)) << read.errorMessage;
        EXPECT_TRUE (read.layoutText.isEmpty());
    }
    EXPECT_FALSE (PresetService::readGraphsPresetLayout (shared.getChildFile ("missing.xml")).success);
}
} // namespace
