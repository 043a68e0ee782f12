/*
 * Drives a real TopBarPanel against a real processor and preset files written to disk, then checks
 * what the bar shows and what it leaves in the parameter tree. Tests act through the bar's own
 * calls (choosing a category, stepping, pressing a state slot, muting) or by setting tree
 * properties, and read results back from properties, parameters, button texts and read counters.
 * Bar and processor share one tree, so the order of writing presets, setting properties and
 * building the bar is part of each scenario. Work posted to the message thread shows only after
 * pumpMessages(), and several checks deliberately run before that call.
 */
#include "BarsTestSupport.h"
#include "presets/library/PresetFileCache.h"
#include "presets/library/PresetLoader.h"
#include "ui/bars/TopBarPanel.h"
#include "ui/visualisation/graphs/GraphLayoutStore.h"
#include "ui/visualisation/graphs/GraphLayoutText.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace
{
using namespace bars_test;

// Owns the processor and at most one bar for a test. The bar is not built in SetUp(), so a test
// can first prepare files, parameters and state properties and then see how a newly built bar
// reads them.
class TopBarPanelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The library lives on disk and outlasts a single test, so it is emptied first; presets
        // left by an earlier test would change the listings and the wrap-around order.
        clearPresetLibrary();
        // Reads `standalone`, so a derived fixture has to set that flag in its constructor, which
        // GoogleTest runs before SetUp().
        processor = makeProcessor (standalone);
        useEnglish (&tree());
    }

    void TearDown() override
    {
        // The bar was given references to the tree and the processor, so it goes first. The final
        // pump delivers messages still queued while both are already gone, so late callbacks run
        // here and not in the next test.
        bar.reset();
        processor.reset();
        pumpMessages();
    }

    // Replaces an earlier bar. The new one is fully built before the old one is destroyed, so both
    // exist for a moment, and a reference from a previous call dangles afterwards.
    TopBarPanel& makeBar()
    {
        bar = std::make_unique<TopBarPanel> (tree(), *processor);
        bar->setSize (1200, 40);
        return *bar;
    }

    juce::AudioProcessorValueTreeState& tree() { return processor->getParameterTree(); }
    // Reads the state afresh on each call, because applying a slot or a preset can replace the
    // tree. A property that is not set reads as an empty string.
    juce::String property (const char* id) { return tree().state.getProperty (id).toString(); }

    bool standalone = false;
    std::unique_ptr<IXENLimiterAudioProcessor> processor;
    std::unique_ptr<TopBarPanel> bar;
};

//==============================================================================
// Stepping: each fixture library is written, one preset is marked loaded, then the arrows step.
struct Fixture
{
    // A preset file to write. A corrupt one gets unclosed XML in place of a saved preset, while
    // its file name still follows the normal pattern.
    const char* name;
    bool factory;
    bool corrupt = false;
};

struct StepCase
{
    // One stepping scenario. The indices count positions in `library`, the order of writing, not
    // the sorted order in which the bar steps; this lets a case list presets unsorted and still
    // name the one it expects.
    const char* caseName;
    const char* category;
    std::vector<Fixture> library;
    int loaded;           // index into library; -1 nothing loaded; -2 only the name of entry 1 is known
    int direction;
    std::vector<int> expectedLoads;   // library indices loaded by successive steps
};

class TopBarStepping : public TopBarPanelTest, public ::testing::WithParamInterface<StepCase> {};

TEST_P (TopBarStepping, LoadsTheNeighbourInSortedOrderWithWrapAround)
{
    const auto& c = GetParam();
    std::vector<juce::File> files;

    for (size_t i = 0; i < c.library.size(); ++i)
    {
        const auto& f = c.library[i];
        // Index and origin keep file names distinct when preset names are equal: the two "Warm"
        // presets become "Warm [id=0u].xml" and "Warm [id=2f].xml". The path can then tell which
        // of them was loaded, which the name alone cannot.
        const auto fileName = juce::String (f.name) + " [id=" + juce::String ((int) i) + (f.factory ? "f" : "u") + "].xml";

        if (f.corrupt)
            files.push_back (writeText (presetFolder (c.category, f.factory).getChildFile (fileName), "<not closed"));
        else
            files.push_back (writePreset (tree(), c.category, f.name, f.factory, fileName));
    }

    auto& topBar = makeBar();
    // The category is chosen before the current preset is marked, and the assertion stops the case
    // early if the choice did not take; the steps below would otherwise run through another
    // category.
    topBar.chooseCategoryFromMenu (c.category);
    ASSERT_EQ (topBar.getSelectedCategoryText(), c.category);

    if (c.loaded >= 0)
    {
        tree().state.setProperty ("currentPresetName", c.library[(size_t) c.loaded].name, nullptr);
        tree().state.setProperty ("currentPresetFilePath", files[(size_t) c.loaded].getFullPathName(), nullptr);
    }
    else if (c.loaded == -2)
    {
        // Sets the name but no path, so the bar has to find its place in the list by name. With
        // Alpha, Bravo, Charlie and the name Bravo, a step forward has to land on Charlie, index
        // 2.
        tree().state.setProperty ("currentPresetName", c.library[1].name, nullptr);
    }

    for (size_t step = 0; step < c.expectedLoads.size(); ++step)
    {
        topBar.stepPreset (c.direction);
        const auto expected = c.expectedLoads[step];
        // Path and name are checked after each step, not just at the end, because the next step
        // starts from the preset this one recorded as current.
        EXPECT_EQ (property ("currentPresetFilePath"), files[(size_t) expected].getFullPathName()) << "step " << step;
        EXPECT_EQ (property ("currentPresetName"), c.library[(size_t) expected].name) << "step " << step;
        EXPECT_EQ (property ("currentPresetCategory").toUpperCase(), c.category);
    }
}

// Worked orders: Bravo 0, Alpha 1, Charlie 2 sort to 1, 0, 2, so stepping on from Bravo gives 2,
// 1, 0. With nothing current, forward loads the second entry, as if the first were current, and
// backward the last. "beta" sorts between "Alpha" and "Gamma"; a case-sensitive sort would put it
// last. Air, factory Warm, user Warm gives 2, 0, 1 forward from Air and 0, 2, 1 backward. A broken
// Bravo is skipped in a single step, so Alpha goes straight to Charlie and then wraps to Alpha.
INSTANTIATE_TEST_SUITE_P (Libraries, TopBarStepping, ::testing::Values (
    StepCase { "next_wraps_to_the_first", "SIMPLE_L1", { { "Bravo", false }, { "Alpha", false }, { "Charlie", false } }, 0, +1, { 2, 1, 0 } },
    StepCase { "previous_wraps_to_the_last", "SIMPLE_L1", { { "Alpha", false }, { "Bravo", false }, { "Charlie", false } }, 0, -1, { 2, 1 } },
    StepCase { "unlisted_current_next_is_second", "GLOBAL_COLUMN", { { "Alpha", false }, { "Bravo", false }, { "Charlie", false } }, -1, +1, { 1 } },
    StepCase { "unlisted_current_previous_is_last", "GLOBAL_COLUMN", { { "Alpha", false }, { "Bravo", false }, { "Charlie", false } }, -1, -1, { 2 } },
    StepCase { "name_alone_identifies_the_current", "GLOBAL_COLUMN", { { "Alpha", false }, { "Bravo", false }, { "Charlie", false } }, -2, +1, { 2 } },
    StepCase { "single_preset_loads_again", "ADAPT_IN", { { "Only", true } }, 0, +1, { 0, 0 } },
    StepCase { "names_compare_ignoring_case", "METER_CONTAINER", { { "beta", false }, { "Alpha", true }, { "Gamma", false } }, 1, +1, { 0, 2, 1 } },
    StepCase { "equal_names_factory_first_then_user", "MULTIBAND_COLUMN", { { "Warm", false }, { "Air", false }, { "Warm", true } }, 1, +1, { 2, 0, 1 } },
    StepCase { "factory_and_user_step_backwards", "MULTIBAND_COLUMN", { { "Warm", false }, { "Air", false }, { "Warm", true } }, 1, -1, { 0, 2, 1 } },
    StepCase { "unparsable_full_state_file_is_not_listed", "FULL_STATE", { { "Alpha", true }, { "Bravo", false, true }, { "Charlie", false } }, 0, +1, { 2, 0 } },
    StepCase { "unloadable_group_file_is_passed_over", "SIMPLE_L1", { { "Alpha", false }, { "Bravo", false, true }, { "Charlie", false } }, 0, +1, { 2, 0 } }),
    [] (const auto& testCase) { return std::string (testCase.param.caseName); });

// Alpha is current and the only other file is malformed, so the search for a loadable neighbour
// runs out. The step has to end without looping for ever, and both the recorded path and the pill
// keep naming Alpha.
TEST_F (TopBarPanelTest, StepGivesUpWhenTheOnlyOtherPresetCannotBeLoaded)
{
    const auto good = writePreset (tree(), "SIMPLE_L1", "Alpha", false);
    writeText (presetFolder ("SIMPLE_L1", false).getChildFile ("Broken.xml"), "<broken");
    auto& topBar = makeBar();
    topBar.chooseCategoryFromMenu ("SIMPLE_L1");
    tree().state.setProperty ("currentPresetFilePath", good.getFullPathName(), nullptr);
    tree().state.setProperty ("currentPresetName", "Alpha", nullptr);
    tree().state.setProperty ("currentPresetCategory", "SIMPLE_L1", nullptr);

    topBar.stepPreset (+1);

    EXPECT_EQ (property ("currentPresetFilePath"), good.getFullPathName());
    EXPECT_EQ (topBar.getPresetPill().getButtonText(), "Simple Pass 1: Alpha");
}

// A step loads as the browser does: a full state settles the chain with its warm-up, a group does not.
TEST_F (TopBarPanelTest, AFullStateStepWarmsTheChainAndAGroupStepDoesNot)
{
    // One preset of each kind is enough: with nothing current and a single entry, a forward step
    // loads that entry.
    writePreset (tree(), "FULL_STATE", "Whole", false);
    writePreset (tree(), "GLOBAL_COLUMN", "Part", false);
    auto& topBar = makeBar();
    auto& requests = processor->getChainRequests();

    // Only the first pair spells out its type; the second braces are converted to it. The group
    // goes first, so its expected `false` cannot be blurred by a warm-up that the full state asked
    // for.
    for (const auto& [category, warms] : { std::pair<const char*, bool> { "GLOBAL_COLUMN", false }, { "FULL_STATE", true } })
    {
        topBar.chooseCategoryFromMenu (category);
        // Result dropped on purpose: this takes away a request left from building the bar,
        // choosing the category or the previous pass, so the check after the step sees the step's
        // own request.
        requests.takeWarmup();
        topBar.stepPreset (+1);
        EXPECT_EQ (property ("currentPresetCategory"), category);
        EXPECT_EQ (requests.takeWarmup(), warms) << category;
    }
}

// With no file in the category there is no index to wrap around, so the step has to return without
// recording a path.
TEST_F (TopBarPanelTest, AnEmptyCategoryStepsNowhere)
{
    auto& topBar = makeBar();
    topBar.chooseCategoryFromMenu ("SAFETY_COLUMN");
    topBar.stepPreset (+1);
    EXPECT_TRUE (property ("currentPresetFilePath").isEmpty());
}

// The limiter type and column a limiter group implies are switched after its preset loads.
struct ImpliedCase
{
    // `expected` lists parameters that have to change and also some that have to stay, so a case
    // fails too when a step switches more than its group implies.
    const char* category;
    std::vector<std::pair<const char*, float>> expected;
};

class TopBarImpliedParameters : public TopBarPanelTest, public ::testing::WithParamInterface<ImpliedCase> {};

TEST_P (TopBarImpliedParameters, FollowTheSteppedGroup)
{
    const auto& c = GetParam();
    writePreset (tree(), c.category, "One", false);

    // Known starting values make each change visible: the navigation buttons start at 0 and both
    // limiter types at 3, a value none of the cases switches to. A 3 afterwards therefore means
    // untouched.
    for (auto* id : { "pass2NavButton", "autoNavButton", "safetyNavButton" })
        setPlain (tree(), id, 0.0f);

    setPlain (tree(), "typeLimiter1Slot1", 3.0f);
    setPlain (tree(), "typeLimiter2Slot1", 3.0f);
    setPlain (tree(), "softSafetyAlgorithm", 0.0f);

    auto& topBar = makeBar();
    topBar.chooseCategoryFromMenu (c.category);
    topBar.stepPreset (+1);

    for (const auto& [id, value] : c.expected)
        EXPECT_FLOAT_EQ (plainValue (tree(), id), value) << id;
}

// STANDARD_L1 moves the first limiter's type from 3 to 2 and leaves the second limiter and its
// navigation button alone. SIMPLE_L2 does the reverse: the second type goes to 1, its button turns
// on and the first type stays 3. The category doubles as the test name, so it can appear only once
// here.
INSTANTIATE_TEST_SUITE_P (Groups, TopBarImpliedParameters, ::testing::Values (
    ImpliedCase { "STANDARD_L1", { { "typeLimiter1Slot1", 2.0f }, { "typeLimiter2Slot1", 3.0f }, { "pass2NavButton", 0.0f } } },
    ImpliedCase { "SIMPLE_L2", { { "typeLimiter2Slot1", 1.0f }, { "pass2NavButton", 1.0f }, { "typeLimiter1Slot1", 3.0f } } },
    ImpliedCase { "SOFT_MVP2", { { "autoNavButton", 1.0f }, { "softSafetyAlgorithm", 1.0f } } },
    ImpliedCase { "SAFETY_COLUMN", { { "safetyNavButton", 1.0f }, { "autoNavButton", 0.0f } } }),
    [] (const auto& testCase) { return std::string (testCase.param.category); });

// Counts callbacks, so a test can tell one broadcast from none or from several.
class LayoutBroadcastCounter : public juce::ChangeListener
{
public:
    void changeListenerCallback (juce::ChangeBroadcaster*) override { ++calls; }
    int calls = 0;
};

TEST_F (TopBarPanelTest, GraphLayoutStepAppliesTheLayoutToItsOwnPanelAndTellsTheGraphPanelsAtOnce)
{
    // The file says mode "split" but lies in the folder for the full panel. The mismatch is the
    // point: the category has to decide which panel receives the layout, not the mode written in
    // the file.
    const auto file = writeText (presetFolder ("GRAPHS_FULL", false).getChildFile ("Wide View.xml"),
                                 "<GRAPHS_PRESET name=\"Wide View\"><GraphLayout version=\"1\" mode=\"split\" pinned=\"0\">"
                                 "<Tile kind=\"spectrum\"/></GraphLayout></GRAPHS_PRESET>");
    LayoutBroadcastCounter counter;
    processor->getGraphDefaultsBroadcaster().addChangeListener (&counter);

    auto& topBar = makeBar();
    topBar.chooseCategoryFromMenu ("GRAPHS_FULL");
    topBar.stepPreset (+1);

    GraphLayout::GraphLayoutState applied;
    // Seeded with the opposite mode, so the `full` expected below has to come from the parsed
    // text; a parse that left the mode untouched would fail the check. The user default further
    // down is seeded the same way.
    applied.mode = GraphLayout::split;
    ASSERT_TRUE (GraphLayout::parse (property ("graph_layout_full").toStdString(), applied));
    EXPECT_EQ (applied.mode, GraphLayout::full);
    EXPECT_TRUE (property ("graph_layout_split").isEmpty());
    // Nothing has pumped messages since the step, so a count of 1 proves that the broadcast was
    // delivered during stepPreset() itself, and just once.
    EXPECT_EQ (counter.calls, 1);
    GraphLayout::GraphLayoutState userDefault;
    userDefault.mode = GraphLayout::split;
    ASSERT_TRUE (GraphLayout::parse (GraphLayout::Store::loadUserDefault (0).toStdString(), userDefault));
    EXPECT_EQ (userDefault.mode, GraphLayout::full) << "stored as the full panel's user default";
    EXPECT_EQ (property ("currentPresetName"), "Wide View");
    EXPECT_EQ (property ("currentPresetCategory"), "GRAPHS_FULL");
    EXPECT_EQ (property ("currentPresetFilePath"), file.getFullPathName());
    EXPECT_EQ (property ("currentPresetDirty"), "0");
    EXPECT_EQ (topBar.getPresetPill().getButtonText(), "Graphs \xc2\xb7 Full Panel: Wide View");
    // The counter is a local and ends with this test body, while the processor lives on until
    // TearDown(), so it has to be unregistered here.
    processor->getGraphDefaultsBroadcaster().removeChangeListener (&counter);
}

// The file is well-formed XML with the right root but no GraphLayout child, so it fails for its
// content, unlike the malformed files above. Nothing may be recorded as current. The layout
// property may hold other text, as long as none of it comes from this file.
TEST_F (TopBarPanelTest, GraphFileWithoutALayoutIsPassedOver)
{
    writeText (presetFolder ("GRAPHS_SPLIT", false).getChildFile ("Empty.xml"), "<GRAPHS_PRESET name=\"Empty\"/>");
    auto& topBar = makeBar();
    topBar.chooseCategoryFromMenu ("GRAPHS_SPLIT");
    topBar.stepPreset (+1);
    EXPECT_TRUE (property ("currentPresetFilePath").isEmpty());
    EXPECT_TRUE (property ("graph_layout_split").isEmpty() || ! property ("graph_layout_split").contains ("Empty"));
}

//==============================================================================
TEST_F (TopBarPanelTest, TheListingIsReadAgainOnlyWhenAFolderChanges)
{
    writePreset (tree(), "SIMPLE_L1", "Alpha", false);
    auto& topBar = makeBar();
    // This first call fills the listing, so the counter taken next is the baseline and the five
    // repeats have to leave it unchanged.
    ASSERT_EQ (topBar.collectPresetsForCategory ("SIMPLE_L1").size(), 1u);
    const auto reads = topBar.getPresetListing().getFolderReads();

    for (int i = 0; i < 5; ++i)
        topBar.collectPresetsForCategory ("SIMPLE_L1");

    EXPECT_EQ (topBar.getPresetListing().getFolderReads(), reads);

    // A new file changes the folder, and the very next call has to return both presets without
    // being told to refresh. The count only has to rise; how many folders one refresh reads is
    // left open.
    writePreset (tree(), "SIMPLE_L1", "Bravo", false);
    EXPECT_EQ (topBar.collectPresetsForCategory ("SIMPLE_L1").size(), 2u);
    EXPECT_GT (topBar.getPresetListing().getFolderReads(), reads);
}

//==============================================================================
// As in a new process, nothing of the library has been read: the bar, built at every start, names the preset
// loaded last from the state and its file alone, and so after a load; only a step lists the category.
TEST_F (TopBarPanelTest, TheLoadedPresetIsNamedWithoutReadingTheLibrary)
{
    std::vector<juce::File> files;
    for (const auto* name : { "Alpha", "Bravo", "Charlie" })
        files.push_back (writePreset (tree(), "FULL_STATE", name, false));
    tree().state.setProperty ("currentPresetName", "Bravo", nullptr);
    tree().state.setProperty ("currentPresetCategory", "FULL_STATE", nullptr);
    tree().state.setProperty ("currentPresetFilePath", files[1].getFullPathName(), nullptr);
    // Clears whatever writing the fixtures may have left in this shared cache, so the zero below
    // is about the bar alone.
    PresetFileCache::shared().clear();

    auto& topBar = makeBar();
    EXPECT_EQ (topBar.getPresetPill().getButtonText(), "Limiter Full State: Bravo");
    EXPECT_EQ (PresetFileCache::shared().getFilesRead(), 0u);
    EXPECT_EQ (topBar.getPresetListing().getFolderReads(), 0);

    // A first load after a start with nothing current: the load names the preset before its file.
    for (const auto* property : { "currentPresetName", "currentPresetCategory", "currentPresetFilePath" })
        tree().state.removeProperty (property, nullptr);
    // Lets the bar settle on the cleared properties first, so that the name it shows later has to
    // come from the load.
    pumpMessages();

    // Loads through PresetLoader and not through the bar, so the bar learns of the new preset from
    // the changed state properties only.
    ASSERT_TRUE (PresetLoader::load ({ files[2], "FULL_STATE", "Charlie", false }, tree(), {}).success);
    pumpMessages();
    EXPECT_EQ (topBar.getPresetPill().getButtonText(), "Limiter Full State: Charlie");
    EXPECT_EQ (PresetFileCache::shared().getFilesRead(), 0u);
    EXPECT_EQ (topBar.getPresetListing().getFolderReads(), 0);

    // Charlie is last, so a forward step wraps to Alpha. This is the first action that needs the
    // sorted list, and it reads the three files; the next step has to be served from the cache,
    // which keeps the count at 3.
    topBar.stepPreset (+1);
    EXPECT_EQ (property ("currentPresetName"), "Alpha");
    EXPECT_EQ (PresetFileCache::shared().getFilesRead(), files.size()) << "a step reads each file of the category once";
    topBar.stepPreset (+1);
    EXPECT_EQ (PresetFileCache::shared().getFilesRead(), files.size());
}

// The state names a preset the category's list would not hold: the pill shows the category alone.
TEST_F (TopBarPanelTest, APresetWhoseFileIsGoneOrInAnotherFolderIsNotNamed)
{
    // Two ways for a recorded path to be invalid: the first file is deleted, the second exists but
    // lies in the GLOBAL_COLUMN folder while the state claims FULL_STATE. Checking only that the
    // file exists would let the second one through.
    const auto gone = writePreset (tree(), "FULL_STATE", "Gone", false);
    const auto elsewhere = writePreset (tree(), "GLOBAL_COLUMN", "Elsewhere", false);
    gone.deleteFile();

    for (const auto& file : { gone, elsewhere })
    {
        tree().state.setProperty ("currentPresetName", file.getFileNameWithoutExtension(), nullptr);
        tree().state.setProperty ("currentPresetCategory", "FULL_STATE", nullptr);
        tree().state.setProperty ("currentPresetFilePath", file.getFullPathName(), nullptr);
        // A new bar for each file, because the test is about what a bar makes of the state it
        // finds when it is built.
        auto& topBar = makeBar();
        EXPECT_EQ (topBar.getPresetPill().getButtonText(), "Limiter Full State:") << file.getFullPathName();
    }
}

//==============================================================================
TEST_F (TopBarPanelTest, WithNothingLoadedTheStripShowsLimiterFullState)
{
    auto& topBar = makeBar();
    EXPECT_EQ (topBar.getSelectedCategoryText(), "FULL_STATE");
    EXPECT_EQ (topBar.getPresetPill().getButtonText(), "Limiter Full State:");
    // The ids include the group headers, written as "--NAME--", so 21 counts headers and
    // categories together. With the graphs header at index 18, two entries are left after it.
    EXPECT_EQ (topBar.getCategoryIds().size(), 21);
    EXPECT_EQ (topBar.getCategoryIds()[0], "--LIMITER--");
    EXPECT_EQ (topBar.getCategoryIds()[18], "--GRAPHS--");
}

TEST_F (TopBarPanelTest, AnArrowWithNoPresetToStepToSaysSoForAMoment)
{
    auto& topBar = makeBar();   // a fresh home: no preset in any folder
    // Makes sure the category really is empty; with a preset left in it, the step would load that
    // preset and no message would appear.
    ASSERT_TRUE (topBar.collectPresetsForCategory ("FULL_STATE").empty());
    topBar.stepPreset (+1);
    EXPECT_EQ (topBar.getPresetPill().getButtonText(), "Limiter Full State: No Presets Available");
    // The message has to give way to the plain label without further input. Polling ends as soon
    // as the text changes back, and 10000 is just the upper limit of the wait.
    EXPECT_TRUE (brisolan::test::pumpUntil ([&] { return topBar.getPresetPill().getButtonText() == "Limiter Full State:"; }, 10000));
}

// SOFT_COLUMN is not among the selectable categories, so the bar needs a fallback. Falling back to
// index 0 would select the "--LIMITER--" header, which is no category to step through; FULL_STATE
// is expected instead.
TEST_F (TopBarPanelTest, AnUnknownLoadedCategoryNeverLeavesAHeaderSelected)
{
    tree().state.setProperty ("currentPresetCategory", "SOFT_COLUMN", nullptr);
    auto& topBar = makeBar();

    const auto index = topBar.getCategoryDropdown().getComboBox().getSelectedItemIndex();
    ASSERT_GE (index, 0);
    EXPECT_FALSE (TopBarPanel::isHeaderId (topBar.getCategoryIds()[index]));
    EXPECT_EQ (topBar.getSelectedCategoryText(), "FULL_STATE");

    topBar.chooseCategoryFromMenu ("ENHANCED_L2");
    // The state still holds the unknown SOFT_COLUMN here, so a rebuild that looked only at the
    // loaded category would fall back to FULL_STATE and lose the user's choice.
    topBar.setupPresetCategoryDropdown();
    EXPECT_EQ (topBar.getSelectedCategoryText(), "ENHANCED_L2") << "a rebuild keeps the previous valid choice";
}

TEST_F (TopBarPanelTest, ALoadedPresetOfAnotherCategoryShowsTheLabelAlone)
{
    writePreset (tree(), "SIMPLE_L1", "Warm Glue", false);
    auto& topBar = makeBar();
    topBar.chooseCategoryFromMenu ("SIMPLE_L1");
    topBar.stepPreset (+1);
    EXPECT_EQ (topBar.getPresetPill().getButtonText(), "Simple Pass 1: Warm Glue");

    // The loaded preset stays current in the state; only the selection moves. The pill may show a
    // preset name only together with the category it belongs to, or it would read "Global Column:
    // Warm Glue".
    topBar.chooseCategoryFromMenu ("GLOBAL_COLUMN");
    EXPECT_EQ (topBar.getPresetPill().getButtonText(), "Global Column:");
}

TEST_F (TopBarPanelTest, AMenuChoiceTakesEffectEvenWhenThePropertyAlreadyHoldsIt)
{
    writePreset (tree(), "SIMPLE_L1", "Warm Glue", false);
    auto& topBar = makeBar();
    topBar.chooseCategoryFromMenu ("GLOBAL_COLUMN");
    topBar.chooseCategoryFromMenu ("SIMPLE_L1");
    topBar.stepPreset (+1);   // loads a SIMPLE_L1 preset; "selectedPresetCategory" still says SIMPLE_L1

    // Moves the selection through the loaded category and leaves "selectedPresetCategory" at
    // SIMPLE_L1. Choosing SIMPLE_L1 next writes an equal value, for which a ValueTree notifies no
    // listener, so the menu choice has to take effect without relying on that callback.
    tree().state.setProperty ("currentPresetCategory", "ADAPT_IN", nullptr);
    ASSERT_EQ (topBar.getSelectedCategoryText(), "ADAPT_IN");

    topBar.chooseCategoryFromMenu ("SIMPLE_L1");
    EXPECT_EQ (topBar.getSelectedCategoryText(), "SIMPLE_L1");
}

// An id from the state is matched without regard to case, so "simple_l2" selects SIMPLE_L2. An id
// that matches nothing is ignored: selection and pill both stay on the last valid category and do
// not fall back to FULL_STATE.
TEST_F (TopBarPanelTest, CategoryPropertiesMatchIgnoringCaseAndUnknownIdsChangeNothing)
{
    auto& topBar = makeBar();
    tree().state.setProperty ("selectedPresetCategory", "simple_l2", nullptr);
    EXPECT_EQ (topBar.getSelectedCategoryText(), "SIMPLE_L2");

    tree().state.setProperty ("selectedPresetCategory", "NOT_A_GROUP", nullptr);
    EXPECT_EQ (topBar.getSelectedCategoryText(), "SIMPLE_L2");
    EXPECT_EQ (topBar.getPresetPill().getButtonText(), "Simple Pass 2:");
}

TEST_F (TopBarPanelTest, APropertyChangeFromAnotherThreadArrivesOnTheMessageThreadAndNotAfterTheBarIsGone)
{
    auto& topBar = makeBar();
    // Joining at once guarantees that the property is already written when the next line checks
    // the bar. The old category is still expected there, because a change from another thread is
    // only queued until the message thread runs.
    std::thread ([this] { tree().state.setProperty ("selectedPresetCategory", "ADAPT_IN", nullptr); }).join();
    EXPECT_EQ (topBar.getSelectedCategoryText(), "FULL_STATE");
    pumpMessages();
    EXPECT_EQ (topBar.getSelectedCategoryText(), "ADAPT_IN");

    // Leaves a change in the queue and then destroys the bar. Nothing is asserted afterwards: the
    // test passes if the pump runs without the queued update reaching the destroyed bar.
    std::thread ([this] { tree().state.setProperty ("selectedPresetCategory", "SIMPLE_L1", nullptr); }).join();
    bar.reset();
    pumpMessages();
}

TEST_F (TopBarPanelTest, ALanguageChangeRelabelsTheCategoriesAndKeepsTheLoadedOne)
{
    tree().state.setProperty ("currentPresetCategory", "SIMPLE_L1", nullptr);
    auto& topBar = makeBar();
    // The language parameter and the loaded locale are set together, and the bar relabels itself
    // once messages are pumped. Category ids stay the same in every language, which is why the
    // selection can survive the change.
    setPlain (tree(), "current_language", 4.0f);
    LocaleManager::getInstance().loadLocale ("de");
    pumpMessages();

    EXPECT_EQ (topBar.getSelectedCategoryText(), "SIMPLE_L1");
    // Ids and labels are parallel lists, so the index of an id finds its label.
    EXPECT_EQ (topBar.getCategoryLabels()[topBar.getCategoryIds().indexOf ("SIMPLE_L1")], "Einfach, Durchgang 1");
    EXPECT_EQ (topBar.getTitleLabel().getText(), "LIMITER");
    // LocaleManager is a single shared instance that outlives this test, so English is put back
    // for the tests that follow.
    useEnglish (&tree());
}

//==============================================================================
// The state slots act through the processor's product-state code.
TEST_F (TopBarPanelTest, SlotsCaptureApplyAndPasteTheProcessorState)
{
    auto& topBar = makeBar();
    const auto& store = processor->getProductState();
    const auto C = HorizontalButtonWDualToggle::SlotC, D = HorizontalButtonWDualToggle::SlotD;
    // The first press captures only because C is empty; with a state already in it, the same press
    // would apply that state and the steps below would mean something else.
    ASSERT_FALSE (store.getSlot (C).isPresent());
    setPlain (tree(), "threshold", -1.0f);

    topBar.handleProductStateAction (C);   // empty: captures, the live state stays
    EXPECT_TRUE (store.getSlot (C).isPresent());
    EXPECT_EQ (store.getActiveSlot(), C);
    EXPECT_FLOAT_EQ (plainValue (tree(), "threshold"), -1.0f);

    setPlain (tree(), "threshold", -3.0f);
    topBar.handleProductStateAction (D);   // C is left showing -3 dB and keeps it
    EXPECT_EQ (store.getActiveSlot(), D);
    setPlain (tree(), "threshold", -1.0f);

    topBar.handleProductStateAction (C);   // filled: applied
    EXPECT_FLOAT_EQ (plainValue (tree(), "threshold"), -3.0f);
    EXPECT_EQ (store.getActiveSlot(), C);

    // Copies the live state, now at -3 dB, and arms the next slot press. The edit to -5 dB that
    // follows must not reach the copy, or D would receive -5.
    topBar.handleProductStateAction (HorizontalButtonWDualToggle::Copy);
    EXPECT_TRUE (topBar.isCopyArmed());
    setPlain (tree(), "threshold", -5.0f);
    topBar.handleProductStateAction (D);   // armed: pastes the copied -3 dB state over D and applies it
    EXPECT_FALSE (topBar.isCopyArmed());
    EXPECT_FLOAT_EQ (plainValue (tree(), "threshold"), -3.0f);
    EXPECT_EQ (store.getActiveSlot(), D);
    EXPECT_TRUE (store.getSlot (D).holdsSameStateAs (store.getInternalClipboard()));
    // Pressing D also leaves C, and a slot that is left keeps the live state: C now holds the -5
    // dB edit, while D got the copied -3. The value is read from the stored tree, since the live
    // parameter already shows D.
    EXPECT_FLOAT_EQ ((float) store.getSlot (C).mainState.getChildWithProperty ("id", "threshold")["value"], -5.0f);

    topBar.handleProductStateAction (HorizontalButtonWDualToggle::Copy);
    topBar.handleProductStateAction (HorizontalButtonWDualToggle::Copy);   // the second press only disarms
    EXPECT_FALSE (topBar.isCopyArmed());
    // An action code of 7 has to leave the active slot where it was.
    topBar.handleProductStateAction (7);
    EXPECT_EQ (store.getActiveSlot(), D);
}

TEST_F (TopBarPanelTest, UndoAndRedoStepTheHistoryAndKeepTheActiveSlotCurrent)
{
    auto& topBar = makeBar();
    const auto& store = processor->getProductState();
    // Builds two history rows, -1 dB and then -2 dB. Pressing B afterwards must not put a row of
    // its own in front: the undo has to go straight from "second" to "first".
    setPlain (tree(), "threshold", -1.0f);
    processor->commitProductStateHistoryRow ("first");
    setPlain (tree(), "threshold", -2.0f);
    processor->commitProductStateHistoryRow ("second");
    topBar.handleProductStateAction (HorizontalButtonWDualToggle::SlotB);
    const auto active = store.getActiveSlot();

    topBar.handleProductStateAction (HorizontalButtonWDualToggle::Undo);
    EXPECT_FLOAT_EQ (plainValue (tree(), "threshold"), -1.0f);
    EXPECT_EQ (store.getActiveSlot(), active);
    // The active slot follows the history: after the undo it carries the label of the restored
    // row, so slot and live state do not drift apart.
    EXPECT_EQ (store.getSlot (active).label, "first");

    topBar.handleProductStateAction (HorizontalButtonWDualToggle::Redo);
    EXPECT_FLOAT_EQ (plainValue (tree(), "threshold"), -2.0f);

    const auto index = store.getHistory().getIndex();
    // At the end of the history a redo must neither move the index past the last row nor wrap
    // round to the first.
    topBar.handleProductStateAction (HorizontalButtonWDualToggle::Redo);   // already on the last row
    EXPECT_EQ (store.getHistory().getIndex(), index);
    EXPECT_FLOAT_EQ (plainValue (tree(), "threshold"), -2.0f);
}

//==============================================================================
TEST_F (TopBarPanelTest, ThePluginBarHasNoStandaloneItems)
{
    auto& topBar = makeBar();
    EXPECT_FALSE (topBar.isStandaloneBuild());
    // The plugin bar has no such button at all, so callers have to allow for a null pointer, and
    // setAudioSettingsButtonToggled() below has to cope with it as well.
    EXPECT_EQ (topBar.getAudioSettingsButton(), nullptr);
    EXPECT_FALSE (topBar.getMuteIndicator().isVisible());
    topBar.setAudioSettingsButtonToggled (true);   // nothing to toggle
}

// Runs the same fixture with a standalone processor. The flag is set in the constructor because
// SetUp() already uses it to make the processor.
class StandaloneTopBarTest : public TopBarPanelTest
{
protected:
    StandaloneTopBarTest() { standalone = true; }
};

TEST_F (StandaloneTopBarTest, MuteShowsTheIndicatorPulsesTheButtonAndNarrowsTheRoomForThePill)
{
    auto& topBar = makeBar();
    // The size is set before the pill's position is noted, so a later shift can come only from the
    // mute indicator and not from the resize.
    topBar.setSize (850, 60);
    auto* audio = topBar.getAudioSettingsButton();
    ASSERT_NE (audio, nullptr);
    EXPECT_FALSE (topBar.getMuteIndicator().isVisible());
    const auto pillBefore = topBar.getPresetPill().getX();

    // Called from another thread, the change waits for the message thread; called on the message
    // thread, as with `false` further down, it applies at once and needs no pump.
    std::thread ([&topBar] { topBar.muteInputStateChanged (true); }).join();
    EXPECT_FALSE (topBar.getMuteIndicator().isVisible()) << "applied on the message thread only";
    pumpMessages();

    EXPECT_TRUE (topBar.getMuteIndicator().isVisible());
    EXPECT_EQ (topBar.getMuteIndicator().getText(), "Mute");
    EXPECT_TRUE (audio->isRippleEnabled());
    EXPECT_LT (topBar.getPresetPill().getX(), pillBefore);

    topBar.muteInputStateChanged (false);
    EXPECT_FALSE (topBar.getMuteIndicator().isVisible());
    EXPECT_FALSE (audio->isRippleEnabled());
    EXPECT_EQ (topBar.getPresetPill().getX(), pillBefore);

    // Leaves a mute change queued for a bar that is then destroyed; the pump must not touch it.
    std::thread ([&topBar] { topBar.muteInputStateChanged (true); }).join();
    bar.reset();
    pumpMessages();
}

TEST_F (StandaloneTopBarTest, TheAudioSettingsButtonAsksTheEditorAndFollowsTheDrawer)
{
    auto& topBar = makeBar();
    auto* audio = topBar.getAudioSettingsButton();
    int opened = 0, closed = 0;

    // triggerClick() only posts the click, so each one needs a pump before its effect can be
    // checked.
    audio->triggerClick();
    pumpMessages();
    EXPECT_FALSE (audio->getToggleState()) << "no drawer to open: the button does not claim one";

    // Stands in for the editor: opening the drawer is what switches the button on. The button
    // shows the drawer's state, not the click, which is why it stayed off while no callback was
    // set.
    topBar.onAudioSettingsOpen = [&] { ++opened; topBar.setAudioSettingsButtonToggled (true); };
    topBar.onAudioSettingsClose = [&] { ++closed; };
    audio->triggerClick();
    pumpMessages();
    EXPECT_EQ (opened, 1);
    EXPECT_TRUE (audio->getToggleState());

    // Hiding the button would leave an open drawer without its control, so the bar closes it
    // through the callback, once.
    topBar.setSize (560, 40);   // too narrow for the button: it turns off and the drawer closes
    EXPECT_FALSE (audio->isVisible());
    EXPECT_FALSE (audio->getToggleState());
    EXPECT_EQ (closed, 1);
}

// The application's input mute, as its window keeps it.
struct RecordingInputMute final : InputMuteSwitch
{
    // A minimal mute that starts muted and exposes its listeners for counting. Registering sends
    // no notification, so a bar shows the right state on hand-over only if it asks isInputMuted()
    // itself. Duplicate registrations are kept, so registering twice would show as a size of 2.
    bool isInputMuted() const override { return muted; }

    void setMuteInput (bool shouldBeMuted) override
    {
        muted = shouldBeMuted;

        // Calls the listeners directly, so a change made on the message thread reaches the bar
        // before this returns. A listener must not add or remove itself during the call, since
        // that would change the vector being walked.
        for (auto* listener : listeners)
            listener->muteInputStateChanged (muted);
    }

    void addMuteInputListener (MuteInputListener* listener) override { listeners.push_back (listener); }
    void removeMuteInputListener (MuteInputListener* listener) override { std::erase (listeners, listener); }

    bool muted = true;
    std::vector<MuteInputListener*> listeners;
};

// The editor hands the bar the mute after building it: the indicator shows the state at once, follows it,
// and the bar lets go of the mute when it is taken away or the bar goes.
TEST_F (StandaloneTopBarTest, FollowsTheInputMuteItIsHandedAndLetsItGo)
{
    auto& topBar = makeBar();
    topBar.setSize (850, 60);
    const auto pillWithoutIndicator = topBar.getPresetPill().getX();
    RecordingInputMute mute, other;

    topBar.setInputMute (&mute);
    EXPECT_EQ (mute.listeners.size(), 1u);
    EXPECT_TRUE (topBar.getMuteIndicator().isVisible());
    EXPECT_EQ (topBar.getMuteIndicator().getText(), "Mute");
    EXPECT_LT (topBar.getPresetPill().getX(), pillWithoutIndicator) << "laid out again for the indicator";

    mute.setMuteInput (false);
    EXPECT_FALSE (topBar.getMuteIndicator().isVisible());
    topBar.setInputMute (&mute);
    EXPECT_EQ (mute.listeners.size(), 1u) << "handed twice, registered once";

    other.muted = true;
    // Switching to another mute has to unregister from the old one, or the bar would follow two
    // sources; the indicator then takes the new mute's state at once.
    topBar.setInputMute (&other);
    EXPECT_TRUE (mute.listeners.empty());
    EXPECT_TRUE (topBar.getMuteIndicator().isVisible());

    topBar.setInputMute (nullptr);
    EXPECT_TRUE (other.listeners.empty());
    EXPECT_FALSE (topBar.getMuteIndicator().isVisible());
    EXPECT_EQ (topBar.getPresetPill().getX(), pillWithoutIndicator);

    topBar.setInputMute (&mute);
    // The mute is a local that ends before TearDown(), so the bar has to be destroyed here, while
    // it can still unregister from it.
    bar.reset();
    EXPECT_TRUE (mute.listeners.empty()) << "a bar that is gone hears nothing";
}

TEST_F (TopBarPanelTest, ThePluginBarIgnoresAnInputMute)
{
    auto& topBar = makeBar();
    // Starts muted, so the indicator would appear if the plugin bar took it over.
    RecordingInputMute mute;
    topBar.setInputMute (&mute);
    EXPECT_TRUE (mute.listeners.empty());
    EXPECT_FALSE (topBar.getMuteIndicator().isVisible());
}
} // namespace

namespace
{
using namespace bars_test;

TEST_F (TopBarPanelTest, TheBarStillHearsTheStateAfterASlotReplacedIt)
{
    auto& topBar = makeBar();
    // The first press captures into the empty slot and the second applies it, which swaps the
    // state tree. A bar still listening to the old tree would miss the property set below and stay
    // on its previous category.
    topBar.handleProductStateAction (HorizontalButtonWDualToggle::SlotC);
    topBar.handleProductStateAction (HorizontalButtonWDualToggle::SlotC);   // applies: a new state object

    tree().state.setProperty ("selectedPresetCategory", "ADAPT_IN", nullptr);
    EXPECT_EQ (topBar.getSelectedCategoryText(), "ADAPT_IN");
}
} // namespace

#include "ui/editor/IXENLimiterAudioProcessorEditorV2.h"
#include "ui/navigation/LibraryPanel.h"
#include "ui/presets/PresetPanel.h"

namespace
{
using namespace bars_test;

// In the editor the pill opens and closes the library drawer on its presets page, and stepping lists only
// what the browser's source filter lets through.
TEST_F (TopBarPanelTest, InTheEditorThePillTogglesThePresetsPageAndSteppingFollowsTheSourceFilter)
{
    const auto factory = writePreset (tree(), "GLOBAL_COLUMN", "Factory One", true);
    const auto user = writePreset (tree(), "GLOBAL_COLUMN", "User One", false);
    // The editor builds its own top bar, so the fixture's stays empty. As a local it is destroyed
    // before TearDown() releases the processor it refers to.
    IXENLimiterAudioProcessorEditorV2 editor (*processor, tree());
    auto& topBar = *editor.getTopBar();
    auto* library = editor.getLibraryPanel();
    ASSERT_NE (library, nullptr);

    topBar.getPresetPill().triggerClick();
    pumpMessages();
    EXPECT_TRUE (library->isShowing());

    editor.getPresetPanel()->setSourceFilter (PresetPanel::SourceFilter::User);
    topBar.chooseCategoryFromMenu ("GLOBAL_COLUMN");
    topBar.stepPreset (+1);
    EXPECT_EQ (property ("currentPresetFilePath"), user.getFullPathName());
    // With the filter on User the list has one entry, so the step wraps onto the same file. Once
    // the filter is back on All, one step backwards from "User One" reaches "Factory One", which
    // sorts before it.
    topBar.stepPreset (+1);
    EXPECT_EQ (property ("currentPresetFilePath"), user.getFullPathName()) << "the factory file is filtered out";

    editor.getPresetPanel()->setSourceFilter (PresetPanel::SourceFilter::All);
    topBar.stepPreset (-1);
    EXPECT_EQ (property ("currentPresetFilePath"), factory.getFullPathName());
}
} // namespace

// With no preset loaded the pill names the selected category alone, in the language shown.
TEST_F (TopBarPanelTest, WithNothingLoadedTheStripNamesTheFullStateInTheLanguageShown)
{
    // The language is set before the bar is built, so the German text has to come from
    // construction, not from a relabelling as in the earlier language test.
    setPlain (tree(), "current_language", 4.0f);
    LocaleManager::getInstance().loadLocale ("de");
    auto& topBar = makeBar();
    pumpMessages();

    EXPECT_EQ (topBar.getPresetPill().getButtonText(), "Limiter-Gesamtzustand:");
    EXPECT_EQ (topBar.getCategoryLabels()[topBar.getCategoryIds().indexOf ("FULL_STATE")], "Limiter-Gesamtzustand");
    useEnglish (&tree());
}
