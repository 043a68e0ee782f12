/*
 * Drives three pill-shaped buttons with hand-made mouse events and ticks, without a window or a
 * running timer. The plain button is checked for its text, colours, underline and pulse. The other
 * two carry extra hot areas inside the pill: a press there acts at once through its own callback,
 * while a press on the rest is a normal button click that completes on release. A ClickCounter
 * listens for those clicks, so the tests can tell the two paths apart.
 */
#include "ui/constants/TemplateConstantsV2.h"
#include "ui/widgets/HorizontalButton.h"
#include "ui/widgets/HorizontalButtonWDualToggle.h"
#include "ui/widgets/HorizontalButtonWToggle.h"
#include "ui/widgets/WidgetIcons.h"
#include "WidgetTestSupport.h"

#include <gtest/gtest.h>

namespace
{
// Counts finished clicks, which presses on a nested area must not produce.
struct ClickCounter : juce::Button::Listener
{
    void buttonClicked (juce::Button*) override { ++clicks; }
    int clicks = 0;
};
} // namespace

TEST (HorizontalButton, LabelFollowsTheStateOnlyThroughItsOwnSetters)
{
    HorizontalButton button ("Mode");
    button.setStateTexts ("INSTANT", "WINDOW");
    EXPECT_EQ (button.getButtonText(), "INSTANT");

    button.setToggleState (true, juce::dontSendNotification);
    EXPECT_EQ (button.getButtonText(), "WINDOW");

    // setToggleState is not virtual in juce::Button, so a call through the base reference bypasses
    // the button's own setter. The state changes but the text stays behind until updateButtonText
    // is called.
    static_cast<juce::Button&> (button).setToggleState (false, juce::dontSendNotification);
    EXPECT_EQ (button.getButtonText(), "WINDOW");
    button.updateButtonText();
    EXPECT_EQ (button.getButtonText(), "INSTANT");
}

TEST (HorizontalButton, UnderlineShortensThePillUnlessTooShort)
{
    HorizontalButton button ("Tab");
    button.setUnderlineIndicator (true);
    button.setSize (100, 30);
    // The underline takes 6 pixels off the pill's 30, and the 2 pixel bar fills the very bottom,
    // from 28 to 30. It is inset by 15 percent of the width at each side: 15 + 70 + 15 = 100.
    EXPECT_EQ (button.getPillArea(), juce::Rectangle<float> (0.0f, 0.0f, 100.0f, 24.0f));
    const auto bar = button.getUnderlineBarArea();
    EXPECT_NEAR (bar.getX(), 15.0f, 1.0e-4f);
    EXPECT_NEAR (bar.getWidth(), 70.0f, 1.0e-4f);
    EXPECT_EQ (bar.getY(), 28.0f);
    EXPECT_EQ (bar.getHeight(), 2.0f);

    // At 7 high only 1 pixel would remain for the pill, so it keeps the full height. At 20 wide 15
    // percent would be 3, yet the bar starts at 6.
    button.setSize (20, 7);
    EXPECT_EQ (button.getPillArea(), juce::Rectangle<float> (0.0f, 0.0f, 20.0f, 7.0f));
    EXPECT_EQ (button.getUnderlineBarArea().getX(), 6.0f);
}

TEST (HorizontalButton, PulseSweepsFiftyTicksThenRestsAHundredAndTwenty)
{
    HorizontalButton button ("Migrate");
    button.setPulsing (true);

    for (int i = 0; i < 50; ++i)
        Tick::stepTicksOf (button);

    // Fifty ticks bring the sweep near its end without wrapping; the fifty-first resets the phase
    // to 0 and starts the rest.
    EXPECT_GT (button.getPulsePhase(), 0.97f);
    Tick::stepTicksOf (button);
    EXPECT_FLOAT_EQ (button.getPulsePhase(), 0.0f);
    EXPECT_EQ (button.getPulsePause(), 120);

    // Switching the pulse off and on does not cut the rest short: the pause is still 120, and the
    // next tick is spent on resting, so the phase stays at 0.
    button.setPulsing (false);
    button.setPulsing (true);
    EXPECT_EQ (button.getPulsePause(), 120);
    Tick::stepTicksOf (button);
    EXPECT_FLOAT_EQ (button.getPulsePhase(), 0.0f);
}

TEST (HorizontalButton, StyleFlagsPickTheLabelColour)
{
    namespace TC = TemplateConstantsV2;
    HorizontalButton button ("Close");

    EXPECT_EQ (button.getLabelColour(), TC::Button::TEXT_NORMAL);
    button.setSelected (true);
    button.setSubtleStyle (true);
    EXPECT_EQ (button.getLabelColour(), TC::Button::TEXT_PINK);

    // The earlier flags stay set, so this shows the accent style outranking the subtle one. It
    // also turns the choice round: subtle gives pink when selected, accent gives pink when not
    // selected.
    button.setAccentTextStyle (true);
    EXPECT_EQ (button.getLabelColour(), TC::Button::TEXT_NORMAL);
    button.setSelected (false);
    EXPECT_EQ (button.getLabelColour(), TC::Button::TEXT_PINK);
}

TEST (HorizontalButton, EmptyIconTextRemovesTheIcon)
{
    HorizontalButton button ("Save");
    button.setMainIconFromSvg (WidgetIcons::makeSvg (WidgetIcons::copyPath));
    EXPECT_TRUE (button.hasIcon());
    button.setMainIconFromSvg ({});
    EXPECT_FALSE (button.hasIcon());
}

class HorizontalButtonWToggleTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        button.setSize (120, 28);
        button.setVisible (true);
        button.setNestedToggleEnabled (true, HorizontalButtonWToggle::Power);
        button.onNestedToggle = [this] (bool on) { reported.add (on); };
        button.addListener (&counter);
        widgets_test::render (button);
    }

    // The button keeps a plain pointer to its listener, and counter is destroyed before button
    // because it is declared after it.
    void TearDown() override { button.removeListener (&counter); }

    HorizontalButtonWToggle button { "Loudness" };
    ClickCounter counter;
    juce::Array<bool> reported;
};

TEST_F (HorizontalButtonWToggleTest, DiscSitsInsideTheRightEnd)
{
    // On a 120 by 28 pill the disc is 28 - 4 = 24 across and ends at 116, 4 short of the right
    // edge.
    EXPECT_EQ (button.getNestedSquare(), juce::Rectangle<float> (92.0f, 2.0f, 24.0f, 24.0f));
}

TEST_F (HorizontalButtonWToggleTest, PressOnTheDiscFlipsItAloneAndReports)
{
    // x = 100 lies within the disc's 92 to 116. The press and release together must report once,
    // not twice.
    const auto e = widgets_test::mouseAt (button, { 100.0f, 14.0f });
    button.mouseDown (e);
    button.mouseUp (e);

    EXPECT_TRUE (button.getNestedToggleState());
    EXPECT_EQ (reported, juce::Array<bool> { true });
    EXPECT_FALSE (button.getToggleState());
    EXPECT_EQ (counter.clicks, 0);
    EXPECT_NE (button.getState(), juce::Button::buttonDown);
}

TEST_F (HorizontalButtonWToggleTest, PressOnThePillIsAnOrdinaryToggle)
{
    const auto e = widgets_test::mouseAt (button, { 10.0f, 14.0f });
    button.mouseDown (e);
    button.mouseUp (e);

    // The fixture does not switch on toggling by click, so the widget brings that setting itself.
    EXPECT_TRUE (button.getToggleState());
    EXPECT_EQ (counter.clicks, 1);
    EXPECT_TRUE (reported.isEmpty());
}

TEST_F (HorizontalButtonWToggleTest, PillPressReleasedOverTheDiscIsNoClickAndLeavesNothingPressed)
{
    button.mouseDown (widgets_test::mouseAt (button, { 10.0f, 14.0f }));
    // Makes sure the press took hold; otherwise the checks for a cancelled click would pass
    // without testing it.
    ASSERT_EQ (button.getState(), juce::Button::buttonDown);

    button.mouseUp (widgets_test::mouseAt (button, { 100.0f, 14.0f }));
    EXPECT_EQ (counter.clicks, 0);
    EXPECT_FALSE (button.getToggleState());
    EXPECT_NE (button.getState(), juce::Button::buttonDown);
    EXPECT_FALSE (button.getNestedToggleState());
}

TEST_F (HorizontalButtonWToggleTest, ChevronReportsTrueThenFalseAndSilentSetterReportsNothing)
{
    juce::Array<bool> chevron;
    button.setNestedToggleEnabled (true, HorizontalButtonWToggle::Chevron);
    button.onNestedChevron = [&chevron] (bool on) { chevron.add (on); };

    const auto e = widgets_test::mouseAt (button, { 100.0f, 14.0f });
    // Two presses with no release between them flip the state twice, so the flip belongs to
    // mouseDown. In Chevron mode onNestedChevron gets the reports and onNestedToggle stays silent.
    button.mouseDown (e);
    button.mouseDown (e);
    button.setNestedToggleState (true);
    button.setNestedToggleState (true);

    EXPECT_EQ (chevron, (juce::Array<bool> { true, false }));
    EXPECT_TRUE (reported.isEmpty());
}

TEST_F (HorizontalButtonWToggleTest, HoverOfTheDiscChangesOnlyWhenCrossingItsEdge)
{
    button.mouseMove (widgets_test::mouseAt (button, { 100.0f, 14.0f }));
    EXPECT_TRUE (button.isNestedHovered());
    button.mouseMove (widgets_test::mouseAt (button, { 101.0f, 15.0f }));
    EXPECT_TRUE (button.isNestedHovered());
    // x = 130 is beyond the 120 pixel wide button, as when the mouse has left it altogether.
    button.mouseExit (widgets_test::mouseAt (button, { 130.0f, 14.0f }));
    EXPECT_FALSE (button.isNestedHovered());
}

class DualToggleTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        pill.setSize (300, 30);
        pill.setVisible (true);
        pill.setMenuToggleVisible (true);
        pill.setUpArrowVisible (true);
        pill.setDownArrowVisible (true);
        pill.setProductStateButtonsVisible (true);
        pill.setClickingTogglesState (false);
        pill.addListener (&counter);
        // Areas are worked out here, so the tests call it again after changing what is visible or
        // the text, before they read any result.
        pill.updateLayout();
    }

    void TearDown() override { pill.removeListener (&counter); }

    HorizontalButtonWDualToggle pill { "Preset" };
    ClickCounter counter;
};

TEST_F (DualToggleTest, LaysOutTheWorkedExample)
{
    using P = HorizontalButtonWDualToggle;
    EXPECT_EQ (pill.getMenuToggleArea(), juce::Rectangle<float> (4, 5, 20, 20));
    EXPECT_EQ (pill.getUpArrowArea(), juce::Rectangle<float> (24, 3, 16, 24));
    EXPECT_EQ (pill.getDownArrowArea(), juce::Rectangle<float> (40, 3, 16, 24));

    // Placed from the right: Redo ends at 295, 5 short of the edge. Gaps of 3 separate Redo, Undo,
    // Copy and SlotD, while the four slots touch each other, 16 apart.
    const std::pair<P::ProductStateActionButton, float> expectedX[] = { { P::Redo, 279 }, { P::Undo, 260 }, { P::Copy, 241 },
                                                                       { P::SlotD, 222 }, { P::SlotC, 206 }, { P::SlotB, 190 }, { P::SlotA, 174 } };
    for (const auto& [button, x] : expectedX)
        EXPECT_EQ (pill.getProductStateArea (button), juce::Rectangle<float> (x, 3, 16, 24)) << (int) button;

    // The label starts 5 after the down arrow's end, 56 + 5 = 61, and runs up to SlotA at 174,
    // which leaves 113.
    EXPECT_EQ (pill.getLabelArea(), juce::Rectangle<int> (61, 0, 113, 30));
}

TEST_F (DualToggleTest, HiddenPartsGiveTheirRoomToTheLabel)
{
    pill.setProductStateButtonsVisible (false);
    pill.setMenuToggleVisible (false);
    pill.updateLayout();
    // The up arrow moves to the place the menu toggle had, and the label now ends 5 short of the
    // right edge.
    EXPECT_EQ (pill.getUpArrowArea().getX(), 4.0f);
    EXPECT_EQ (pill.getLabelArea().getRight(), 295);
}

TEST_F (DualToggleTest, ArrowPressesFlipAndReportSilentSetterDoesNot)
{
    juce::Array<bool> reported;
    pill.onUpArrowToggle = [&reported] (bool on) { reported.add (on); };

    const auto up = widgets_test::mouseAt (pill, { 30.0f, 15.0f });
    pill.mouseDown (up);
    pill.mouseDown (up);
    // Both calls change the state, since the second press left it false, yet the list must still
    // hold just the two presses.
    pill.setUpArrowState (true);
    pill.setUpArrowState (false);

    EXPECT_EQ (reported, (juce::Array<bool> { true, false }));
    EXPECT_EQ (counter.clicks, 0);
}

TEST_F (DualToggleTest, SlotPressReportsTheSlotAndChangesNothing)
{
    juce::Array<int> actions;
    pill.onProductStateAction = [&actions] (auto b) { actions.add ((int) b); };
    // x = 210 falls in SlotC, which spans 206 to 222. The press is used up there, so the button
    // itself does not go down.
    pill.mouseDown (widgets_test::mouseAt (pill, { 210.0f, 15.0f }));
    EXPECT_EQ (actions, juce::Array<int> { HorizontalButtonWDualToggle::SlotC });
    EXPECT_EQ (pill.getState(), juce::Button::buttonNormal);
}

TEST_F (DualToggleTest, BodyPressReleasedOverAHotAreaIsNoClickAndLeavesNothingPressed)
{
    pill.mouseDown (widgets_test::mouseAt (pill, { 100.0f, 15.0f }));
    ASSERT_EQ (pill.getState(), juce::Button::buttonDown);

    // x = 245 is over Copy, which spans 241 to 257. The release cancels the click, and the second
    // press and release show that nothing of the first one lingers.
    pill.mouseUp (widgets_test::mouseAt (pill, { 245.0f, 15.0f }));
    EXPECT_EQ (counter.clicks, 0);
    EXPECT_NE (pill.getState(), juce::Button::buttonDown);

    pill.mouseDown (widgets_test::mouseAt (pill, { 100.0f, 15.0f }));
    pill.mouseUp (widgets_test::mouseAt (pill, { 100.0f, 15.0f }));
    EXPECT_EQ (counter.clicks, 1);
}

TEST_F (DualToggleTest, LabelIsUpperCasedAndScrollsOnlyWhenWiderThanItsArea)
{
    pill.setButtonText ("short");
    pill.updateLayout();
    EXPECT_EQ (pill.getDisplayText(), "SHORT");
    EXPECT_FALSE (pill.getMarquee().scrolling);

    pill.setButtonText ("a preset name that is much too long for the strip");
    pill.updateLayout();
    // The scrolling flag says that the text is too wide for its area; ticking also needs the pill
    // to be on screen.
    EXPECT_TRUE (pill.getMarquee().scrolling);
    EXPECT_FALSE (pill.isTicking()); // not showing on a screen
}

TEST_F (DualToggleTest, FindsTheFirstVisibleHotArea)
{
    EXPECT_EQ (pill.findHotArea ({ 30.0f, 15.0f }), HorizontalButtonWDualToggle::upArea);
    EXPECT_EQ (pill.findHotArea ({ 100.0f, 15.0f }), HorizontalButtonWDualToggle::noArea);
    // Product state areas are numbered as a base plus the button's enum value, so one integer can
    // name any hot area.
    EXPECT_EQ (pill.findHotArea ({ 180.0f, 15.0f }), HorizontalButtonWDualToggle::productStateAreaBase + HorizontalButtonWDualToggle::SlotA);
}
