// The audio settings and colour drawers of the editor as a plug-in shows them, and the whole editor at
// its default and its largest size.
#include "ui/editor/EditorDrawerFixture.h"
#include "ui/editor/EditorSizeRules.h"
#include "ui/editor/EditorTestSupport.h"
#include "ui/editor/IXENLimiterAudioProcessorEditorV2.h"
#include "ui/bars/TopBarPanel.h"
#include "ui/navigation/ColorPanel.h"
#include "ui/navigation/LibraryPanel.h"
#include "ui/theme/ThemeManager.h"
#include "ui/visualisation/graphs/ColumnResizeDividerComponent.h"

#include "standalone/AudioSettingsDrawerPanel.h"
#include "ui/constants/TemplateConstantsV2.h"

#include "support/Screenshots.h"

#include <gtest/gtest.h>

namespace
{
using Editor = IXENLimiterAudioProcessorEditorV2;

class EditorDrawersTest : public editor_test::EditorDrawerFixture {};
} // namespace

TEST_F (EditorDrawersTest, ThePlugInShowsTheCompactPanelWithoutSystemVolumeOrDeviceSelector)
{
    editor->openAudioSettingsDrawer();
    ASSERT_TRUE (brisolan::test::pumpUntil ([this] { return settled (Editor::Drawer::audioSettings); }));

    auto* drawer = editor->getAudioSettingsDrawerPanel();
    ASSERT_NE (drawer, nullptr);
    EXPECT_EQ (drawer->getOutputVolumeSection(), nullptr);
    auto& compact = drawer->getCompactPanel();
    EXPECT_TRUE (compact.isVisible() && drawer->isVisible());
    EXPECT_TRUE (compact.isEmbedded());
    EXPECT_EQ (compact.getBounds(), drawer->getLocalBounds());
    EXPECT_EQ (compact.getDeviceSelector(), nullptr);
    EXPECT_FALSE (compact.getMuteInputToggle().isVisible());
    EXPECT_EQ (compact.getTitleLabel().getText(), "Audio Settings");
    EXPECT_EQ (compact.getViewport().getY(), 62);
    ASSERT_NE (compact.getBackground(), nullptr);
    EXPECT_FALSE (compact.getBackground()->isVisible());

    // Standing alone, the panel has its own still background and card; embedded, the drawer supplies them.
    CompactAudioSettingsPanel lone (processor->getParameterTree());
    lone.setSize (400, 600);
    EXPECT_TRUE (lone.getBackground()->isVisible());
    EXPECT_EQ (lone.getBackground()->getBounds(), lone.getLocalBounds());
    EXPECT_FLOAT_EQ (lone.getBorderThickness(), 1.4f);
    lone.setEmbedded (true);
    EXPECT_FALSE (lone.getBackground()->isVisible());
    EXPECT_FLOAT_EQ (lone.getBorderThickness(), 0.0f);

    brisolan::test::saveScreenshotOnDarkBackground (*editor, "audio_settings_compact_plugin");

    // Opening it twice builds it once; another drawer closes it.
    editor->openAudioSettingsDrawer();
    EXPECT_EQ (editor->getAudioSettingsDrawerPanel(), drawer);
    editor->showColorPanelPopup();
    EXPECT_FALSE (editor->getDrawerHost (Editor::Drawer::audioSettings)->isShown());
    EXPECT_TRUE (editor->getDrawerHost (Editor::Drawer::colourPanel)->isShown());

    // And the colour drawer closes when the audio drawer opens again; the close button hides it.
    editor->toggleAudioSettingsDrawer();
    EXPECT_FALSE (editor->getDrawerHost (Editor::Drawer::colourPanel)->isShown());
    compact.getCloseButton().triggerClick();
    editor_test::pumpMessages();
    EXPECT_FALSE (editor->getDrawerHost (Editor::Drawer::audioSettings)->isShown());
}

// However the audio drawer is closed, the top bar's button turns off at once, not when the slide ends.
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

    editor->setSize (EditorSizeRules::maximumWidth, EditorSizeRules::maximumHeight);
    editor_test::pumpMessages();
    editor->openAudioSettingsDrawer();
    ASSERT_TRUE (brisolan::test::pumpUntil ([this] { return settled (Editor::Drawer::audioSettings); }));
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
