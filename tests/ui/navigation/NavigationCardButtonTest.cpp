// The navigation card: texts and their upper-case cache, the power switch and its callbacks, the rail
// tile's hit region and badge, the hover expansion timing, and where texts and the switch go per mode.
#include "ui/navigation/NavigationCardButton.h"

#include "support/MessagePump.h"

#include <gtest/gtest.h>

namespace
{
using NavCardMode = NavigationCardButton::DisplayMode;

// Records what the card reports. The callback holds a pointer to this object, so the object must
// stay where it was built.
struct CardWithCounter
{
    CardWithCounter()
    {
        card.setBounds (0, 0, 170, 54);
        card.onPowerToggled = [this] (bool on) { calls.push_back (on); };
    }

    NavigationCardButton card { "Card" };
    std::vector<bool> calls;
};
} // namespace

TEST (NavigationCardButton, TheSameTitleDoesNotRecomputeTheUpperCaseTitle)
{
    NavigationCardButton card ("Card");
    card.setCardText ("Limiter", "Two stages.", "PROCESSING", {});
    // Taken after the first text, so the comparison below counts only what the second call adds,
    // however often the setup computed it.
    const auto computations = card.getSurface().getUpperTitleComputations();
    EXPECT_EQ (card.getSurface().getUpperTitle(), "LIMITER");
    EXPECT_EQ (card.getButtonText(), "Limiter");

    // Only the description differs, so the cached upper-case title must be reused while the
    // tooltip still changes.
    card.setCardText ("Limiter", "Other words.", "PROCESSING", {});
    EXPECT_EQ (card.getSurface().getUpperTitleComputations(), computations);
    EXPECT_EQ (card.getTooltip(), "Other words.") << "outside the rail the tooltip is the description";

    card.setCardText ("Graphs", "Other words.", {}, {});
    EXPECT_EQ (card.getSurface().getUpperTitle(), "GRAPHS");
}

TEST (NavigationCardButton, PowerStateCallsItsOwnerOnlyOnAChangeAndNeverWhenMirrored)
{
    CardWithCounter c;
    c.card.setPowerToggleState (false);
    EXPECT_TRUE (c.calls.empty()) << "the current state does nothing";

    c.card.setPowerToggleState (true, juce::dontSendNotification);
    EXPECT_EQ (c.calls, std::vector<bool> { true }) << "a new state calls back once, whatever the notification";

    // For showing a state that was changed elsewhere: switch and model follow, but the owner hears
    // nothing, since a report would send its own change back to it.
    c.card.setPowerToggleStateSilently (false);
    EXPECT_FALSE (c.card.getPowerToggleState());
    EXPECT_EQ (c.calls.size(), 1u) << "a mirrored state writes nothing back";
    EXPECT_FALSE (c.card.makeModel().powerOn);

    // The silent call left the switch off, so the click turns it on. The list then reads true
    // twice, with no false between them.
    c.card.getPowerToggle()->triggerClick();
    brisolan::test::pumpMessages();
    EXPECT_EQ (c.calls, (std::vector<bool> { true, true })) << "a user click on the switch reports its new state";
}

TEST (NavigationCardButton, PowerSwitchBoundsPerMode)
{
    struct Case
    {
        NavCardMode mode;
        int w, h;
        juce::Rectangle<int> expected;
    };
    // In card and compact mode the switch ends 7 px before the right edge (138 + 25 = 163 of 170),
    // whatever the height. The tile centres it, (52 - 25) / 2 = 13.5, placed at 14. In the rail it
    // is a smaller badge flush with the top right corner, 22 + 18 = 40.
    const Case cases[] = {
        { NavCardMode::card, 170, 54, { 138, 5, 25, 25 } },
        { NavCardMode::compact, 170, 40, { 138, 5, 25, 25 } },
        { NavCardMode::tile, 52, 66, { 14, 7, 25, 25 } },
        { NavCardMode::rail, 40, 36, { 22, 0, 18, 18 } },
    };

    for (const auto& c : cases)
    {
        NavigationCardButton card ("Card");
        card.setDisplayMode (c.mode);
        card.setBounds (0, 0, c.w, c.h);
        EXPECT_EQ (card.getPowerToggleBounds(), c.expected) << (int) c.mode;
    }

    NavigationCardButton hidden ("Card");
    hidden.setPowerToggleVisible (false);
    hidden.setBounds (0, 0, 170, 54);
    EXPECT_TRUE (hidden.getPowerToggleBounds().isEmpty());
}

TEST (NavigationCardButton, RailTileShowsItsBadgeOnlyWhileHoveredAndLetsClicksThroughTheStrip)
{
    NavigationCardButton card ("Card");
    card.setCardText ("Limiter", "Two stages.", {}, {});
    card.setDisplayMode (NavCardMode::rail);
    card.setBounds (0, 0, 40, 36);
    card.onText = "On";
    card.offText = "Off";
    // The two texts are plain fields, and setting them triggers nothing, so the tooltip has to be
    // rebuilt by hand.
    card.refreshRailTooltip();

    EXPECT_FALSE (card.getPowerToggle()->isVisible());
    // The tile leaves a 3 px strip free at the top and at the right: 40 - 3 = 37 and 36 - 3 = 33.
    // Clicks there fall through to whatever lies behind.
    EXPECT_EQ (card.getSurface().getBounds(), juce::Rectangle<int> (0, 3, 37, 33));
    EXPECT_EQ (card.makeModel().statusDot, juce::Rectangle<int> (27, 5, 5, 5));
    EXPECT_FALSE (card.hitTest (38, 20)) << "the strip beside the tile";
    EXPECT_FALSE (card.hitTest (10, 1)) << "the strip above the tile";
    EXPECT_TRUE (card.hitTest (10, 20));
    // The two escaped bytes are the UTF-8 form of the middle dot that separates the parts.
    EXPECT_EQ (card.getTooltip(), juce::String (juce::CharPointer_UTF8 ("LIMITER \xc2\xb7 Off")));

    card.setPointerHovering (true);
    EXPECT_TRUE (card.getPowerToggle()->isVisible());
    // This point lies in the strip, but also inside the badge at x 22 to 40, y 0 to 18, which
    // takes part in hit testing only while it is visible.
    EXPECT_TRUE (card.hitTest (38, 2)) << "the badge takes clicks";

    card.setPowerToggleStateSilently (true);
    card.setRailStatusText ("ADAPT DRIVE 3.5 dB");
    EXPECT_EQ (card.getTooltip(), juce::String (juce::CharPointer_UTF8 ("LIMITER \xc2\xb7 On \xc2\xb7 ADAPT DRIVE 3.5 dB")));

    card.setPointerHovering (false);
    EXPECT_FALSE (card.getPowerToggle()->isVisible());
}

TEST (NavigationCardButton, HoverExpandsAfterTheDelayAndSurvivesAShortExit)
{
    NavigationCardButton card ("Card");
    card.setBounds (0, 0, 170, 54);
    card.collapsedHeight = 54;
    std::vector<bool> changes;
    card.onExpandedChanged = [&] (bool e) { changes.push_back (e); };

    // Hover start and current time are both handed in, so the delays are tested without waiting.
    card.hoverEnterMs = 1000;
    card.hoverTick (true, 1559);
    EXPECT_FALSE (card.isExpanded()) << "559 ms is too short";
    // Leaving before the delay is over ends the attempt without a callback.
    card.hoverTick (false, 1570);
    EXPECT_FALSE (card.isExpanded());
    EXPECT_TRUE (changes.empty());

    card.hoverEnterMs = 2000;
    // 2560 - 2000 = 560 ms is enough, while 559 ms above was not, which fixes the limit to the
    // millisecond.
    card.hoverTick (true, 2560);
    EXPECT_TRUE (card.isExpanded());

    // The first tick outside only starts the 150 ms wait; the card stays expanded until that has
    // run out.
    card.hoverTick (false, 3000);
    EXPECT_TRUE (card.isCollapsePending());
    card.hoverTick (true, 3100);
    EXPECT_TRUE (card.isExpanded()) << "back inside within 150 ms";
    EXPECT_FALSE (card.isCollapsePending());

    card.hoverTick (false, 4000);
    // 149 ms after leaving the card still stands; at 4150 the full 150 ms have passed and it
    // collapses.
    card.hoverTick (false, 4149);
    EXPECT_TRUE (card.isExpanded());
    card.hoverTick (false, 4150);
    EXPECT_FALSE (card.isExpanded());
    // One report for each real change; the short exit in between left no trace.
    EXPECT_EQ (changes, (std::vector<bool> { true, false }));

    card.hoverEnterMs = 5000;
    card.hoverTick (true, 5600);
    ASSERT_TRUE (card.isExpanded());
    card.setDisplayMode (NavCardMode::compact);
    EXPECT_FALSE (card.isExpanded()) << "leaving card mode collapses at once";
    EXPECT_EQ (changes.back(), false);
}

TEST (NavigationCardButton, DescriptionRoomFollowsTheCardHeight)
{
    using Surface = NavigationCardButton::CardSurface;
    // The area starts at y = 30 and keeps 7 px free below: 54 - 37 = 17 and 84 - 37 = 47. Its
    // width is 170 - 2 * 12 = 146.
    EXPECT_EQ (Surface::descriptionArea (170, 54, true, true), juce::Rectangle<int> (12, 30, 146, 17)) << "one line on a 54 px card";
    EXPECT_EQ (Surface::descriptionArea (170, 84, true, true).getHeight(), 47) << "room for three lines when grown";
    EXPECT_TRUE (Surface::descriptionArea (170, 54, false, true).isEmpty()) << "no description, title band only";
    EXPECT_TRUE (Surface::descriptionArea (170, 41, true, true).isEmpty()) << "4 px is not drawn";
    // The smallest height that is still used: 42 - 37 = 5, while 41 gives 4 and therefore an empty
    // area.
    EXPECT_EQ (Surface::descriptionArea (170, 42, true, true).getHeight(), 5);
}

TEST (NavigationCardButton, ExpandedForDetailsNeedsTheExtraHeight)
{
    NavigationCardButton card ("Card");
    card.collapsedHeight = 54;
    card.setBounds (0, 0, 170, 54);
    card.hoverEnterMs = 0;
    // 600 ms exceeds the delay, so the card counts as expanded, but its height is still the
    // collapsed 54. Expanding does not resize it, and the details wait for the extra room.
    card.hoverTick (true, 600);
    ASSERT_TRUE (card.isExpanded());
    EXPECT_FALSE (card.makeModel().expandedForDetails) << "not grown yet";
    card.setSize (170, 84);
    EXPECT_TRUE (card.makeModel().expandedForDetails);
}

TEST (NavigationCardButton, GlyphFollowsTheModeAndDimsForASwitchedOffRailCard)
{
    NavigationCardButton card ("Card");
    card.setBounds (0, 0, 40, 36);
    card.railGlyphPath = "M0 0h4v4H0z";
    // The path is a plain field, so it takes effect only when the glyph is applied again. Only the
    // rail has a path here, so card mode shows none.
    card.applyGlyphForMode();
    EXPECT_FALSE (card.isGlyphVisible()) << "no card glyph";

    card.setDisplayMode (NavCardMode::rail);
    ASSERT_TRUE (card.isGlyphVisible());
    EXPECT_EQ (card.getGlyph()->getBounds(), juce::Rectangle<int> (2, 3, 32, 32));
    // The tolerance is needed because JUCE keeps a component's alpha in 8 bits: 0.55 becomes 140 /
    // 255, about 0.549. Full opacity is stored exactly, so the later check can be strict.
    EXPECT_NEAR (card.getGlyph()->getAlpha(), 0.55f, 0.005f);
    card.setPowerToggleStateSilently (true);
    EXPECT_FLOAT_EQ (card.getGlyph()->getAlpha(), 1.0f);
    EXPECT_TRUE (NavigationCardButton::makeGlyphSvg ("M1 1z").contains ("viewBox=\"0 0 24 24\""));
}
