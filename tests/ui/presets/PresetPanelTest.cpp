/*
 * Drives the preset browser through menu results, buttons and double clicks, then reads back its
 * filters, table rows, dialogs and close requests. The panel and the helpers come from
 * BrowserFixture, except in the last test, which builds its own panel because its 400 files must
 * exist before the constructor runs. Much of the panel's work is posted to the message thread, so
 * tests call pumpMessages between an action and the check of its result. Where a check stands
 * before the pump, it proves that the work was deferred.
 */
#include "PresetBrowserTestSupport.h"
#include "support/GlyphRecorder.h"

#include <thread>

namespace
{
using namespace browser_test;
using Kind = PresetPanel::TableRow::Kind;

// Adds nothing to the shared fixture but a suite name of its own.
class PresetPanelTest : public BrowserFixture
{
};
} // namespace

TEST_F (PresetPanelTest, TheCategoryMenuTicksAndFiltersTheTables)
{
    // 10000 and 10001 are menu results that tick every category and clear all ticks. The filter
    // list changes at once, so it is read without pumping.
    panel->applyCategoryMenuResult (10000);
    EXPECT_EQ (panel->getActiveCategoryFilters().size(), 20);
    panel->applyCategoryMenuResult (10001);
    EXPECT_TRUE (panel->getActiveCategoryFilters().isEmpty());

    // Ticking SIMPLE_L1 alone narrows the subcategories to it and moves the preset table there.
    panel->applyCategoryMenuResult (4);
    // The rows are read only after the posted work has run, unlike the filter list above.
    pumpMessages();
    EXPECT_EQ (panel->getActiveCategoryFilters(), juce::StringArray ("SIMPLE_L1"));
    ASSERT_EQ (panel->getRows (2).size(), 1u);
    EXPECT_EQ (panel->getSelectedSubcategory(), "SIMPLE_L1");
    EXPECT_EQ (panel->getRows (4).size(), 3u);
    EXPECT_EQ (panel->getRows (5).size(), 1u);

    // Choosing it again unticks it; a dismissed menu changes nothing.
    panel->applyCategoryMenuResult (4);
    // JUCE popup menus return 0 when they are closed without a choice.
    panel->applyCategoryMenuResult (0);
    pumpMessages();
    EXPECT_TRUE (panel->getActiveCategoryFilters().isEmpty());
    EXPECT_EQ (panel->getRows (2).size(), 17u);
}

TEST_F (PresetPanelTest, SourceButtonsAreExclusive)
{
    press (panel->getFactoryButton());
    EXPECT_EQ (panel->getSourceFilter(), PresetPanel::SourceFilter::Factory);
    EXPECT_TRUE (panel->getFactoryButton().getToggleState());
    EXPECT_FALSE (panel->getAllButton().getToggleState());
    EXPECT_FALSE (panel->getUserButton().getToggleState());

    // A plain toggle would switch off on the second press. The chosen source has to stay on, or no
    // button would show which filter applies.
    press (panel->getFactoryButton());
    EXPECT_TRUE (panel->getFactoryButton().getToggleState());

    press (panel->getUserButton());
    EXPECT_EQ (panel->getSourceFilter(), PresetPanel::SourceFilter::User);
    EXPECT_FALSE (panel->getFactoryButton().getToggleState());
}

TEST_F (PresetPanelTest, CloseAndOpenDecideWhetherALoadClosesTheBrowser)
{
    press (panel->getCloseButton());
    EXPECT_EQ (closeRequests, 1);
    EXPECT_FALSE (panel->isShown());

    // A close request while closed still asks the owner.
    press (panel->getCloseButton());
    EXPECT_EQ (closeRequests, 2);

    // The close above hid the panel, so it is shown again before its other buttons are tried.
    panel->show();
    press (panel->getKeepOpenButton());
    EXPECT_TRUE (panel->isKeepOpenAfterLoad());
    // Row 0 is the Reset row, so LOAD asks for confirmation instead of reading a file. Nothing has
    // been restored yet, hence the close count stays at 2.
    panel->setSelectedPresetRow (0);
    press (panel->getLoadButton());
    ASSERT_NE (panel->getConfirmDialog(), nullptr);
    EXPECT_EQ (panel->getConfirmDialog()->getTitle(), "Restore Factory Defaults");
    EXPECT_EQ (closeRequests, 2);
}

TEST_F (PresetPanelTest, AMissingFileIsReportedByLoadAndIgnoredByDoubleClick)
{
    const auto folder = userFolder ("FULL_STATE");
    juce::XmlElement root ("Parameters");
    root.setAttribute ("name", "Gone Soon");
    root.setAttribute ("preset_uuid", juce::Uuid().toDashedString());
    root.writeTo (folder.getChildFile ("Gone_Soon.xml"));
    // The list is refreshed while the file exists and the file is deleted afterwards. This order
    // leaves a row in the table whose file is gone.
    panel->refreshPresetList();
    pumpMessages();

    const auto row = rowOf ("Gone Soon");
    // Row 0 belongs to the Reset row, so a preset that was found has an index above 0.
    ASSERT_GT (row, 0);
    folder.getChildFile ("Gone_Soon.xml").deleteFile();

    doubleClickRow (3, row);
    EXPECT_EQ (panel->getNoticeDialog(), nullptr);
    EXPECT_EQ (closeRequests, 0);

    panel->setSelectedPresetRow (row);
    press (panel->getLoadButton());
    ASSERT_NE (panel->getNoticeDialog(), nullptr);
    EXPECT_EQ (panel->getNoticeDialog()->getMessage(), "Preset file not found: Gone Soon");
    EXPECT_EQ (closeRequests, 0);
}

TEST_F (PresetPanelTest, DisplayNamesOfGroups)
{
    // The lower-case id shows that the lookup ignores case.
    EXPECT_EQ (panel->getDisplayNameForParameterGroup ("simple_l2"), "Simple Pass 2");
    // The text holds bytes outside ASCII, so it goes through CharPointer_UTF8; a juce::String
    // built from a plain char pointer expects ASCII.
    EXPECT_EQ (panel->getDisplayNameForParameterGroup ("GRAPHS_SPLIT"), juce::String (juce::CharPointer_UTF8 ("Graphs \xc2\xb7 Split Panel")));
}

TEST_F (PresetPanelTest, WorkPostedBeforeTheBrowserGoesDoesNothing)
{
    // Three jobs are queued and the panel is destroyed before any can run. The pump then runs what
    // is left, and a job that still used the panel without checking would touch freed memory. The
    // thread is joined first so that it cannot call into a panel being destroyed.
    panel->refreshPresetList();
    panel->filterPresets ("x");
    std::thread other ([this] { panel->localeChanged(); });
    other.join();
    panel.reset();
    pumpMessages();
    SUCCEED();
}

TEST_F (PresetPanelTest, ALanguageChangeFromAnotherThreadArrivesOnTheMessageThread)
{
    // setValueNotifyingHost takes a normalised value, so language index 4 is converted first.
    tree().getParameter ("current_language")->setValueNotifyingHost (tree().getParameter ("current_language")->convertTo0to1 (4.0f));
    std::thread other ([this] { panel->localeChanged(); });
    other.join();
    // Still the old text: the call from the other thread must only post the change, since JUCE
    // components belong to the message thread.
    EXPECT_EQ (panel->getLoadButton().getButtonText(), "LOAD");
    pumpMessages();
    EXPECT_NE (panel->getLoadButton().getButtonText(), "LOAD");
}

TEST_F (PresetPanelTest, TheGearOpensAndClosesTheSettingsCard)
{
    press (panel->getSettingsButton());
    ASSERT_NE (panel->getSettingsCard(), nullptr);
    EXPECT_EQ (panel->getSettingsCard()->getParentComponent(), &panel->getDialogLayer());
    press (panel->getSettingsButton());
    EXPECT_EQ (panel->getSettingsCard(), nullptr);

    press (panel->getSettingsButton());
    ASSERT_NE (panel->getSettingsCard(), nullptr);
    panel->getSettingsCard()->onCloseRequested();
    // The card must survive its own callback, as deleting it there would destroy the function
    // object while it runs. It goes away with the next messages.
    EXPECT_NE (panel->getSettingsCard(), nullptr);
    pumpMessages();
    EXPECT_EQ (panel->getSettingsCard(), nullptr);
}

TEST_F (PresetPanelTest, TheResetRowRestoresTheFactoryStateAfterConfirmation)
{
    const juce::String id = "standardAttackL1S1";
    const auto defaultValue = tree().getParameter (id)->convertFrom0to1 (tree().getParameter (id)->getDefaultValue());
    // 3.0 is in plain units and must differ from the default, or the restore could not be seen.
    setPlain (id, 3.0f);
    tree().state.setProperty ("currentPresetName", "Mine", nullptr);
    ASSERT_EQ (panel->getRows (3).front().kind, Kind::Reset);

    doubleClickRow (3, 0);
    ASSERT_NE (panel->getConfirmDialog(), nullptr);
    // Cancelling must leave both the value and the browser alone, which is why the close count is
    // still 0 before the second try and 1 after it.
    press (panel->getConfirmDialog()->getCancelButton());
    EXPECT_FLOAT_EQ (plain (id), 3.0f);
    EXPECT_EQ (closeRequests, 0);

    doubleClickRow (3, 0);
    press (panel->getConfirmDialog()->getConfirmButton());
    EXPECT_NEAR (plain (id), defaultValue, 1.0e-4f);
    EXPECT_EQ (property ("currentPresetName").toString(), "");
    EXPECT_EQ (closeRequests, 1);
}

namespace
{
// Placeholder entries stand for groups without presets, so the catalog's plain size would not tell
// whether any file has been read.
size_t realPresetsIn (const std::vector<PresetInfo>& catalog)
{
    return (size_t) std::count_if (catalog.begin(), catalog.end(), [] (const PresetInfo& info) { return ! info.isPlaceholder(); });
}
} // namespace

// A library larger than the message thread may read at once is read beside it: the browser is built (and
// the editor with it) without waiting, shows that it reads, and lists every preset once they are read.
TEST (PresetPanelLargeLibrary, IsReadOffTheMessageThreadWhileTheBrowserSaysSo)
{
    // There is no fixture here to set the language, and the check of the painted text below
    // compares English words.
    LocaleManager::getInstance().loadLocale ("en");
    const auto locations = PresetLocations::underSharedDirectory (brisolan::test::makeTemporaryFolder ("shared"));
    locations.ensureDirectoriesExist();
    constexpr size_t librarySize = 400;
    for (size_t i = 0; i < librarySize; ++i)
    {
        juce::XmlElement root ("PARAMETERS");
        root.setAttribute ("name", "Preset " + juce::String ((int) i));
        root.setAttribute ("preset_uuid", juce::Uuid().toDashedString());
        root.writeTo (locations.limiter.getDirectoryForGroup ("FULL_STATE", false).getChildFile ("p" + juce::String ((int) i) + ".xml"));
    }

    IXENLimiterAudioProcessor processor;
    // The backdrop is declared before the panel, so it outlives the panel it holds as a child.
    Backdrop parent;
    parent.setBounds (0, 0, 1000, 600);
    auto panel = std::make_unique<PresetPanel> (processor.getParameterTree(), processor, locations);
    EXPECT_EQ (realPresetsIn (panel->getPresetCatalog()), 0u) << "the constructor waited for the library";
    parent.addAndMakeVisible (*panel);
    panel->setBounds (parent.getLocalBounds());
    panel->show();

    const auto saysItReads = [&panel]
    {
        // Painted texts come in runs without their spaces.
        return brisolan::test::paintedTexts (*panel).joinIntoString ("").contains ("Readingthepresetlibrary");
    };
    // Guarded because the reader runs on its own and might already be done, in which case the
    // panel has no reason to say that it reads.
    if (realPresetsIn (panel->getPresetCatalog()) == 0)
    {
        EXPECT_TRUE (saysItReads());
    }
    saveScreenshot (parent, "preset_browser_reading_library");

    // Fatal on a timeout, since the row count and the reopening below mean nothing until all 400
    // presets are in the catalog.
    ASSERT_TRUE (pumpUntil ([&panel] { return realPresetsIn (panel->getPresetCatalog()) == librarySize; }));
    pumpMessages();
    EXPECT_FALSE (saysItReads());
    EXPECT_EQ (panel->getRows (3).size(), librarySize + 1) << "the Reset row and every preset";
    saveScreenshot (parent, "preset_browser_large_library_read");

    // Opened again, nothing is left to read: the list is there as the open returns.
    panel->hide();
    panel->setVisible (false);
    pumpMessages();
    panel->show();
    pumpMessages();
    EXPECT_EQ (realPresetsIn (panel->getPresetCatalog()), librarySize);
    EXPECT_FALSE (saysItReads());
}
