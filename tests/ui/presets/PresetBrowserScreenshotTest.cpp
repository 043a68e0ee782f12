/*
 * Drives the browser and the migration dialog into chosen states and saves a picture of each one.
 * The browser tests fill the temporary library with preset files, then open one dialog after
 * another, taking the picture while it is up and cancelling or confirming it before the next. The
 * migration test builds a registry for each state and passes it to a helper that shows the dialog,
 * checks it and saves the picture. The pictures are not compared with stored ones: only the
 * expectations around them can fail on content.
 */
#include "PresetBrowserTestSupport.h"

#include "presets/migration/MigrationRegistry.h"
#include "ui/locale/LocaleStrings.h"
#include "ui/presets/MigrationDialog.h"

// Paints the browser with a small library, each of its dialogs, and the migration dialog in its three
// typical states into build/<tree>/screenshots/, so the look can be reviewed.

namespace
{
using namespace browser_test;

class PresetBrowserScreenshot : public BrowserFixture
{
protected:
    // Writes the presets as files and not through the panel's save, so factory presets can be made
    // as well. The fixture has already opened the panel, so the list is read again at the end.
    void addLibrary()
    {
        auto write = [this] (const juce::String& group, bool factory, const juce::String& name)
        {
            // The flag picks the factory or the user folder of the group, and the folder has to
            // exist before the file is written.
            const auto folder = locations.limiter.getDirectoryForGroup (group, factory);
            folder.createDirectory();
            juce::XmlElement root ("Parameters");
            root.setAttribute ("name", name);
            root.setAttribute ("description", "");
            root.setAttribute ("category", group);
            root.setAttribute ("preset_uuid", juce::Uuid().toDashedString());
            root.setAttribute ("version", 1);
            // Only the file name gets underscores. The name attribute keeps its spaces, and rowOf
            // finds \"Warm Master\" by the listed name.
            root.writeTo (folder.getChildFile (name.replace (" ", "_") + ".xml"));
        };

        for (auto name : { "Broadcast Safe", "Club Master", "Gentle Glue", "Loud And Clear", "Streaming -14" })
            write ("FULL_STATE", true, name);

        for (auto name : { "Warm Master", "Vocal Forward" })
            write ("FULL_STATE", false, name);

        // The same name in two groups and a mix of factory and user presets give the library some
        // variety beyond full states.
        write ("SIMPLE_L1", true, "Fast Catch");
        write ("STANDARD_L1", false, "Transparent");
        write ("SIMPLE_L2", true, "Fast Catch");
        write ("ENHANCED_L2", false, "Dense");
        panel->refreshPresetList();
        pumpMessages();
    }

    void shoot (const juce::String& name)
    {
        // A preset that arrived blanks the tables' texts for a moment; the picture shows them back.
        ASSERT_TRUE (brisolan::test::pumpUntil ([this] { return ! panel->areTableTextsBlanked(); })) << "the tables stayed blank";
        pumpMessages();
        // The parent is saved, not the panel, so the backdrop is in the picture.
        saveScreenshot (parent, name);
    }
};

// Needs no processor or preset library, because the dialog is built from a registry alone.
class MigrationScreenshot : public ::testing::Test
{
protected:
    void SetUp() override { LocaleManager::getInstance().loadLocale ("en"); }

    // Shows the dialog over `registry`, checks what it shows and saves its picture.
    void shoot (Migration::Registry& registry, const juce::String& name, const std::function<void (MigrationDialog&)>& check)
    {
        // The backdrop is declared before the dialog, so the dialog is destroyed first and leaves
        // a parent that still exists.
        Backdrop parent;
        parent.setSize (640, 560);
        MigrationDialog dialog (registry, {}, {});
        parent.addAndMakeVisible (dialog);
        // The cards and labels are built from the registry's present state, so detection, and any
        // run, has to be over before this helper is called.
        dialog.rebuild();
        // An ASSERT that fails in the check leaves only the lambda, so the picture is still saved
        // and shows what went wrong.
        check (dialog);
        saveScreenshot (parent, name);
    }
};
} // namespace

TEST_F (PresetBrowserScreenshot, BrowserAndDialogs)
{
    addLibrary();
    // Seven full state presets were written, so more than five rows proves that the new files were
    // listed.
    ASSERT_GT (panel->getRows (3).size(), 5u);
    shoot ("preset_browser");

    // Saving under an empty name is refused with a notice, which makes it an easy way to bring the
    // notice dialog up.
    panel->performSavePreset ("", "FULL_STATE", "", true);
    pumpMessages();
    ASSERT_NE (panel->getNoticeDialog(), nullptr);
    shoot ("preset_dialog_notice");
    // The notice is closed before the next dialog opens, so that each picture shows one dialog
    // only.
    panel->getNoticeDialog()->getOkButton().triggerClick();
    pumpMessages();

    panel->showFactoryResetConfirmation();
    shoot ("preset_dialog_confirm");
    panel->getConfirmDialog()->getCancelButton().triggerClick();
    pumpMessages();

    panel->getSaveButton().triggerClick();
    pumpMessages();
    ASSERT_NE (panel->getSaveDialog(), nullptr);
    shoot ("preset_dialog_save_full_state");
    // Type 5 brings up the column choice, so this second picture shows the form with its extra
    // row.
    panel->getSaveDialog()->typeComboBox.setSelectedId (5, juce::sendNotificationSync);
    shoot ("preset_dialog_save");
    panel->getSaveDialog()->cancelButton.triggerClick();
    pumpMessages();

    // Resave and delete work on the selected preset, so a user preset is selected first. rowOf
    // gives -1 for a missing name, which the check below turns into a clear failure.
    const auto warm = rowOf ("Warm Master");
    ASSERT_GT (warm, 0);
    panel->cellClickedForTable (3, warm);
    panel->getResaveButton().triggerClick();
    pumpMessages();
    ASSERT_NE (panel->getResaveDialog(), nullptr);
    shoot ("preset_dialog_resave");
    panel->getResaveDialog()->getCancelButton().triggerClick();
    pumpMessages();

    // Cancelling the resave left the selection as it was, so delete asks about the same preset.
    // Its dialog stays open and goes away with the panel.
    panel->getDeleteButton().triggerClick();
    pumpMessages();
    ASSERT_NE (panel->getDeleteDialog(), nullptr);
    shoot ("preset_dialog_delete");
}

// The browser and the save form in other languages, one with long words: the fixed rows, the filter pills,
// the type names and the hints read in it.
TEST_F (PresetBrowserScreenshot, BrowserAndSaveFormInRussianAndGerman)
{
    addLibrary();

    // Each language code is paired with the number that the parameters store for it.
    for (const auto& [code, index] : { std::pair<const char*, int> { "ru", 1 }, { "de", 4 } })
    {
        LocaleStrings::setLanguageForAllParams (tree(), index);
        LocaleManager::getInstance().loadLocale (code);
        panel->localeChanged();
        pumpMessages();
        shoot (juce::String ("preset_browser_") + code);

        // The save form is opened anew for each language, after the switch, so its texts are made
        // in that language.
        panel->getSaveButton().triggerClick();
        pumpMessages();
        ASSERT_NE (panel->getSaveDialog(), nullptr) << code;
        EXPECT_EQ (panel->getSaveDialog()->typeComboBox.getSelectedId(), 2) << code << ": the browser shows the full state";
        shoot (juce::String ("preset_dialog_save_") + code);
        panel->getSaveDialog()->cancelButton.triggerClick();
        pumpMessages();
    }

    LocaleStrings::setLanguageForAllParams (tree(), 0);
    LocaleManager::getInstance().loadLocale ("en");
    pumpMessages();
}

TEST_F (MigrationScreenshot, NothingPendingBlockedAndCompleted)
{
    Migration::Registry empty;
    shoot (empty, "migration_dialog_none", [] (MigrationDialog& dialog)
    {
        EXPECT_TRUE (dialog.getCards().empty());
        EXPECT_TRUE (dialog.getNoneLabel().isVisible());
        EXPECT_FALSE (dialog.getCompletedLabel().isVisible());
    });

    // A migration with four items pending but an unmet precondition: it gets a card, and the card
    // offers the precondition's action in place of its own start button.
    Migration::Registry blocked;
    Migration::Definition soft;
    soft.id = "soft_column";
    soft.titleKey = "migration_soft_column_title";
    soft.descriptionKey = "migration_soft_column_description";
    soft.mode = 2;
    soft.detect = [] { return 4; };
    Migration::Precondition signIn;
    signIn.isMet = [] { return false; };
    signIn.needsKey = "migration_needs_sign_in";
    signIn.actionKey = "migration_action_sign_in";
    signIn.action = [] {};
    soft.preconditions.push_back (signIn);
    blocked.add (soft);
    // Detection has to run before the dialog is built, so that the pending count is known.
    blocked.refreshDetection();
    shoot (blocked, "migration_dialog_blocked", [] (MigrationDialog& dialog)
    {
        ASSERT_EQ (dialog.getCards().size(), 1u);
        const auto& card = *dialog.getCards().front();
        EXPECT_TRUE (card.blocked);
        EXPECT_FALSE (card.actionButton.isVisible()) << "a blocked migration cannot be started";
        EXPECT_TRUE (card.preconditionButton.isVisible()) << "it offers what unblocks it";
        EXPECT_FALSE (dialog.getNoneLabel().isVisible());
    });

    Migration::Registry completed;
    // Detection and run share this counter by reference. Detection first sees 3, the run sets it
    // to 0, and the migration then no longer counts as pending.
    auto remaining = 3;
    Migration::Definition done;
    done.id = "soft_column";
    done.titleKey = "migration_soft_column_title";
    done.descriptionKey = "migration_soft_column_description";
    done.mode = 2;
    done.scope = 0;
    done.detect = [&remaining] { return remaining; };
    done.run = [&remaining] (Migration::Progress&)
    {
        remaining = 0;
        Migration::Result result;
        result.migrated = 3;
        result.failed = 1;
        // Four log lines match the result: three moves and one failure.
        result.log = { "moved Warm Master", "moved Club Master", "moved Dense", "could not move Broken" };
        return result;
    };
    completed.add (done);
    completed.refreshDetection();
    // The run is made before the dialog exists, so the dialog has to show the result from what the
    // registry kept.
    completed.runDefinition (*completed.find ("soft_column"), {}, nullptr);
    shoot (completed, "migration_dialog_completed", [] (MigrationDialog& dialog)
    {
        EXPECT_TRUE (dialog.getCards().empty()) << "nothing is left to migrate";
        EXPECT_TRUE (dialog.getCompletedLabel().isVisible());
        ASSERT_EQ (dialog.getResultLabels().size(), 2u) << "the summary and what the move did";
        EXPECT_TRUE (dialog.getLogButton().isVisible());
    });
}
