// The audio settings and colour drawers of the editor as a plug-in shows them, and the whole editor at
// its default and its largest size.
#include "ui/colours/ColorPanel.h"
#include "ui/editor/EditorDrawerFixture.h"
#include "ui/editor/EditorSizeRules.h"
#include "ui/editor/EditorTestSupport.h"
#include "ui/editor/IXENLimiterAudioProcessorEditorV2.h"
#include "ui/bars/TopBarPanel.h"
#include "ui/navigation/LibraryPanel.h"
#include "ui/navigation/OptimizationDataPanel.h"
#include "ui/navigation/SettingsGeneralPanel.h"
#include "ui/theme/ThemeManager.h"
#include "ui/visualisation/graphs/ColumnResizeDividerComponent.h"

#include "ui/constants/TemplateConstantsV2.h"

#include "support/Screenshots.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

namespace
{
using Editor = IXENLimiterAudioProcessorEditorV2;

class EditorDrawersTest : public editor_test::EditorDrawerFixture {};

// A panel drawer of the plug-in: its drawer, the editor's open, hide and toggle of it, and its panel's own
// close request (false while there is no panel).
struct PanelDrawerCase
{
    // Becomes the suffix of the generated test's name, so each row needs a different one, made of
    // letters, digits and underscores as GoogleTest requires.
    const char* name;
    Editor::Drawer drawer;
    void (Editor::*open)();
    void (Editor::*hide)();
    void (Editor::*toggle)();
    // Gives null until the first opening has built the panel. The table's lambdas spell out
    // juce::Component* as their return type because the getters return different panel classes,
    // and a lambda converts to this pointer only if its return type matches exactly.
    juce::Component* (*panel) (Editor&);
    bool (*requestClose) (Editor&);
};

// A template because the panels share the onCloseRequested member by name only here. A missing
// panel or an unset callback gives false, which the test turns into a failed assertion instead of
// a crash.
template <typename Panel>
bool requestCloseOf (Panel* panel)
{
    if (panel == nullptr || panel->onCloseRequested == nullptr)
        return false;

    panel->onCloseRequested();
    return true;
}

const PanelDrawerCase panelDrawers[] = {
    { "diagnostics", Editor::Drawer::diagnostics, &Editor::openOptimizationDataDrawer, &Editor::hideOptimizationDataDrawer,
      &Editor::toggleOptimizationDataDrawer, [] (Editor& e) -> juce::Component* { return e.getOptimizationDataPanel(); },
      [] (Editor& e) { return requestCloseOf (e.getOptimizationDataPanel()); } },
    { "general_settings", Editor::Drawer::generalSettings, &Editor::openSettingsGeneralDrawer, &Editor::hideSettingsGeneralDrawer,
      &Editor::toggleSettingsGeneralDrawer, [] (Editor& e) -> juce::Component* { return e.getSettingsGeneralPanel(); },
      [] (Editor& e) { return requestCloseOf (e.getSettingsGeneralPanel()); } },
    { "colour", Editor::Drawer::colourPanel, &Editor::showColorPanelPopup, &Editor::hideColorPanelPopup,
      &Editor::toggleColorPanelPopup, [] (Editor& e) -> juce::Component* { return e.getColorPanel(); },
      [] (Editor& e) { return requestCloseOf (e.getColorPanel()); } },
};

class EditorPanelDrawers : public editor_test::EditorDrawerFixture,
                           public ::testing::WithParamInterface<PanelDrawerCase>
{
protected:
    // A drawer without a host counts as not shown. Unlike settled, this does not ask whether the
    // slide has ended.
    bool shown (Editor::Drawer drawer) const
    {
        auto* host = editor->getDrawerHost (drawer);
        return host != nullptr && host->isShown();
    }
};
} // namespace

// Each panel drawer opens from any thread with the panel it builds once, is the only drawer shown, and closes
// by its hide, its toggle, its panel's close button and another drawer's opening.
TEST_P (EditorPanelDrawers, OpenOnceAndCloseByEveryWay)
{
    const auto& c = GetParam();
    // The second drawer has to differ from the one under test: the colour row uses diagnostics,
    // and the other two rows use colour. The opener on the next line is derived from this choice,
    // so the two must be changed together.
    const auto other = c.drawer == Editor::Drawer::colourPanel ? Editor::Drawer::diagnostics : Editor::Drawer::colourPanel;
    const auto openOther = other == Editor::Drawer::colourPanel ? &Editor::showColorPanelPopup : &Editor::openOptimizationDataDrawer;

    EXPECT_EQ (c.panel (*editor), nullptr) << "built on the first opening";
    // Joining before the pump keeps the worker from touching the editor while this thread uses it,
    // and leaves any request it posted for pumpMessages to carry out.
    std::thread ([&] { ((*editor).*c.open)(); }).join();
    editor_test::pumpMessages();
    ASSERT_TRUE (shown (c.drawer));
    // Kept to compare addresses later: a drawer that rebuilt its panel on reopening, or dropped it
    // on hiding, would fail the comparisons below.
    auto* const panel = c.panel (*editor);
    ASSERT_NE (panel, nullptr);
    EXPECT_TRUE (editor->getDrawerHost (c.drawer)->isParentOf (panel)) << "held by its drawer";

    ((*editor).*openOther)();
    editor_test::pumpMessages();
    EXPECT_TRUE (shown (other));
    EXPECT_FALSE (shown (c.drawer)) << "one drawer at a time";

    ((*editor).*c.toggle)();
    // This toggle found its drawer already closed by the other one, so it opens it and closes the
    // other. The next toggle finds it shown and closes it, which covers both directions.
    editor_test::pumpMessages();
    EXPECT_TRUE (shown (c.drawer));
    EXPECT_FALSE (shown (other));
    EXPECT_EQ (c.panel (*editor), panel) << "the panel is built once";

    ((*editor).*c.toggle)();
    editor_test::pumpMessages();
    EXPECT_FALSE (shown (c.drawer)) << "toggled closed";

    ((*editor).*c.open)();
    editor_test::pumpMessages();
    ASSERT_TRUE (shown (c.drawer));
    ASSERT_TRUE (c.requestClose (*editor));
    editor_test::pumpMessages();
    EXPECT_FALSE (shown (c.drawer)) << "closed from its panel";

    ((*editor).*c.open)();
    editor_test::pumpMessages();
    ASSERT_TRUE (shown (c.drawer));
    std::thread ([&] { ((*editor).*c.hide)(); }).join();
    editor_test::pumpMessages();
    EXPECT_FALSE (shown (c.drawer)) << "hidden from another thread";
    EXPECT_EQ (c.panel (*editor), panel);
}

// The row's name ends the test's name, as in
// Rows/EditorPanelDrawers.OpenOnceAndCloseByEveryWay/general_settings.
INSTANTIATE_TEST_SUITE_P (Rows, EditorPanelDrawers, ::testing::ValuesIn (panelDrawers),
                          [] (const auto& testInfo) { return std::string (testInfo.param.name); });

// The audio settings drawer belongs to the application; a plug-in has nothing to slide in, and asking for it
// closes nothing that is open.
TEST_F (EditorDrawersTest, ThePlugInHasNoAudioSettingsDrawer)
{
    editor->showColorPanelPopup();
    // Stopping here if the drawer never settles also protects the unchecked use of its host
    // further down.
    ASSERT_TRUE (brisolan::test::pumpUntil ([this] { return settled (Editor::Drawer::colourPanel); }));

    // Asks directly, by toggle and from another thread; the pump afterwards lets a posted request
    // take effect before anything is checked.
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
    // The heights 699 and 700 lie on either side of the switch: a showing at 699 is compact, one
    // at 700 is not, so moving the threshold by a single pixel in either direction fails the test.
    editor->setSize (1100, 699);
    editor->showColorPanelPopup();
    auto* panel = editor->getColorPanel();
    ASSERT_NE (panel, nullptr);
    EXPECT_TRUE (panel->compactLayout);
    EXPECT_TRUE (panel->showCards);

    // Resizing while open keeps the form until the next showing.
    editor->setSize (1100, 700);
    EXPECT_TRUE (panel->compactLayout);
    // triggerClick delivers the click through the message queue, so the drawer can close only once
    // messages are pumped.
    panel->getDoneButton().triggerClick();
    editor_test::pumpMessages();
    EXPECT_FALSE (editor->getDrawerHost (Editor::Drawer::colourPanel)->isShown());

    // The drawer is closed, so the toggle shows it again. The same panel now picks its form from
    // the height of 700 and leaves the compact one.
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
    // Here settled means the slide out has ended. Visibility is checked only after that, since a
    // drawer may still be on screen while it slides away.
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

    // The count guards the index below, which takes the first divider among the editor's children
    // as the right column's; a change in the order of the children would pick the other one.
    ASSERT_EQ (dividers.size(), 2u);
    auto& right = *dividers[0];
    const auto start = editor->getRightColumnWidth();
    const auto available = editor->getRightColumnAvailableWidth();
    // The right column's edge is on its left, so dragging 50 pixels to the right makes it 50
    // narrower.
    auto expected = start - 50;

    // The column leaves 321 pixels of the available width free and otherwise stays within 240 to
    // 700. With 1000 available the range is 240 to 679, so a start of 400 gives 350; with 500 both
    // limits become 179, and so does the result. Taking the minimum for the lower limit too keeps
    // it from exceeding the upper one, which jlimit requires. From 1 to 321 available the column
    // gets no width.
    if (available >= 322)
        expected = juce::jlimit (std::min (available - 321, 240), std::min (available - 321, 700), expected);
    else if (available > 0)
        expected = 0;

    // The callbacks are called directly, in the order a mouse drag would make them: the start
    // comes first, and the distance passed to onDrag is counted from there.
    right.onDragStart();
    right.onDrag (50);
    EXPECT_EQ (editor->getRightColumnWidth(), expected);
    // The width changes on screen during the drag but is not yet in the state. The default of -1
    // stands for a property never written and cannot equal a real width.
    EXPECT_NE ((int) processor->getParameterTree().state.getProperty ("ui_editor_right_column_width", -1), expected);
    right.onDragEnd();
    EXPECT_EQ ((int) processor->getParameterTree().state.getProperty ("ui_editor_right_column_width", -1), expected);
}
