/*
 * Drives the preset browser the way a user would, by pressing its buttons, filling in its dialogs
 * and clicking its tables, then checks what came of it in the preset files, the state tree's
 * properties and the live parameters. Saving leaves a notice or an overwrite question on screen,
 * and each test has to answer it before going on. Tests change the live values between saving and
 * loading, so that a value found afterwards shows which step put it there. The colour preset tests
 * also share the process-wide theme and its file, which their fixture resets around each test.
 */
#include "PresetBrowserTestSupport.h"

#include "presets/library/PresetListing.h"
#include "support/FileSizeLimit.h"
#include "support/LogRecorder.h"
#include "ui/theme/ThemeManager.h"

#include <cstring>

// The browser's whole preset road driven through its buttons, dialogs and the message loop: save with
// the dialog (and the overwrite question, cancelled and confirmed), the list, a double-click load, a
// resave and a delete, checking the files, the state properties and the parameters at every step.

namespace
{
using namespace browser_test;
using Kind = PresetPanel::TableRow::Kind;

class PresetBrowserFlow : public BrowserFixture
{
protected:
    // Opens the save dialog with SAVE, fills it in and presses its SAVE button.
    void saveThroughDialog (const juce::String& name, int typeId, const juce::String& description = {})
    {
        // A failed ASSERT returns from this helper only, not from the test that called it, so
        // callers still check the dialog or file they need next.
        press (panel->getSaveButton());
        auto* dialog = panel->getSaveDialog();
        ASSERT_NE (dialog, nullptr);
        ASSERT_EQ (dialog->getParentComponent(), &panel->getDialogLayer());
        dialog->nameEditor.setText (name, true);
        // The synchronous notification lets the combo box's listeners run before the button's
        // enabled state is checked below.
        dialog->typeComboBox.setSelectedId (typeId, juce::sendNotificationSync);
        dialog->descriptionEditor.setText (description, true);
        ASSERT_TRUE (dialog->saveButton.isEnabled());
        press (dialog->saveButton);
        // Runs whatever the press left in the message queue, so the caller can look for the notice
        // or the overwrite question straight away.
        pumpMessages();
    }

    void pressNoticeOk()
    {
        // A missing notice stops here instead of being dereferenced on the next line. After the
        // press the panel must no longer hold the notice.
        ASSERT_NE (panel->getNoticeDialog(), nullptr);
        press (panel->getNoticeDialog()->getOkButton());
        EXPECT_EQ (panel->getNoticeDialog(), nullptr);
    }

    juce::File fullStateFile (const juce::String& name) const
    {
        // The search goes by preset name and not by a path built here, so the tests assume nothing
        // about how the library names its files.
        return PresetFileIdentity::findPresetFileByXmlNameInDirectory (userFolder ("FULL_STATE"), name);
    }

    int versionOf (const juce::File& file) const
    {
        const auto root = juce::parseXML (file);
        // An unreadable file and a root without a version both give -1. Such a file cannot pass
        // the overwrite checks: with a first version of -1 they would expect 0 and get -1 again.
        return root == nullptr ? -1 : root->getIntAttribute ("version", -1);
    }

    juce::String storedValue (const juce::File& file, const juce::String& id) const
    {
        const auto root = juce::parseXML (file);

        if (root == nullptr)
            return {};

        // Accepts a child element of any tag name, and the first one with a matching id wins.
        for (auto* param : root->getChildIterator())
            if (param->getStringAttribute ("id") == id)
                return param->getStringAttribute ("value");

        // With no matching child, the value is looked for as an attribute on the root. If that is
        // missing too, the result is an empty string, which getFloatValue turns into 0, so a lost
        // parameter fails against an expected 2.5.
        return root->getStringAttribute (id);
    }
};
} // namespace

TEST_F (PresetBrowserFlow, SaveListLoadResaveAndDeleteAFullStatePreset)
{
    const juce::String id = "standardAttackL1S1";
    setPlain (id, 2.5f);

    // Save: a new name writes the file at once and says so.
    saveThroughDialog ("Warm Master", 2, "bright and wide");
    ASSERT_EQ (panel->getSaveDialog(), nullptr);
    // A juce::File holds a path and not the contents, so this one object is reused below to read
    // the file again after each write.
    const auto file = fullStateFile ("Warm Master");
    ASSERT_TRUE (file.existsAsFile());
    EXPECT_EQ (panel->getConfirmDialog(), nullptr);
    ASSERT_NE (panel->getNoticeDialog(), nullptr);
    EXPECT_EQ (panel->getNoticeDialog()->getTitle(), "Preset Saved");
    EXPECT_TRUE (panel->getNoticeDialog()->getMessage().contains ("'Warm Master' saved successfully"));
    EXPECT_FLOAT_EQ (storedValue (file, id).getFloatValue(), 2.5f);
    // Later versions are checked as steps from this one, so the test does not depend on the number
    // a new preset starts with.
    const auto firstVersion = versionOf (file);
    pressNoticeOk();

    // The same name again asks first; cancelling writes nothing.
    setPlain (id, 4.0f);
    saveThroughDialog ("Warm Master", 2);
    ASSERT_NE (panel->getConfirmDialog(), nullptr);
    EXPECT_EQ (panel->getConfirmDialog()->getTitle(), "Overwrite Preset");
    EXPECT_TRUE (panel->getConfirmDialog()->getMessage().contains ("'Warm Master'"));
    press (panel->getConfirmDialog()->getCancelButton());
    EXPECT_EQ (panel->getConfirmDialog(), nullptr);
    EXPECT_EQ (panel->getNoticeDialog(), nullptr);
    // The live parameter is already 4.0, so a write that slipped past the cancel would show in the
    // stored value as well as in the version.
    EXPECT_EQ (versionOf (file), firstVersion);
    EXPECT_FLOAT_EQ (storedValue (file, id).getFloatValue(), 2.5f);

    // Confirming overwrites the same file under a raised version.
    saveThroughDialog ("Warm Master", 2);
    ASSERT_NE (panel->getConfirmDialog(), nullptr);
    press (panel->getConfirmDialog()->getConfirmButton());
    EXPECT_EQ (fullStateFile ("Warm Master"), file);
    EXPECT_EQ (versionOf (file), firstVersion + 1);
    EXPECT_FLOAT_EQ (storedValue (file, id).getFloatValue(), 4.0f);
    pressNoticeOk();

    // List: the preset table of FULL_STATE starts with the Reset row, then the new preset.
    pumpMessages();
    EXPECT_EQ (panel->getSelectedCategory(), "LIMITER");
    EXPECT_EQ (panel->getSelectedSubcategory(), "FULL_STATE");
    // front() on an empty container is undefined, so an empty table has to stop the test here.
    ASSERT_FALSE (panel->getRows (3).empty());
    EXPECT_EQ (panel->getRows (3).front().kind, Kind::Reset);
    const auto row = rowOf ("Warm Master");
    // Row 0 is the Reset row and -1 means the name was not found, so only a result of 1 or more is
    // the saved preset.
    ASSERT_GT (row, 0);
    EXPECT_FALSE (panel->getRows (3)[(size_t) row].info.isFactory);

    // Double-click load: the parameter comes back and the preset becomes the current one.
    setPlain (id, 0.5f);
    // Marked dirty by hand, so that the false expected below can only come from the load clearing
    // it.
    tree().state.setProperty ("currentPresetDirty", true, nullptr);
    doubleClickRow (3, row);
    EXPECT_FLOAT_EQ (plain (id), 4.0f);
    EXPECT_EQ (property ("currentPresetName").toString(), "Warm Master");
    EXPECT_EQ (property ("currentPresetCategory").toString(), "FULL_STATE");
    EXPECT_FALSE ((bool) property ("currentPresetDirty"));
    EXPECT_EQ (property ("selectedPresetCategory").toString(), "FULL_STATE");
    EXPECT_EQ (panel->getSelectedPresetRow(), row);
    // A successful load also asks for the browser to be closed, which is why the panel is shown
    // again before the resave.
    EXPECT_EQ (closeRequests, 1);
    EXPECT_FALSE (panel->isShown());

    // Resave: asks, then writes the current settings over the same file.
    panel->show();
    pumpMessages();
    // Differs from the 4.0 just loaded, so the resave must take the live setting and not the value
    // the file already holds.
    setPlain (id, 3.25f);
    clickRow (3, rowOf ("Warm Master"));
    press (panel->getResaveButton());
    ASSERT_NE (panel->getResaveDialog(), nullptr);
    EXPECT_TRUE (panel->getResaveDialog()->getMessage().contains ("[FULL_STATE] + [Warm Master]?"));
    press (panel->getResaveDialog()->getConfirmButton());
    EXPECT_EQ (panel->getResaveDialog(), nullptr);
    // Three writes have reached the file by now: the save, the confirmed overwrite and this
    // resave. The cancelled overwrite does not count, so a first version of 1 would now be 3.
    EXPECT_EQ (versionOf (file), firstVersion + 2);
    EXPECT_FLOAT_EQ (storedValue (file, id).getFloatValue(), 3.25f);
    ASSERT_NE (panel->getNoticeDialog(), nullptr);
    EXPECT_EQ (panel->getNoticeDialog()->getTitle(), "Preset Resaved");
    EXPECT_EQ (panel->getNoticeDialog()->getMessage(), "'Warm Master' saved locally (v" + juce::String (firstVersion + 2) + ")");
    EXPECT_FALSE (panel->getNoticeDialog()->getMessage().contains ("Syncing"));
    pressNoticeOk();
    // Resaving only reads the parameters; the live value stays as it was set.
    EXPECT_FLOAT_EQ (plain (id), 3.25f);

    // Delete: cancel keeps the file, DELETE removes it and the row.
    pumpMessages();
    // The row is looked up afresh and not taken from the earlier index, so the test does not rely
    // on the list keeping its order after a resave.
    clickRow (3, rowOf ("Warm Master"));
    press (panel->getDeleteButton());
    ASSERT_NE (panel->getDeleteDialog(), nullptr);
    EXPECT_TRUE (panel->getDeleteDialog()->getMessage().contains ("\"Warm Master\""));
    press (panel->getDeleteDialog()->getCancelButton());
    EXPECT_EQ (panel->getDeleteDialog(), nullptr);
    EXPECT_TRUE (file.existsAsFile());

    clickRow (3, rowOf ("Warm Master"));
    press (panel->getDeleteButton());
    ASSERT_NE (panel->getDeleteDialog(), nullptr);
    press (panel->getDeleteDialog()->getDeleteButton());
    pumpMessages();
    EXPECT_FALSE (file.exists());
    EXPECT_EQ (rowOf ("Warm Master"), -1);
    EXPECT_EQ (panel->getSelectedPresetRow(), -1);
    // A delete raises no notice. What it does leave behind is the deletion log, so that file must
    // exist afterwards.
    EXPECT_TRUE (locations.deletionLog().existsAsFile());
    EXPECT_EQ (panel->getNoticeDialog(), nullptr);
}

TEST_F (PresetBrowserFlow, ALimiterStagePresetIsSavedWithItsTwinLoadedWithItsTypeAndDeletedWithIt)
{
    setPlain ("attackSimpleLimiter1Slot1", 1.25f);
    // Type 5 belongs to SIMPLE_L1. This one save must also write a preset of the same name under
    // SIMPLE_L2.
    saveThroughDialog ("Punch", 5);
    pressNoticeOk();

    const auto preset = PresetFileIdentity::findPresetFileByXmlNameInDirectory (userFolder ("SIMPLE_L1"), "Punch");
    const auto twin = PresetFileIdentity::findPresetFileByXmlNameInDirectory (userFolder ("SIMPLE_L2"), "Punch");
    ASSERT_TRUE (preset.existsAsFile());
    ASSERT_TRUE (twin.existsAsFile());

    // The stage-2 table lists the twin; a double-click loads it, switches stage 2 to SIMPLE and opens its page.
    pumpMessages();
    // Neither stage starts at 1, the value expected for SIMPLE. Loading the twin must take stage 2
    // from 0 to 1 and leave stage 1 at 3, which shows that only the preset's own stage is
    // switched.
    setPlain ("typeLimiter1Slot1", 3.0f);
    setPlain ("typeLimiter2Slot1", 0.0f);
    const auto& pass2 = panel->getRows (5);
    // The kind is checked along with the name because the table also holds rows that are not
    // presets, such as Reset.
    const auto twinRow = std::find_if (pass2.begin(), pass2.end(), [] (const auto& r) { return r.kind == Kind::Preset && r.info.name == "Punch"; });
    ASSERT_NE (twinRow, pass2.end());
    // The iterator is turned into an index before the click acts, so nothing here reads the row
    // list after the load may have changed it.
    doubleClickRow (5, (int) std::distance (pass2.begin(), twinRow));
    EXPECT_FLOAT_EQ (plain ("typeLimiter2Slot1"), 1.0f);
    EXPECT_FLOAT_EQ (plain ("typeLimiter1Slot1"), 3.0f);
    // getValue gives JUCE's normalised value from 0 to 1, so anything above one half means the
    // button is on.
    EXPECT_GT (tree().getParameter ("pass2NavButton")->getValue(), 0.5f);
    EXPECT_EQ (property ("currentPresetCategory").toString(), "SIMPLE_L2");

    // The delete question names the other stage's twin, and both files go.
    panel->show();
    pumpMessages();
    // These numbers are positions in the browser's tables. If the order ever changes, the
    // assertion below stops the test before it goes on to delete from another category.
    panel->cellClickedForTable (2, 3);
    ASSERT_EQ (panel->getSelectedSubcategory(), "SIMPLE_L1");
    clickRow (3, rowOf ("Punch"));
    press (panel->getDeleteButton());
    ASSERT_NE (panel->getDeleteDialog(), nullptr);
    EXPECT_TRUE (panel->getDeleteDialog()->getMessage().contains ("SIMPLE PASS 2"));
    // Has to come before the DELETE press, while the question is still on screen.
    saveScreenshot (parent, "preset_dialog_delete_twin");
    press (panel->getDeleteDialog()->getDeleteButton());
    // The delete was started from the stage 1 row alone, yet the stage 2 file must be gone as
    // well.
    EXPECT_FALSE (preset.exists());
    EXPECT_FALSE (twin.exists());
}

TEST_F (PresetBrowserFlow, ACorruptListedPresetLoadsNothingAndSaysSo)
{
    const juce::String id = "standardAttackL1S1";
    setPlain (id, 3.0f);
    saveThroughDialog ("Fragile", 2);
    pressNoticeOk();
    pumpMessages();

    const auto row = rowOf ("Fragile");
    ASSERT_GT (row, 0);
    // The path comes from the row itself, so the file damaged next is the very one the browser
    // will try to load.
    const auto file = juce::File (panel->getRows (3)[(size_t) row].info.filePath);
    // The text breaks off inside an attribute, so it is not well-formed XML. It is written after
    // the preset was listed, so the row is still there to click and the failure comes at load
    // time.
    ASSERT_TRUE (file.replaceWithText ("<Parameters name=\"Fragile\" version=\"3\"><PARAM id=\"standar"));

    // These values and names differ from what was saved and act as markers: if the failed load
    // applied any part of the preset, one of the checks in the loop would see it.
    setPlain (id, 0.75f);
    tree().state.setProperty ("currentPresetName", "Before", nullptr);
    tree().state.setProperty ("currentPresetCategory", "GLOBAL_COLUMN", nullptr);
    setPlain ("typeLimiter1Slot1", 2.0f);

    // Both ways of loading must fail alike. The second pass sets nothing up again, so it also
    // relies on the first having left the panel open and the markers in place.
    for (const auto byButton : { false, true })
    {
        SCOPED_TRACE (byButton ? "LOAD button" : "double-click");

        if (byButton)
        {
            clickRow (3, row);
            press (panel->getLoadButton());
        }
        else
        {
            doubleClickRow (3, row);
        }

        pumpMessages();
        ASSERT_NE (panel->getNoticeDialog(), nullptr);
        EXPECT_EQ (panel->getNoticeDialog()->getTitle(), "Preset Load Error");
        EXPECT_EQ (panel->getNoticeDialog()->getMessage(), "Failed to load preset: Fragile");
        pressNoticeOk();

        EXPECT_FLOAT_EQ (plain (id), 0.75f);
        EXPECT_FLOAT_EQ (plain ("typeLimiter1Slot1"), 2.0f);
        EXPECT_EQ (property ("currentPresetName").toString(), "Before");
        EXPECT_EQ (property ("currentPresetCategory").toString(), "GLOBAL_COLUMN");
        // The count runs over both passes, so it must still be 0 after the second failure.
        EXPECT_EQ (closeRequests, 0);
        EXPECT_TRUE (panel->isShown());
    }
}

TEST_F (PresetBrowserFlow, AGraphLayoutRowAppliesItsLayoutAndNoParameter)
{
    const auto layout = juce::String ("<GraphLayout version=\"1\" mode=\"full\" pinned=\"1\" macro=\"hero-column-bands\"/>");
    // A graph preset takes its layout from this state property, so it has to be set before the
    // save.
    tree().state.setProperty (PresetService::graphLayoutProperty (PresetService::GraphPanel::full), layout, nullptr);
    saveThroughDialog ("Wide View", 151);
    pressNoticeOk();

    // Changed after the save, so that the pinned layout found below can only have come from the
    // preset file.
    tree().state.setProperty (PresetService::graphLayoutProperty (PresetService::GraphPanel::full), "", nullptr);
    const juce::String id = "standardAttackL1S1";
    setPlain (id, 0.75f);

    panel->cellClickedForTable (1, 1);
    ASSERT_EQ (panel->getSelectedSubcategory(), "GRAPHS_FULL");
    const auto row = rowOf ("Wide View");
    ASSERT_GT (row, 0);
    doubleClickRow (3, row);

    // The layout is parsed and one attribute compared, so a different attribute order or spacing
    // in the stored text would not fail the test.
    const auto applied = juce::parseXML (property (PresetService::graphLayoutProperty (PresetService::GraphPanel::full)).toString());
    ASSERT_NE (applied, nullptr);
    EXPECT_EQ (applied->getStringAttribute ("pinned"), "1");
    EXPECT_FLOAT_EQ (plain (id), 0.75f);
    EXPECT_EQ (property ("currentPresetCategory").toString(), "GRAPHS_FULL");
}

// A name the library refuses is named in a notice over the save dialog, which keeps the typed name, type
// and description, so the user mends the name and saves.
TEST_F (PresetBrowserFlow, SaveRefusesBadNamesWithANoticeAndKeepsTheDialogAsTyped)
{
    // The first line of a message lists the refused characters once each, in the order typed. The
    // second case types * twice but names it once, and the third names the bar before the closing
    // bracket, though the fixed list on the second line has them the other way round.
    const std::pair<juce::String, juce::String> cases[] = {
        { "a/b", "Not allowed in a preset name: /\nNo name may hold any of / : * ? < > | \\ \"" },
        { "Warm: *best*?", "Not allowed in a preset name: : * ?\nNo name may hold any of / : * ? < > | \\ \"" },
        { "<Loud|er>", "Not allowed in a preset name: < | >\nNo name may hold any of / : * ? < > | \\ \"" },
        { "back\\slash \"quoted\"", "Not allowed in a preset name: \\ \"\nNo name may hold any of / : * ? < > | \\ \"" },
        { "   ", "The preset name cannot be spaces only" },
        { "", "Preset name cannot be empty" },
    };

    for (const auto& [name, message] : cases)
    {
        // The steps are written out here because the dialog's pointer is needed afterwards, to
        // show that the same form is still open.
        press (panel->getSaveButton());
        auto* dialog = panel->getSaveDialog();
        ASSERT_NE (dialog, nullptr);
        dialog->nameEditor.setText (name, true);
        dialog->typeComboBox.setSelectedId (2, juce::sendNotificationSync);
        dialog->descriptionEditor.setText ("bright and wide", true);
        press (dialog->saveButton);
        pumpMessages();

        ASSERT_NE (panel->getNoticeDialog(), nullptr) << name;
        EXPECT_EQ (panel->getNoticeDialog()->getTitle(), "Save Error");
        EXPECT_EQ (panel->getNoticeDialog()->getMessage(), message);
        // The same object must still be there, not a new form filled in from a copy.
        ASSERT_EQ (panel->getSaveDialog(), dialog) << name;
        EXPECT_EQ (dialog->getParentComponent(), &panel->getDialogLayer());
        EXPECT_EQ (dialog->nameEditor.getText(), name);
        EXPECT_EQ (dialog->typeComboBox.getSelectedId(), 2);
        EXPECT_EQ (dialog->descriptionEditor.getText(), "bright and wide");
        // Counts every file in the folder instead of looking for the refused name, so a file
        // written under an altered name would be caught too.
        EXPECT_EQ (userFolder ("FULL_STATE").getNumberOfChildFiles (juce::File::findFiles), 0) << name;

        pressNoticeOk();
        ASSERT_EQ (panel->getSaveDialog(), dialog);
        // Closes the form so that the next case opens a new one and no typed text carries over.
        press (dialog->cancelButton);
        pumpMessages();
    }

    // Mended, the same dialog saves.
    press (panel->getSaveButton());
    auto* dialog = panel->getSaveDialog();
    ASSERT_NE (dialog, nullptr);
    dialog->nameEditor.setText ("a/b", true);
    dialog->typeComboBox.setSelectedId (2, juce::sendNotificationSync);
    press (dialog->saveButton);
    pressNoticeOk();
    // The pointer is still good because a refused save keeps the form alive. Once the save below
    // succeeds the panel lets go of the form, so it must not be used after that.
    dialog->nameEditor.setText ("a-b", true);
    press (dialog->saveButton);
    pumpMessages();
    EXPECT_EQ (panel->getSaveDialog(), nullptr);
    EXPECT_TRUE (fullStateFile ("a-b").existsAsFile());
}

// The refusals read in every language, with the characters named as typed.
TEST_F (PresetBrowserFlow, NameRefusalsAreInTheLanguageShown)
{
    for (const auto* language : { "en", "ru", "jp", "pt", "de", "es", "fr" })
    {
        // The locale manager is shared by the whole process, so the language set here also holds
        // for later tests until English is loaded again at the end.
        LocaleManager::getInstance().loadLocale (language);
        // Holds the two messages in the order of the names below: index 0 for the colon and index
        // 1 for the spaces.
        juce::StringArray seen;

        for (const auto* name : { "a:b", "   " })
        {
            press (panel->getSaveButton());
            auto* dialog = panel->getSaveDialog();
            ASSERT_NE (dialog, nullptr);
            dialog->nameEditor.setText (name, true);
            dialog->typeComboBox.setSelectedId (2, juce::sendNotificationSync);
            press (dialog->saveButton);
            ASSERT_NE (panel->getNoticeDialog(), nullptr) << language;
            const auto message = panel->getNoticeDialog()->getMessage();
            // Text keys start with this prefix, as in the title key below, so finding it in the
            // message would mean the raw key was shown instead of its translation. A brace would
            // mean a placeholder was left unfilled.
            EXPECT_FALSE (message.contains ("presetpanel_")) << language;
            EXPECT_FALSE (message.contains ("{")) << language;
            EXPECT_EQ (panel->getNoticeDialog()->getTitle(), LocaleManager::getInstance().getString ("presetpanel_save_error_title"));
            seen.add (message);
            // The size is 1 only just after the first message is added, so each language gets one
            // screenshot.
            if (seen.size() == 1)
                saveScreenshot (parent, juce::String ("preset_save_name_refused_") + language);
            pressNoticeOk();
            ASSERT_EQ (panel->getSaveDialog(), dialog) << language;
            press (dialog->cancelButton);
            pumpMessages();
        }

        EXPECT_TRUE (seen[0].contains (":")) << language << ": " << seen[0];
        // The list of refused characters must read the same in each language; only the words
        // around it are translated.
        EXPECT_TRUE (seen[0].contains ("/ : * ? < > | \\ \"")) << language << ": " << seen[0];
        EXPECT_NE (seen[0], seen[1]);
        // Wrapping the pointer in a juce::String compares the text and not two addresses. The
        // other languages must not open with the English wording, which would point to an
        // untranslated message.
        if (juce::String (language) != "en")
        {
            EXPECT_FALSE (seen[1].startsWith ("The preset name")) << language;
        }
    }

    LocaleManager::getInstance().loadLocale ("en");
}

TEST_F (PresetBrowserFlow, FactoryPresetsAndColourPresetsAreNotResavedAndSayWhy)
{
    // Built by hand and passed straight to performResave, so the refusal is tested in that method
    // itself and does not depend on what the buttons allow.
    PresetInfo factory;
    factory.name = "Stock";
    factory.isFactory = true;
    factory.parameterGroup = "FULL_STATE";
    panel->performResave (factory);
    ASSERT_NE (panel->getNoticeDialog(), nullptr);
    EXPECT_EQ (panel->getNoticeDialog()->getTitle(), "Resave Not Allowed");

    const auto colourFile = locations.colorFolder (false).getChildFile ("Dusk.xml");
    ASSERT_TRUE (colourFile.getParentDirectory().createDirectory().wasOk());
    ASSERT_TRUE (colourFile.replaceWithText ("<ColorPreset name=\"Dusk\"/>"));
    const auto before = colourFile.loadFileAsString();

    PresetInfo colour;
    colour.name = "Dusk";
    // Not a factory preset, so the refusal has to come from its being a colour preset.
    colour.isFactory = false;
    colour.filePath = colourFile.getFullPathName();
    colour.category = "COLOR";
    colour.parameterGroup = "COLOR";
    panel->performResave (colour);
    ASSERT_NE (panel->getNoticeDialog(), nullptr);
    // The factory notice was never dismissed, so it is this text that shows a new notice has taken
    // its place.
    EXPECT_EQ (panel->getNoticeDialog()->getMessage(), "Colour presets cannot be resaved from the preset browser.");
    EXPECT_EQ (colourFile.loadFileAsString(), before);
}

namespace
{
// The theme is one per process: these tests put the default seeds back whatever happens.
class ColourPresetFlow : public PresetBrowserFlow
{
protected:
    void SetUp() override
    {
        // The theme file is removed so that no test sees one left by another. The unreadable seed
        // test relies on this when it expects no file at the end.
        PresetBrowserFlow::SetUp();
        themeFile.deleteFile();
    }

    void TearDown() override
    {
        // GoogleTest runs TearDown after a failed ASSERT as well, so the default seeds come back
        // even when a test stops halfway.
        Theme::ThemeManager::getInstance().setSeeds ({});
        PresetBrowserFlow::TearDown();
    }

    static Theme::ThemeSeeds seaSeeds()
    {
        // Three seeds are set and the others keep the defaults of ThemeSeeds.
        Theme::ThemeSeeds seeds;
        seeds.accentPrimary = juce::Colour (0xFF00A0FFu);
        seeds.panelTint = juce::Colour (0xFF204060u);
        seeds.pastelAmount = 0.4f;
        return seeds;
    }

    static void useTheme (const Theme::ThemeSeeds& seeds, juce::AudioProcessorValueTreeState& state)
    {
        // The order matters: saveToValueTree is given no seeds and writes those the manager holds,
        // so calling it first would put the previous theme into the state.
        Theme::ThemeManager::getInstance().setSeeds (seeds);
        Theme::ThemeManager::getInstance().saveToValueTree (state.state);
    }

    void openColourPresets()
    {
        panel->cellClickedForTable (1, 2);
        ASSERT_EQ (panel->getSelectedSubcategory(), "COLOR");
    }

    const juce::File themeFile = Theme::ThemeFile::getThemeFile();
};

TEST_F (ColourPresetFlow, AThemeSavedThroughTheDialogComesBackOnLoadAndKeepsTheUserSlots)
{
    useTheme (seaSeeds(), tree());
    saveThroughDialog ("Sea", 161);
    ASSERT_NE (panel->getNoticeDialog(), nullptr);
    EXPECT_EQ (panel->getNoticeDialog()->getMessage(), "Preset 'Sea' saved successfully");
    pressNoticeOk();

    // The theme file gets default current seeds and one filled user slot. Loading the preset must
    // replace the first and leave the second alone.
    Theme::ThemeFile::UserSlots slots;
    slots[1] = Theme::ThemeSeeds {};
    ASSERT_TRUE (Theme::ThemeFile::write (themeFile, {}, slots).result.wasOk());
    // Puts the manager and the state back to the defaults, so the sea colours checked below must
    // come from the preset.
    useTheme ({}, tree());

    openColourPresets();
    const auto row = rowOf ("Sea");
    // Row 0 is accepted here, unlike in the FULL_STATE table, where it is the Reset row.
    ASSERT_GE (row, 0);
    doubleClickRow (3, row);

    auto& manager = Theme::ThemeManager::getInstance();
    EXPECT_EQ (manager.getSeeds().accentPrimary, seaSeeds().accentPrimary);
    EXPECT_EQ (manager.getSeeds().panelTint, seaSeeds().panelTint);
    // Compared with a small tolerance, which leaves room for rounding as the number passes through
    // the preset file.
    EXPECT_NEAR (manager.getSeeds().pastelAmount, 0.4f, 1.0e-6f);
    EXPECT_EQ (Theme::ThemeManager::readSeeds (tree().state).accentPrimary, seaSeeds().accentPrimary);
    EXPECT_EQ (property ("currentPresetCategory").toString(), "COLOR");

    const auto current = Theme::ThemeFile::readCurrentSeeds (themeFile);
    ASSERT_TRUE (current.has_value());
    EXPECT_EQ (current->accentPrimary, seaSeeds().accentPrimary);
    EXPECT_TRUE (Theme::ThemeFile::readUserSlots (themeFile)[1].has_value());
}

TEST_F (ColourPresetFlow, AFileWithAnUnreadableSeedChangesNothingAndSaysSo)
{
    const auto file = locations.colorFolder (true).getChildFile ("Broken.xml");
    ASSERT_TRUE (file.getParentDirectory().createDirectory().wasOk());
    // The file is well-formed XML and its first seed is a readable colour; only the second is not.
    // One bad seed must be enough to refuse the whole preset.
    ASSERT_TRUE (file.replaceWithText ("<COLOR_PRESET name=\"Broken\"><ThemeSeeds theme_seed_accent_primary=\"#00A0FF\""
                                       " theme_seed_panel_tint=\"purple-ish\"/></COLOR_PRESET>"));
    useTheme (seaSeeds(), tree());
    // The file was put on disk without the browser's help, so the list has to be refreshed before
    // it has a row for it.
    panel->refreshPresetList();
    pumpMessages();

    openColourPresets();
    const auto row = rowOf ("Broken");
    ASSERT_GE (row, 0);
    doubleClickRow (3, row);
    pumpMessages();

    ASSERT_NE (panel->getNoticeDialog(), nullptr);
    EXPECT_EQ (panel->getNoticeDialog()->getTitle(), "Preset Load Error");
    EXPECT_EQ (Theme::ThemeManager::getInstance().getSeeds().panelTint, seaSeeds().panelTint);
    EXPECT_EQ (Theme::ThemeManager::readSeeds (tree().state).panelTint, seaSeeds().panelTint);
    // SetUp deleted the theme file, so its absence shows that the failed load wrote none.
    EXPECT_FALSE (themeFile.existsAsFile());
}

// With no room on the disk for the theme file, a colour preset's load fails as a whole and says why: the theme
// shown, the state and the file stay as they were.
TEST_F (ColourPresetFlow, AThemeTheFileCannotKeepIsNotAppliedAndTheLoadSaysWhy)
{
    useTheme (seaSeeds(), tree());
    saveThroughDialog ("Sea", 161);
    pressNoticeOk();
    useTheme ({}, tree());
    // Gives the theme file known contents with room to spare, so that there is something to
    // compare after the failed write.
    ASSERT_TRUE (Theme::ThemeFile::write (themeFile, {}, {}).result.wasOk());
    const auto before = themeFile.loadFileAsString();

    openColourPresets();
    const auto row = rowOf ("Sea");
    ASSERT_GE (row, 0);
    // Created before the load so that it catches what the load logs.
    const brisolan::test::LogRecorder log;
    {
        // With a limit of 0 bytes no file can grow at all. The block ends straight after the
        // click, so the limit is lifted before the checks and any later writing.
        const brisolan::test::ScopedFileSizeLimit noRoom (0);
        doubleClickRow (3, row);
    }
    pumpMessages();

    ASSERT_NE (panel->getNoticeDialog(), nullptr);
    EXPECT_EQ (panel->getNoticeDialog()->getTitle(), "Preset Load Error");
    EXPECT_EQ (panel->getNoticeDialog()->getMessage(), "Failed to load preset: Sea");
    // The notice names only the preset; the reason is expected in the log line that carries the
    // theme file's path. EFBIG is the error for a write beyond the file size limit, and strerror
    // supplies its text so that the wording is not fixed here.
    EXPECT_TRUE (log.lineWith (themeFile.getFullPathName()).contains (std::strerror (EFBIG))) << log.all().joinIntoString ("\n");
    EXPECT_NE (Theme::ThemeManager::getInstance().getSeeds().accentPrimary, seaSeeds().accentPrimary);
    EXPECT_NE (Theme::ThemeManager::readSeeds (tree().state).accentPrimary, seaSeeds().accentPrimary);
    EXPECT_EQ (themeFile.loadFileAsString(), before);
}
} // namespace

// Cancel in the overwrite question goes back to the save form with what was typed there, and saving from
// it then still works.
TEST_F (PresetBrowserFlow, CancellingAnOverwriteGoesBackToTheFormAsTyped)
{
    saveThroughDialog ("Warm Master", 2, "first take");
    pressNoticeOk();
    const auto file = fullStateFile ("Warm Master");
    const auto firstVersion = versionOf (file);

    saveThroughDialog ("Warm Master", 2, "second take");
    ASSERT_NE (panel->getConfirmDialog(), nullptr);
    press (panel->getConfirmDialog()->getCancelButton());
    pumpMessages();

    auto* form = panel->getSaveDialog();
    ASSERT_NE (form, nullptr);
    EXPECT_EQ (form->getParentComponent(), &panel->getDialogLayer());
    EXPECT_TRUE (form->isVisible());
    EXPECT_EQ (form->nameEditor.getText(), "Warm Master");
    // The file still holds the first description, so this text can only be what was typed into the
    // form.
    EXPECT_EQ (form->descriptionEditor.getText(), "second take");
    EXPECT_EQ (form->typeComboBox.getSelectedId(), 2);
    EXPECT_EQ (versionOf (file), firstVersion);

    // Saved from the same form, the overwrite is asked again and goes through.
    press (form->saveButton);
    pumpMessages();
    ASSERT_NE (panel->getConfirmDialog(), nullptr);
    press (panel->getConfirmDialog()->getConfirmButton());
    EXPECT_EQ (panel->getSaveDialog(), nullptr);
    // One step and not two: the cancelled attempt must not have used up a version number.
    EXPECT_EQ (versionOf (file), firstVersion + 1);
    const auto root = juce::parseXML (file);
    ASSERT_NE (root, nullptr);
    EXPECT_EQ (root->getStringAttribute ("description"), "second take");
    pressNoticeOk();
}

// On a disk with 4 KB of room (the file size limit, set around the one save) a preset is not called saved:
// the notice says the write failed and why, the form stays as typed, and an overwrite leaves the old file whole.
TEST_F (PresetBrowserFlow, ASaveOrOverwriteOnAFullDiskSaysItFailedAndKeepsTheFormAsTyped)
{
    // Shared by the failed first save and the failed overwrite. It cancels the form at the end, so
    // the next save starts from a newly opened one.
    const auto checkFailedAndKept = [this] (const juce::String& description)
    {
        ASSERT_NE (panel->getNoticeDialog(), nullptr);
        EXPECT_EQ (panel->getNoticeDialog()->getTitle(), "Save Error");
        // A fixed sentence and a blank line come first, then the system's own reason, which the
        // next check looks for.
        EXPECT_TRUE (panel->getNoticeDialog()->getMessage().startsWith ("Failed to write preset file.\n\n"));
        EXPECT_TRUE (panel->getNoticeDialog()->getMessage().contains (std::strerror (EFBIG))) << panel->getNoticeDialog()->getMessage();
        auto* form = panel->getSaveDialog();
        ASSERT_NE (form, nullptr);
        EXPECT_EQ (form->getParentComponent(), &panel->getDialogLayer());
        EXPECT_TRUE (form->isVisible());
        EXPECT_EQ (form->nameEditor.getText(), "Warm Master");
        EXPECT_EQ (form->typeComboBox.getSelectedId(), 2);
        EXPECT_EQ (form->descriptionEditor.getText(), description);
        pressNoticeOk();
        EXPECT_EQ (panel->getSaveDialog(), form);
        press (form->cancelButton);
    };

    {
        // The limit lasts for this block only, so reading the notice and saving again afterwards
        // run without it.
        const brisolan::test::ScopedFileSizeLimit fourKilobytes (4096);
        saveThroughDialog ("Warm Master", 2, "first take");
    }
    checkFailedAndKept ("first take");
    EXPECT_FALSE (fullStateFile ("Warm Master").exists());
    // Looks for files of any name, so a partly written or temporary file left behind would fail
    // the test too.
    EXPECT_TRUE (userFolder ("FULL_STATE").findChildFiles (juce::File::findFiles, false, "*", juce::File::FollowSymlinks::no).isEmpty());

    saveThroughDialog ("Warm Master", 2, "first take");
    pressNoticeOk();
    const auto file = fullStateFile ("Warm Master");
    juce::MemoryBlock before;
    ASSERT_TRUE (file.loadFileAsData (before));
    // The overwrite only fails if the preset does not fit under the limit. A preset of 3000 bytes
    // would be written in full, and the rest of the test would then prove nothing.
    ASSERT_GT (before.getSize(), 4096u);

    saveThroughDialog ("Warm Master", 2, "second take");
    ASSERT_NE (panel->getConfirmDialog(), nullptr);
    {
        // The question is already open, so only the write that follows the confirmation runs under
        // the limit.
        const brisolan::test::ScopedFileSizeLimit fourKilobytes (4096);
        press (panel->getConfirmDialog()->getConfirmButton());
    }
    checkFailedAndKept ("second take");
    juce::MemoryBlock after;
    ASSERT_TRUE (file.loadFileAsData (after));
    // Compares the raw bytes, so even a change that leaves the parsed values alone would be
    // noticed.
    EXPECT_TRUE (after == before);
    // The old preset must be the only file in the folder, with nothing from the failed overwrite
    // beside it.
    EXPECT_EQ (userFolder ("FULL_STATE").findChildFiles (juce::File::findFiles, false, "*", juce::File::FollowSymlinks::no).size(), 1);
}
