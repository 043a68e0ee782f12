/*
 * Tests the limiter slot panel on a parameter tree, inside a plain parent component. Changes go in
 * from either side, as a click on the panel or a value set in the tree, and the other side is
 * checked, usually after messages have been pumped. The strip cases compare exact pixel bounds at
 * three widths, and the parent's counter shows how often a width change causes a layout.
 */
#include "ControlsTestSupport.h"
#include "support/MessagePump.h"
#include "ui/controls/LimiterSlotPanel.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{
using namespace controls_test;

// Stands in for the editor: counts the layouts the slot panel asks for.
struct CountingParent : public juce::Component
{
    void resized() override { ++layouts; }
    // The parent's own setSize() in SetUp counts too, so tests compare with an earlier reading,
    // not with 0.
    int layouts = 0;
};

class LimiterSlotPanelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        loadEnglishTexts();
        parent.setSize (1500, 1000);
        panel = std::make_unique<LimiterSlotPanel> (tree.state);
        parent.addAndMakeVisible (*panel);
        pumpMessages();
    }

    void TearDown() override
    {
        // The panel goes before the tree it was built on, and messages it left behind run while
        // the tree and the parent still exist.
        panel.reset();
        pumpMessages();
    }

    LimiterTree tree;
    CountingParent parent;
    std::unique_ptr<LimiterSlotPanel> panel;
};

struct StripCase
{
    const char* name;
    int width;
    int firstToggleX;
    int toggleWidth;
};

// The base fixture is a plain Test, so the parameter comes in through WithParamInterface.
class LimiterSlotPanelStrip : public LimiterSlotPanelTest, public ::testing::WithParamInterface<StripCase> {};

TEST_P (LimiterSlotPanelStrip, LaysTheColumnTogglesOutBesideTheTitle)
{
    const auto& c = GetParam();
    panel->setBounds (0, 0, c.width, 700);

    // Toggles are 2 px apart. At width 330 they start at 121, 171, 221 and 271, and the last ends
    // at 319, inside the panel.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ (panel->getColumnToggle (i).getBounds(), juce::Rectangle<int> (c.firstToggleX + i * (c.toggleWidth + 2), 5, c.toggleWidth, 30));

    EXPECT_EQ (panel->getPowerButton().getBounds(), juce::Rectangle<int> (10, 8, 24, 24));
    EXPECT_EQ (panel->getTitleLabel().getBounds(), juce::Rectangle<int> (42, 0, 70, 40));
    // The title strip takes 40 px of the 700 px height, leaving 660.
    EXPECT_EQ (panel->getControlPanel().getBounds(), juce::Rectangle<int> (0, 40, c.width, 660));
}

INSTANTIATE_TEST_SUITE_P (Widths, LimiterSlotPanelStrip, ::testing::Values (
    StripCase { "narrowest", 230, 119, 24 },
    StripCase { "default", 330, 121, 48 },
    StripCase { "widest", 730, 247, 85 }),
    [] (const auto& testInfo) { return std::string (testInfo.param.name); });

TEST_F (LimiterSlotPanelTest, PowerToggleAndBypassFollowEachOther)
{
    // The button is the inverse of the parameter: on means bypass is 0, so one click must set it
    // to 1.
    EXPECT_TRUE (panel->getPowerButton().getToggleState());

    panel->getPowerButton().triggerClick();
    pumpMessages();
    EXPECT_FLOAT_EQ (tree.get ("limiter_bypass"), 1.0f);

    // Sets the value off the message thread, as host automation can. The button may follow only
    // once messages run, hence the polling after the join.
    std::thread automation ([this] { tree.set ("limiter_bypass", 0.0f); });
    automation.join();
    EXPECT_TRUE (brisolan::test::pumpUntil ([this] { return panel->getPowerButton().getToggleState(); }));
}

TEST_F (LimiterSlotPanelTest, AWidthChangeLaysTheParentOutOncePerChange)
{
    const auto before = parent.layouts;
    tree.set ("controlPanelWidthIncrement", 4.0f);
    pumpMessages();
    EXPECT_EQ (parent.layouts, before + 1);
    EXPECT_EQ (LimiterSlotPanel::preferredWidth (tree.state), 630);

    // Setting the same value again must not cost another layout.
    tree.set ("controlPanelWidthIncrement", 4.0f);
    pumpMessages();
    EXPECT_EQ (parent.layouts, before + 1);
}

TEST_F (LimiterSlotPanelTest, ColumnTogglesSwitchTheControlPanelSlots)
{
    panel->setBounds (0, 0, 730, 800);
    auto& controls = panel->getControlPanel();
    // Makes sure the second limiter starts hidden, otherwise the check after the click would prove
    // nothing.
    ASSERT_FALSE (controls.getLimiter2TypeDropdown()->isVisible());

    panel->getColumnToggle (1).triggerClick();
    brisolan::test::pumpMessages();
    EXPECT_FLOAT_EQ (tree.get ("pass2NavButton"), 1.0f);
    EXPECT_TRUE (controls.getLimiter2TypeDropdown()->isVisible());
    EXPECT_TRUE (controls.getColumn (ControlPanel::ColumnId::pass2Simple)->isVisible());

    panel->getColumnToggle (0).triggerClick();
    brisolan::test::pumpMessages();
    EXPECT_FALSE (controls.getColumn (ControlPanel::ColumnId::global)->isVisible());
}

TEST_F (LimiterSlotPanelTest, ALanguageChangeRenamesTheTogglesForGood)
{
    tree.set ("current_language", 1.0f);
    panel->localeChanged();
    const auto renamed = panel->getColumnToggle (0).getButtonText();
    // Proves the text really changed; without it, the comparison after the click would pass on an
    // untranslated label.
    EXPECT_NE (renamed, "GLOBAL");

    // A click refreshes the toggle, and that must not bring the old text back.
    panel->getColumnToggle (0).triggerClick();
    pumpMessages();
    EXPECT_EQ (panel->getColumnToggle (0).getButtonText(), renamed);
    EXPECT_FALSE (panel->getColumnToggle (0).getTooltip().isEmpty());
}
} // namespace
