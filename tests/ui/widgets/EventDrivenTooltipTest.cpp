/*
 * Tests the tooltip in two parts. Size, position, text colour and text lookup are static
 * functions, called with plain values and no window. The rest hands made-up mouse events straight
 * to the tooltip's listener: entering a component with a text arms it, the delay then shows it,
 * and a press hides it until the pointer has really left the pressed component. Where the delay
 * matters, a manual clock is advanced and the tooltip's ticks are stepped by hand, so nothing
 * waits in real time.
 */
#include "ui/constants/TemplateConstantsV2.h"
#include "ui/widgets/EventDrivenTooltip.h"
#include "WidgetTestSupport.h"

#include "platform/pacing/Tick.h"
#include "support/ManualPacerClock.h"

#include <gtest/gtest.h>

TEST (EventDrivenTooltipSize, ShortTextsGetTheMinimumWidthLongOnesWrapAt376)
{
    const auto shortWindow = EventDrivenTooltip::measureWindow ("Mute");
    EXPECT_EQ (shortWindow.getWidth(), 100);
    EXPECT_GE (shortWindow.getHeight(), 30);

    const auto longWindow = EventDrivenTooltip::measureWindow (
        "Load the next preset in the selected category. Hold the pointer over any control to read what it does; "
        "this sentence is long enough to wrap over several lines.");
    EXPECT_LE (longWindow.getWidth(), 400);
    EXPECT_GT (longWindow.getWidth(), 300);
    // A wrapped text has to add at least one more line, taken here as 14 pixels or more.
    EXPECT_GE (longWindow.getHeight(), shortWindow.getHeight() + 14);

    // An empty text still gets the minimum height.
    EXPECT_EQ (EventDrivenTooltip::measureWindow ({}).getHeight(), 30);
}

// A target in the same coordinates as the root, and the top left corner expected for a 200 x 40
// tooltip.
struct PlacementCase
{
    const char* name;
    juce::Rectangle<int> target;
    juce::Point<int> expected;
};

class EventDrivenTooltipPlacement : public ::testing::TestWithParam<PlacementCase> {};

TEST_P (EventDrivenTooltipPlacement, StaysInsideTheRootWindow)
{
    const auto& c = GetParam();
    // The root spans x 100 to 900 and y 100 to 700. A tooltip is centred 5 pixels below its
    // target: for the first case x is 450 - 100 = 350 and y is 320 + 5 = 325. At the sides it is
    // held 5 pixels inside, giving 105 on the left and 900 - 200 - 5 = 695 on the right. Below the
    // target at 670 it would end at 735, past 700, so it goes above, to 670 - 40 - 5 = 625. If
    // that doesn't fit either, it is held at the top, at 105.
    const juce::Rectangle<int> root (100, 100, 800, 600);
    EXPECT_EQ (EventDrivenTooltip::placeWindow (c.target, { 200, 40 }, root), c.expected);
}

INSTANTIATE_TEST_SUITE_P (Targets, EventDrivenTooltipPlacement, ::testing::Values (
    PlacementCase { "centred_below", { 400, 300, 100, 20 }, { 350, 325 } },
    PlacementCase { "left_edge", { 100, 300, 40, 20 }, { 105, 325 } },
    PlacementCase { "right_edge", { 860, 300, 40, 20 }, { 695, 325 } },
    PlacementCase { "bottom_goes_above", { 400, 670, 100, 20 }, { 350, 625 } },
    PlacementCase { "no_room_above_either", { 400, 110, 100, 660 }, { 350, 105 } }),
    [] (const auto& testInfo) { return std::string (testInfo.param.name); });

TEST (EventDrivenTooltipPlacement, EmptyRootLeavesThePositionUncorrected)
{
    // With no root to stay inside, the plain centred position comes back even when negative: x is
    // -40 - 100 = -140 and y is 2020 + 5 = 2025.
    EXPECT_EQ (EventDrivenTooltip::placeWindow ({ -50, 2000, 20, 20 }, { 200, 40 }, {}), juce::Point<int> (-140, 2025));
}

// The theme's primary text colour and the tooltip text colour it should lead to, both as ARGB.
struct ContrastCase
{
    const char* name;
    juce::uint32 primary;
    juce::uint32 expected;
};

class EventDrivenTooltipContrast : public ::testing::TestWithParam<ContrastCase> {};

TEST_P (EventDrivenTooltipContrast, KeepsThePrimaryColourOnlyWhenItStandsOutAsWellAsWhite)
{
    const auto& c = GetParam();
    const auto saved = TemplateConstantsV2::Text::PRIMARY;
    TemplateConstantsV2::Text::PRIMARY = juce::Colour (c.primary);
    const auto colour = EventDrivenTooltip::getTooltipTextColour();
    // The primary colour is shared by all tests in the process, so it is restored before the
    // result is checked.
    TemplateConstantsV2::Text::PRIMARY = saved;
    EXPECT_EQ (colour, juce::Colour (c.expected));
}

// A replaced colour turns white but keeps its own alpha: 0x80111827 becomes 0x80FFFFFF. Being
// light is not enough to be kept, as the light grey shows, while pure yellow passes.
INSTANTIATE_TEST_SUITE_P (Primaries, EventDrivenTooltipContrast, ::testing::Values (
    ContrastCase { "white_kept", 0xFFFFFFFF, 0xFFFFFFFF },
    ContrastCase { "light_grey_replaced", 0xFFEEEEEE, 0xFFFFFFFF },
    ContrastCase { "dark_text_of_a_light_theme", 0xFF111827, 0xFFFFFFFF },
    ContrastCase { "alpha_carried_over", 0x80111827, 0x80FFFFFF },
    ContrastCase { "pure_yellow_kept", 0xFFFFFF00, 0xFFFFFF00 }),
    [] (const auto& testInfo) { return std::string (testInfo.param.name); });

TEST (EventDrivenTooltip, FindsTheNearestAncestorTooltip)
{
    struct Tipped : juce::Component, juce::SettableTooltipClient {};
    Tipped parent;
    juce::Component child;
    parent.addChildComponent (child);

    // The child is no tooltip client, so the search goes up to the parent; a parent whose text is
    // still empty gives an empty result.
    EXPECT_TRUE (EventDrivenTooltip::getTooltipForComponent (&child).isEmpty());
    parent.setTooltip ("Parent tip");
    EXPECT_EQ (EventDrivenTooltip::getTooltipForComponent (&child), "Parent tip");
    EXPECT_TRUE (EventDrivenTooltip::getTooltipForComponent (nullptr).isEmpty());
}

// Two tooltip clients side by side under one root: knob has a text, plain has none. The tooltip is
// attached to the root only, yet the tests send it events that come from the children.
class EventDrivenTooltipEvents : public ::testing::Test
{
protected:
    struct Tipped : juce::Component, juce::SettableTooltipClient {};

    void SetUp() override
    {
        root.setBounds (0, 0, 400, 300);
        root.addAndMakeVisible (knob);
        root.addAndMakeVisible (plain);
        knob.setBounds (10, 10, 50, 50);
        plain.setBounds (100, 10, 50, 50);
        knob.setTooltip ("Knob tip");
        tooltip.attachToComponent (&root);
    }

    // Runs before the members are destroyed, so the tooltip lets go of the root while both still
    // exist.
    void TearDown() override { tooltip.detachFromComponent (&root); }

    juce::Component root;
    Tipped knob;
    Tipped plain;
    EventDrivenTooltip tooltip;
};

TEST_F (EventDrivenTooltipEvents, EnteringArmsMovingOntoAnUntippedComponentClears)
{
    auto& listener = tooltip.getMouseListener();
    listener.mouseEnter (widgets_test::mouseAt (knob, { 5.0f, 5.0f }));
    EXPECT_TRUE (tooltip.isArmed());
    EXPECT_EQ (tooltip.getTooltipText(), "Knob tip");
    EXPECT_EQ (tooltip.getTargetComponent(), &knob);

    listener.mouseMove (widgets_test::mouseAt (knob, { 8.0f, 9.0f }));
    EXPECT_TRUE (tooltip.isArmed());
    EXPECT_EQ (tooltip.getTargetComponent(), &knob);

    // Plain is a tooltip client too, but with an empty text, and that must clear the target just
    // as a component without any tooltip would.
    listener.mouseMove (widgets_test::mouseAt (plain, { 8.0f, 9.0f }));
    EXPECT_TRUE (tooltip.getTooltipText().isEmpty());
    EXPECT_EQ (tooltip.getTargetComponent(), nullptr);
}

TEST_F (EventDrivenTooltipEvents, AChangedTextWhileShowingIsShownAtOnce)
{
    // Shows the tooltip directly, without arming it or waiting for the delay.
    tooltip.showTooltip ("Knob tip", &knob);
    ASSERT_TRUE (tooltip.isShowingTooltip());
    const auto before = tooltip.getWidth();

    knob.setTooltip ("A much longer tooltip text that needs a wider window than before");
    // The move makes the tooltip read the text again. It stays visible and is not armed, so the
    // new text replaces the old one without a second delay.
    tooltip.getMouseListener().mouseMove (widgets_test::mouseAt (knob, { 8.0f, 9.0f }));
    EXPECT_TRUE (tooltip.isShowingTooltip());
    EXPECT_FALSE (tooltip.isArmed());
    EXPECT_GT (tooltip.getWidth(), before);
}

// A press (a click on a button that opens a panel) hides the tooltip, and it does not come back over what the
// click opened while the mouse rests on the button: only after the mouse has left it.
TEST_F (EventDrivenTooltipEvents, APressHidesAndClearsUntilTheMouseLeavesThePressedComponent)
{
    auto& listener = tooltip.getMouseListener();
    tooltip.showTooltip ("Knob tip", &knob);
    listener.mouseDown (widgets_test::mouseAt (knob, { 8.0f, 9.0f }));
    EXPECT_FALSE (tooltip.isShowingTooltip());
    EXPECT_TRUE (tooltip.getTooltipText().isEmpty());

    listener.mouseEnter (widgets_test::mouseAt (knob, { 8.0f, 9.0f }));
    listener.mouseMove (widgets_test::mouseAt (knob, { 9.0f, 9.0f }));
    EXPECT_FALSE (tooltip.isArmed());
    EXPECT_TRUE (tooltip.getTooltipText().isEmpty());

    // The knob is 50 wide, so x = 60 lies outside it. The position counts as well as the event: an
    // exit reported from inside the knob would not lift the block.
    listener.mouseExit (widgets_test::mouseAt (knob, { 60.0f, 9.0f }));
    listener.mouseEnter (widgets_test::mouseAt (knob, { 8.0f, 9.0f }));
    EXPECT_TRUE (tooltip.isArmed());
    EXPECT_EQ (tooltip.getTooltipText(), "Knob tip");
}

// What a click opens may pass over the control under the still pointer: the library drawer comes down from under
// the top bar across the preset pill and stops below it. The control then sees the pointer leave and come back
// without a move; its tooltip still stays away, however long the pointer rests, until the pointer has been
// outside the control.
TEST_F (EventDrivenTooltipEvents, APanelPassingOverThePressedControlUnderTheStillPointerBringsNoTooltipBack)
{
    brisolan::test::ManualPacerClock clock;
    // Lets the given time pass on the test clock and then runs the tooltip's ticks once, as one
    // late frame would.
    const auto restFor = [&] (double ms)
    {
        clock.advance (ms);
        Tick::stepTicksOf (tooltip);
    };
    Tipped drawer;
    drawer.setTooltip ("Drawer tip");
    root.addChildComponent (drawer);
    auto& listener = tooltip.getMouseListener();
    const juce::Point<float> onKnob { 8.0f, 9.0f };

    listener.mouseEnter (widgets_test::mouseAt (knob, onKnob));
    listener.mouseDown (widgets_test::mouseAt (knob, onKnob));

    // The drawer slides over the knob and on below it; the pointer never moved.
    drawer.setBounds (0, 0, 400, 100);
    drawer.setVisible (true);
    // The pointer in the root's coordinates: the knob's corner (10, 10) plus (8, 9) gives (18,
    // 19). Subtracting the drawer's position turns it into the drawer's coordinates at each step.
    const auto pointer = knob.getBounds().getTopLeft().toFloat() + onKnob;
    // This exit still carries a position inside the knob, which shows that something covered it
    // and the pointer did not leave.
    listener.mouseExit (widgets_test::mouseAt (knob, onKnob));
    listener.mouseEnter (widgets_test::mouseAt (drawer, pointer - drawer.getPosition().toFloat()));
    drawer.setBounds (0, 100, 400, 200);
    listener.mouseExit (widgets_test::mouseAt (drawer, pointer - drawer.getPosition().toFloat()));
    listener.mouseEnter (widgets_test::mouseAt (knob, onKnob));
    listener.mouseMove (widgets_test::mouseAt (knob, onKnob));
    // Rests for four full delays, so a tooltip that was merely late would have appeared by now.
    for (int i = 0; i < 4; ++i)
        restFor (tooltip.showDelayMs);
    EXPECT_FALSE (tooltip.isShowingTooltip()) << "the knob's tooltip over the drawer it opened";
    EXPECT_FALSE (tooltip.isArmed());

    // Off the knob and back, and the tooltip comes after its delay again.
    listener.mouseExit (widgets_test::mouseAt (knob, { 70.0f, 9.0f }));
    listener.mouseEnter (widgets_test::mouseAt (knob, onKnob));
    EXPECT_TRUE (tooltip.isArmed());
    // One millisecond more than the delay, so that the check doesn't hang on the exact boundary.
    restFor (tooltip.showDelayMs + 1);
    EXPECT_TRUE (tooltip.isShowingTooltip());
    EXPECT_EQ (tooltip.getTargetComponent(), &knob);
    // The fixture's tooltip outlives this test's local clock and drawer, so it is put away while
    // they still exist.
    tooltip.hideAndClear();
}
