/*
 * Drives the library drawer, its preset browser and the migration dialog through the whole editor,
 * to see that they open, close and report to each other. The fixture builds the editor at 1100 x
 * 780 with no window and pumps once, so work posted by the constructor is done before a test
 * begins. Opening and closing slide over time: tests wait for the drawer to be fully open, and
 * after a close they tell the state it is heading for from what is still visible. Button clicks
 * are posted too, so messages are pumped before their effect is checked.
 */
#include "ui/bars/TopBarPanel.h"
#include "ui/editor/EditorTestSupport.h"
#include "ui/editor/IXENLimiterAudioProcessorEditorV2.h"
#include "ui/navigation/LibraryPanel.h"
#include "ui/presets/MigrationDialog.h"
#include "ui/presets/PresetPanel.h"
#include "support/TestFolders.h"

#include <gtest/gtest.h>

namespace
{
using Editor = IXENLimiterAudioProcessorEditorV2;

class LibraryDrawerWiringTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        editor = std::make_unique<Editor> (*processor, processor->getParameterTree());
        editor->setBounds (0, 0, 1100, 780);
        editor_test::pumpMessages();
    }

    // Showing alone is not enough: it says where the drawer is heading, while the visible fraction
    // reaches 1 only when the slide has ended.
    bool fullyOpen() const { return editor->getLibraryPanel()->isShowing() && editor->getLibraryPanel()->getVisibleFraction() >= 1.0f; }

    std::unique_ptr<IXENLimiterAudioProcessor> processor = editor_test::makeProcessor();
    std::unique_ptr<Editor> editor;
};
} // namespace

TEST_F (LibraryDrawerWiringTest, ThePresetsPageToggleOpensTheBrowserAndItsCloseShutsTheDrawer)
{
    auto* drawer = editor->getLibraryPanel();
    auto* browser = editor->getPresetPanel();
    ASSERT_NE (drawer, nullptr);
    ASSERT_NE (browser, nullptr);
    EXPECT_EQ (browser->getParentComponent(), drawer);
    EXPECT_EQ (drawer->getCurrentPage()->identifier, "presets");
    EXPECT_FALSE (drawer->isVisible());

    editor->togglePresetsPage();
    ASSERT_TRUE (brisolan::test::pumpUntil ([this] { return fullyOpen(); }));
    EXPECT_TRUE (browser->isShown());
    // The drawer starts 40 px down and fills the rest, 780 - 40 = 740; the browser starts 44 px
    // down inside it, which leaves 740 - 44 = 696.
    EXPECT_EQ (drawer->getBounds(), juce::Rectangle<int> (0, 40, 1100, 740));
    EXPECT_EQ (browser->getBounds(), juce::Rectangle<int> (0, 44, 1100, 696));

    const auto image = editor->createComponentSnapshot (editor->getLocalBounds(), true, 1.0f);
    const auto file = juce::File (brisolan::test::buildDirectory()).getChildFile ("screenshots/library_drawer_presets.png");
    ASSERT_TRUE (file.getParentDirectory().createDirectory().wasOk());
    // A juce::FileOutputStream on an existing file appends to it, so an image from an earlier run
    // has to go first.
    file.deleteFile();
    juce::FileOutputStream out (file);
    ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (image, out));

    browser->getCloseButton().triggerClick();
    editor_test::pumpMessages();
    EXPECT_FALSE (drawer->isShowing());
    EXPECT_FALSE (browser->isShown());
    // The drawer stays visible while it slides out, so this has to be waited for, unlike the two
    // states above.
    ASSERT_TRUE (brisolan::test::pumpUntil ([drawer] { return ! drawer->isVisible(); }));

    // Toggling twice: open, then closed again without a close request from the browser.
    editor->togglePresetsPage();
    ASSERT_TRUE (brisolan::test::pumpUntil ([this] { return fullyOpen(); }));
    editor->togglePresetsPage();
    EXPECT_FALSE (drawer->isShowing());
    EXPECT_FALSE (browser->isShown());
}

TEST_F (LibraryDrawerWiringTest, OpeningARightHandDrawerClosesTheLibrary)
{
    editor->togglePresetsPage();
    ASSERT_TRUE (brisolan::test::pumpUntil ([this] { return fullyOpen(); }));
    // The empty component is enough, as only the opening of another drawer matters here.
    editor->openDrawer (Editor::Drawer::generalSettings, [] { return std::make_unique<juce::Component>(); });
    EXPECT_FALSE (editor->getLibraryPanel()->isShowing());
    EXPECT_FALSE (editor->getPresetPanel()->isShown());
}

TEST_F (LibraryDrawerWiringTest, TheMigrationDialogOpensOverTheEditorAndClosesItself)
{
    editor->openMigrationDialog();
    auto* dialog = editor->getMigrationDialog();
    ASSERT_NE (dialog, nullptr);
    EXPECT_EQ (dialog->getParentComponent(), editor.get());
    EXPECT_EQ (dialog->getWidth(), 520);

    dialog->getCloseButton().triggerClick();
    editor_test::pumpMessages();
    // The editor has let go of the dialog by now, so the pointer taken above must not be used any
    // more.
    EXPECT_EQ (editor->getMigrationDialog(), nullptr);
}

TEST_F (LibraryDrawerWiringTest, TheHeaderNamesAPresetSavedInTheBrowserAndForgetsItOnceDeleted)
{
    auto& pill = editor->getTopBar()->getPresetPill();
    editor->togglePresetsPage();
    ASSERT_TRUE (brisolan::test::pumpUntil ([this] { return fullyOpen(); }));
    auto& browser = *editor->getPresetPanel();
    // Pumps after the click, so that the next statement already finds the dialog or the change it
    // caused.
    const auto press = [] (juce::Button& button) { button.triggerClick(); editor_test::pumpMessages(); };

    press (browser.getSaveButton());
    auto* dialog = browser.getSaveDialog();
    ASSERT_NE (dialog, nullptr);
    dialog->nameEditor.setText ("Night Drive", true);
    dialog->typeComboBox.setSelectedId (2, juce::sendNotificationSync);   // full state
    press (dialog->saveButton);
    ASSERT_NE (browser.getNoticeDialog(), nullptr);
    press (browser.getNoticeDialog()->getOkButton());
    EXPECT_TRUE (pill.getButtonText().endsWith (": Night Drive")) << pill.getButtonText();

    // Select its row and delete it through the confirmation.
    const auto& rows = browser.getRows (3);
    // Stays at -1 when no row matches, which the assertion below catches before the index is used.
    int row = -1;
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i].kind == PresetPanel::TableRow::Kind::Preset && rows[i].info.name == "Night Drive")
            row = (int) i;
    ASSERT_GE (row, 0);
    auto* list = browser.getTable (3).getTableListBox();
    list->selectRow (row);
    // There is no real mouse, so the table's model is told of the click directly, with an event
    // made up for a single click.
    list->getModel()->cellClicked (row, 1, juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), {}, {}, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                                                             list, list, juce::Time::getCurrentTime(), {}, juce::Time::getCurrentTime(), 1, false));
    press (browser.getDeleteButton());
    ASSERT_NE (browser.getDeleteDialog(), nullptr);
    press (browser.getDeleteDialog()->getDeleteButton());
    editor_test::pumpMessages();
    EXPECT_FALSE (pill.getButtonText().contains ("Night Drive")) << pill.getButtonText();
    // The text before the colon remains and no name follows it.
    EXPECT_TRUE (pill.getButtonText().endsWith (":")) << pill.getButtonText();
}
