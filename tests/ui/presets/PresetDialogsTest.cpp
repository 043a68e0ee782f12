/*
 * Checks how the dialogs behave in an overlay layer: when the layer takes clicks, how often a
 * callback runs, and what text and values are handed over. Each dialog is owned by the test and is
 * only a child of the layer, so closing it detaches it while the object lives on until the test
 * drops it. Button presses and callbacks pass through the message loop, so each step pumps
 * messages before counting.
 */
#include "PresetBrowserTestSupport.h"

#include "ui/presets/CustomConfirmDialog.h"
#include "ui/dialogs/CustomNoticeDialog.h"
#include "ui/presets/CustomPresetDeleteDialog.h"
#include "ui/presets/CustomPresetResaveDialog.h"
#include "ui/presets/CustomPresetSaveDialog.h"
#include "ui/dialogs/DialogOverlayLayer.h"
#include "ui/dialogs/CardDoor.h"

namespace
{
using namespace browser_test;

// The layer stands alone, with no browser or processor, and is never put on the desktop. It has a
// size so that the cards have room to be centred.
class PresetDialogsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        LocaleManager::getInstance().loadLocale ("en");
        layer.setSize (1000, 600);
    }

    DialogOverlayLayer layer;
};
} // namespace

TEST_F (PresetDialogsTest, TheLayerTakesClicksOnlyWhileItHoldsADialog)
{
    // The point lies in the corner, far outside the centred card, so the answer is about the layer
    // itself and not about the dialog in it.
    const auto takesClicks = [this] { return layer.hitTest (5, 5); };

    EXPECT_FALSE (takesClicks());
    auto ran = 0;
    auto notice = CustomNoticeDialog::show (&layer, "T", "M", [&ran] { ++ran; });
    EXPECT_TRUE (takesClicks());

    press (notice->getOkButton());
    EXPECT_FALSE (takesClicks());
    EXPECT_EQ (ran, 1);
    // Pressing OK takes the dialog out of the layer, but notice still owns it, so its parent can
    // be read here.
    EXPECT_EQ (notice->getParentComponent(), nullptr);

    // A dialog destroyed while the layer is off screen frees the layer too.
    notice = CustomNoticeDialog::show (&layer, "T", "M", {});
    // No button is pressed here: the destructor alone has to release the layer, or it would go on
    // taking clicks with nothing to show.
    notice.reset();
    EXPECT_FALSE (takesClicks());
}

TEST_F (PresetDialogsTest, EachDialogRunsExactlyOneCallbackAfterItsPressAndNoneOnceDestroyed)
{
    auto first = 0, second = 0;
    auto notice = CustomNoticeDialog::show (&layer, "T", "M", [&first] { ++first; });
    // The second notice is shown before the assignment destroys the first one. Afterwards one
    // child is left, and the callback of the replaced notice must not run.
    notice = CustomNoticeDialog::show (&layer, "T", "M", [&second] { ++second; });
    EXPECT_EQ (layer.getNumChildComponents(), 1);

    // The owner drops the dialog right after OK: the callback still runs once.
    notice->getOkButton().triggerClick();
    pumpMessages (1);
    notice.reset();
    pumpMessages();
    EXPECT_EQ (first, 0);
    EXPECT_EQ (second, 1);

    std::vector<bool> answers;
    auto confirm = CustomConfirmDialog::show (&layer, "T", "M", [&answers] (bool ok) { answers.push_back (ok); }, "Y", "N");
    press (confirm->getConfirmButton());
    confirm = CustomConfirmDialog::show (&layer, "T", "M", [&answers] (bool ok) { answers.push_back (ok); }, "Y", "N");
    press (confirm->getCancelButton());
    // The third dialog is destroyed without a press and must give no answer, so only the true and
    // the false of the first two are in the list.
    confirm = CustomConfirmDialog::show (&layer, "T", "M", [&answers] (bool ok) { answers.push_back (ok); }, "Y", "N");
    confirm.reset();
    pumpMessages();
    EXPECT_EQ (answers, (std::vector<bool> { true, false }));

    auto confirmed = 0, cancelled = 0;
    auto resave = std::make_unique<CustomPresetResaveDialog> ("Q");
    resave->onConfirmCallback = [&confirmed] { ++confirmed; };
    resave->onCancelCallback = [&cancelled] { ++cancelled; };
    CardDoor::show (layer, *resave, 520, 240);
    press (resave->getConfirmButton());
    // The dialog was already closed by the confirm press but is still alive, so this late press
    // must not run the cancel callback as well.
    press (resave->getCancelButton());
    EXPECT_EQ (confirmed, 1);
    EXPECT_EQ (cancelled, 0);

    auto deleted = 0;
    auto deleteDialog = std::make_unique<CustomPresetDeleteDialog> ("Name");
    deleteDialog->onConfirmCallback = [&deleted] { ++deleted; };
    CardDoor::show (layer, *deleteDialog, 450, 250);
    deleteDialog.reset();
    pumpMessages();
    EXPECT_EQ (deleted, 0);
    // The layer is empty in the end: the resave dialog left when it was pressed, the delete dialog
    // when it was destroyed.
    EXPECT_EQ (layer.getNumChildComponents(), 0);
}

TEST_F (PresetDialogsTest, TheDeleteMessageNamesThePresetLiterallyAndItsTwin)
{
    // The name looks like a placeholder of the message template. It has to appear as typed and not
    // be taken for a slot to fill.
    CustomPresetDeleteDialog plain ("A {0} B");
    EXPECT_TRUE (plain.getMessage().contains ("\"A {0} B\""));

    // The second argument names the place of a twin preset, and the message has to mention it
    // beside the preset's own name.
    CustomPresetDeleteDialog withTwin ("Punch", "SIMPLE PASS 2");
    EXPECT_TRUE (withTwin.getMessage().contains ("\"Punch\""));
    EXPECT_TRUE (withTwin.getMessage().contains ("SIMPLE PASS 2"));
}

TEST_F (PresetDialogsTest, TheSaveDialogDeliversTrimmedNamesAndGroupIds)
{
    struct Case
    {
        int typeId;
        const char* group;
        bool showsColumn;
    };

    // The ids are those of the combo box entries, not their positions. Only 4 and 5 offer the
    // column choice, and the group is delivered without any column suffix, as in 5 giving SIMPLE.
    const Case cases[] = {
        { 1, "FULL_STATE", false },      { 150, "GRAPHS_FULL", false },   { 5, "SIMPLE", true },        { 8, "GLOBAL_COLUMN", false },
        { 11, "SAFETY_COLUMN", false },  { 12, "METER_CONTAINER", false }, { 28, "SOFT_MVP2", false },  { 13, "DRIVE_REDUCTION", false },
        { 27, "ADAPT_IN", false },       { 152, "GRAPHS_SPLIT", false },  { 4, "IXEN_PASS1", true },
    };

    for (const auto& c : cases)
    {
        CustomPresetSaveDialog dialog ("Save Preset");
        layer.addAndMakeVisible (dialog);
        // An empty name cannot be saved, so the button starts disabled.
        EXPECT_FALSE (dialog.saveButton.isEnabled());

        juce::String name, group, description;
        // Starting from false lets the last checks prove that the callback passed true.
        bool limiter1 = false;
        dialog.onSaveCallback = [&] (const juce::String& n, const juce::String& g, const juce::String& d, bool l)
        {
            name = n;
            group = g;
            description = d;
            limiter1 = l;
        };

        dialog.nameEditor.setText ("  Loud  ", false);
        dialog.descriptionEditor.setText ("notes  ", false);
        dialog.typeComboBox.setSelectedId (c.typeId, juce::sendNotificationSync);
        pumpMessages();
        EXPECT_EQ (dialog.limiterColumnToggle.isVisible(), c.showsColumn) << c.group;
        // The save is called directly, not through the button, and its callback is expected only
        // after the pump.
        dialog.onSave();
        pumpMessages();

        EXPECT_EQ (group, c.group);
        // The name loses its outer spaces, while the description is handed over exactly as typed,
        // trailing spaces included.
        EXPECT_EQ (name, "Loud");
        EXPECT_EQ (description, "notes  ");
        // The flag is true for each type here, also for those that hide the toggle, because the
        // toggle is left untouched.
        EXPECT_TRUE (limiter1);
        EXPECT_EQ (dialog.getParentComponent(), nullptr);
    }
}
