// The audio settings and colour drawers of the editor as a plug-in shows them, and the whole editor at
// its default and its largest size.
#include "ui/colours/ColorPanel.h"
#include "ui/editor/EditorDrawerFixture.h"
#include "ui/editor/EditorSizeRules.h"
#include "ui/editor/EditorTestSupport.h"
#include "ui/editor/IXENLimiterAudioProcessorEditorV2.h"
#include "ui/bars/TopBarPanel.h"
#include "ui/navigation/LibraryPanel.h"
#include "ui/theme/ThemeManager.h"
#include "ui/visualisation/graphs/ColumnResizeDividerComponent.h"

#include "ui/constants/TemplateConstantsV2.h"

#include "support/Screenshots.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{
using Editor = IXENLimiterAudioProcessorEditorV2;

class EditorDrawersTest : public editor_test::EditorDrawerFixture {};
} // namespace

// The audio settings drawer belongs to the application; a plug-in has nothing to slide in, and asking for it
// closes nothing that is open.
TEST_F (EditorDrawersTest, ThePlugInHasNoAudioSettingsDrawer)
{
    editor->showColorPanelPopup();
    ASSERT_TRUE (brisolan::test::pumpUntil ([this] { return settled (Editor::Drawer::colourPanel); }));

    editor->openAudioSettingsDrawer();
    editor->toggleAudioSettingsDrawer();
    std::thread ([this] { editor->openAudioSettingsDrawer(); }).join();
    editor_test::pumpMessages();

    EXPECT_EQ (editor->getDrawerHost (Editor::Drawer::audioSettings), nullptr);
    EXPECT_EQ (editor->getAudioSettingsDrawerPanel(), nullptr);
    EXPECT_TRUE (editor->getDrawerHost (Editor::Drawer::colourPanel)->isShown());
    EXPECT_EQ (editor->getTopBar()->getAudioSettingsButton(), nullptr);
}

TEST_F (EditorDrawersTest, TheColourDrawerPicksItsFormByTheEditorsHeightAndClosesFromDone)
{
    editor->setSize (1100, 699);
    editor->showColorPanelPopup();
    auto* panel = editor->getColorPanel();
    ASSERT_NE (panel, nullptr);
    EXPECT_TRUE (panel->compactLayout);
    EXPECT_TRUE (panel->showCards);

    // Resizing while open keeps the form until the next showing.
    editor->setSize (1100, 700);
    EXPECT_TRUE (panel->compactLayout);
    panel->getDoneButton().triggerClick();
    editor_test::pumpMessages();
    EXPECT_FALSE (editor->getDrawerHost (Editor::Drawer::colourPanel)->isShown());

    editor->toggleColorPanelPopup();
    EXPECT_EQ (editor->getColorPanel(), panel);
    EXPECT_FALSE (panel->compactLayout);
}

TEST_F (EditorDrawersTest, TheWholeEditorAtItsDefaultAndLargestSize)
{
    brisolan::test::saveScreenshotOnDarkBackground (*editor, "editor_h27_default");

    editor->showColorPanelPopup();
    ASSERT_TRUE (brisolan::test::pumpUntil ([this] { return settled (Editor::Drawer::colourPanel); }));
    editor->getColorPanel()->getColourRow (2).swatchButton.triggerClick();
    editor_test::pumpMessages();
    brisolan::test::saveScreenshotOnDarkBackground (*editor, "editor_h27_default_colour_drawer");

    editor->hideColorPanelPopup();
    editor->setSize (EditorSizeRules::maximumWidth, EditorSizeRules::maximumHeight);
    ASSERT_TRUE (brisolan::test::pumpUntil ([this] { return settled (Editor::Drawer::colourPanel); }));
    EXPECT_FALSE (editor->getDrawerHost (Editor::Drawer::colourPanel)->isVisible());
    brisolan::test::saveScreenshotOnDarkBackground (*editor, "editor_h27_largest");

    editor->showColorPanelPopup();
    ASSERT_TRUE (brisolan::test::pumpUntil ([this] { return settled (Editor::Drawer::colourPanel); }));
    EXPECT_FALSE (editor->getColorPanel()->compactLayout);
    brisolan::test::saveScreenshotOnDarkBackground (*editor, "editor_h27_largest_colour_drawer");
}

TEST_F (EditorDrawersTest, TheColumnDividersMoveTheColumnEdgeAndStoreTheWidthWhenTheDragEnds)
{
    std::vector<ColumnResizeDividerComponent*> dividers;

    for (auto* child : editor->getChildren())
        if (auto* divider = dynamic_cast<ColumnResizeDividerComponent*> (child))
            dividers.push_back (divider);

    ASSERT_EQ (dividers.size(), 2u);
    auto& right = *dividers[0];
    const auto start = editor->getRightColumnWidth();
    const auto available = editor->getRightColumnAvailableWidth();
    auto expected = start - 50;

    if (available >= 322)
        expected = juce::jlimit (std::min (available - 321, 240), std::min (available - 321, 700), expected);
    else if (available > 0)
        expected = 0;

    right.onDragStart();
    right.onDrag (50);
    EXPECT_EQ (editor->getRightColumnWidth(), expected);
    EXPECT_NE ((int) processor->getParameterTree().state.getProperty ("ui_editor_right_column_width", -1), expected);
    right.onDragEnd();
    EXPECT_EQ ((int) processor->getParameterTree().state.getProperty ("ui_editor_right_column_width", -1), expected);
}
