/*
 * Checks that a card shown over a panel keeps clicks from the rest of that panel, and that this
 * ends as soon as the card leaves. No mouse events are sent: each check asks the panel which
 * component lies at a point. One test changes the panel while the card is up, the other runs
 * through the ways a card can go.
 */
#include "ui/dialogs/CardHold.h"

#include "support/MessagePump.h"
#include "ui/dialogs/CardClose.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using brisolan::test::pumpQueue;

namespace
{
// A panel with a control that a click beside the card would reach, and the card over it.
struct PanelWithCard
{
    PanelWithCard()
    {
        panel.setSize (400, 300);
        panel.setVisible (true);
        control.setBounds (10, 10, 80, 30);
        panel.addAndMakeVisible (control);
        card = std::make_unique<juce::Component>();
        card->setBounds (100, 100, 200, 100);
        panel.addAndMakeVisible (*card);
        // Comes after the card is added, since the card is the only argument and its parent has to
        // be known by then.
        CardHold::behind (*card);
    }

    juce::Component* under (juce::Point<int> at) { return panel.getComponentAt (at); }

    juce::Component panel, control, elsewhere;
    // Declared last and so destroyed first, while the panel is still alive.
    std::unique_ptr<juce::Component> card;
};
} // namespace

TEST (CardHold, WhileTheCardIsShownOnlyTheCardTakesAClick)
{
    PanelWithCard shown;
    EXPECT_EQ (shown.under ({ 200, 150 }), shown.card.get());
    // The point lies inside the control (x 10 to 90, y 10 to 40), yet neither control nor panel
    // may answer, so something else covers them.
    auto* held = shown.under ({ 20, 20 });
    EXPECT_NE (held, &shown.control) << "the control behind the card";
    EXPECT_NE (held, &shown.panel);

    shown.panel.setSize (800, 600);
    // This point was outside the old 400 x 300 panel, so the cover must have grown with it.
    EXPECT_EQ (shown.under ({ 700, 500 }), held) << "the panel grown";

    shown.control.toFront (false);
    EXPECT_EQ (shown.under ({ 20, 20 }), held) << "the control brought to the front, as a drawer is on a new layout";
    EXPECT_EQ (shown.under ({ 200, 150 }), shown.card.get());
}

struct LeaveCase
{
    const char* how;
    std::function<void (PanelWithCard&)> leave;
};

class CardHoldLeaving : public ::testing::TestWithParam<LeaveCase> {};

TEST_P (CardHoldLeaving, ThePanelTakesClicksAgainOnceTheCardHasGone)
{
    PanelWithCard shown;
    GetParam().leave (shown);
    EXPECT_EQ (shown.under ({ 20, 20 }), &shown.control) << "at once, before any message";
    // The card and whatever held the clicks must both be gone, not merely hidden.
    EXPECT_EQ (shown.panel.getNumChildComponents(), 1) << "only the control is left";
    // Work deferred by the card's leaving must not bring the hold back.
    pumpQueue();
    EXPECT_EQ (shown.under ({ 20, 20 }), &shown.control);
}

// Test names cannot hold spaces, so "taken off" becomes "taken_off".
INSTANTIATE_TEST_SUITE_P (Ways, CardHoldLeaving,
                          ::testing::Values (LeaveCase { "answered", [] (auto& p) { CardClose::withAnswer (*p.card, [] {}); } },
                                             LeaveCase { "taken off", [] (auto& p) { p.panel.removeChildComponent (p.card.get()); } },
                                             LeaveCase { "destroyed", [] (auto& p) { p.card.reset(); } },
                                             LeaveCase { "moved to another parent", [] (auto& p) { p.elsewhere.addAndMakeVisible (*p.card); } }),
                          [] (const auto& test) { return juce::String (test.param.how).replaceCharacter (' ', '_').toStdString(); });
