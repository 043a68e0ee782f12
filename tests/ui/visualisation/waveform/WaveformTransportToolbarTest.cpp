/*
 * Drives a bare WaveformTransportToolbar, with no window around it, through held buttons, the
 * pause toggle and the fade. A small fixture counts the toolbar's callbacks, and most tests step
 * its ticks by hand, so repeats and alpha are checked at exact tick counts. The last test instead
 * pumps real messages against a manual pacer clock.
 */
#include "platform/pacing/Tick.h"
#include "ui/visualisation/waveform/WaveformTransportToolbar.h"

#include "support/MessagePump.h"
#include "support/ManualPacerClock.h"

#include <gtest/gtest.h>

namespace
{
struct Toolbar
{
    WaveformTransportToolbar bar;
    int back = 0, forward = 0, pauses = 0;
    bool lastPaused = false;

    Toolbar()
    {
        bar.setBounds (0, 0, 192, 38);
        // The callbacks capture this, so a Toolbar must stay where it was built: a copy's bar
        // would count into the original.
        bar.onStepBack = [this] { ++back; };
        bar.onStepForward = [this] { ++forward; };
        bar.onPauseToggled = [this] (bool p) { ++pauses; lastPaused = p; };
    }

    // Sets the button state directly, so a button stays down across any number of ticks, which a
    // click could not do.
    void press (int index, bool down) { bar.getButton (index).setState (down ? juce::Button::buttonDown : juce::Button::buttonNormal); }
    void ticks (int n)
    {
        for (int i = 0; i < n; ++i)
            Tick::stepTicksOf (bar);
    }
};
} // namespace

TEST (WaveformTransportToolbar, HeldRewindStepsAtPressAfter18TicksThenEveryThird)
{
    Toolbar t;
    t.press (0, true);
    EXPECT_EQ (t.back, 1);
    t.ticks (17);
    EXPECT_EQ (t.back, 1);
    t.ticks (1);
    EXPECT_EQ (t.back, 2);
    t.ticks (3);
    EXPECT_EQ (t.back, 3);
    // Two ticks stop one short of the next repeat, due three after the last.
    t.ticks (2);
    t.press (0, false);
    t.ticks (10);
    EXPECT_EQ (t.back, 3) << "releasing stops the repeat before the next step";

    // A press released early gives exactly one step.
    t.press (0, true);
    t.ticks (5);
    t.press (0, false);
    t.ticks (30);
    EXPECT_EQ (t.back, 4);
}

TEST (WaveformTransportToolbar, ForwardOnlyWhileEnabledAndDisablingStopsItsRepeat)
{
    Toolbar t;
    EXPECT_FALSE (t.bar.getButton (2).isEnabled());
    EXPECT_FLOAT_EQ (t.bar.getButton (2).getAlpha(), 0.4f);
    t.press (2, true);
    EXPECT_EQ (t.forward, 0);
    // Back to normal first, so that the press after enabling is a change of state.
    t.press (2, false);

    t.bar.setForwardEnabled (true);
    t.press (2, true);
    EXPECT_EQ (t.forward, 1);
    EXPECT_TRUE (t.bar.isRepeating());
    t.bar.setForwardEnabled (false);
    EXPECT_FALSE (t.bar.isRepeating());
    t.ticks (40);
    EXPECT_EQ (t.forward, 1);
}

TEST (WaveformTransportToolbar, PauseTogglesAndFadeLetsClicksThrough)
{
    Toolbar t;
    t.bar.getButton (1).triggerClick();
    // triggerClick posts its click as a message, so nothing is counted until the queue runs.
    brisolan::test::pumpMessages();
    EXPECT_EQ (t.pauses, 1);
    EXPECT_TRUE (t.lastPaused);
    EXPECT_TRUE (t.bar.isPaused());
    t.bar.setPaused (false);
    EXPECT_EQ (t.pauses, 1) << "setPaused calls no callback";

    t.bar.setTargetAlpha (0.0f);
    // Each tick takes off 0.12: five give 1 - 0.6 = 0.4, and a sixth gives 0.28.
    t.ticks (5);
    EXPECT_NEAR (t.bar.getCurrentAlpha(), 0.4f, 1.0e-4f);
    bool self = false, children = false;
    t.bar.getInterceptsMouseClicks (self, children);
    EXPECT_TRUE (self);
    t.ticks (1);
    t.bar.getInterceptsMouseClicks (self, children);
    EXPECT_FALSE (self) << "at 0.28 the toolbar lets clicks pass";
    t.ticks (10);
    EXPECT_FLOAT_EQ (t.bar.getCurrentAlpha(), 0.0f);
    t.bar.setTargetAlpha (1.0f);
    // Eight ticks would reach 0.96; the ninth is held at 1.
    t.ticks (9);
    EXPECT_FLOAT_EQ (t.bar.getCurrentAlpha(), 1.0f);
    t.bar.getInterceptsMouseClicks (self, children);
    EXPECT_TRUE (self);
}

// The fade's timer is paced: while the message thread owes idle time its ticks wait, then it runs on.
TEST (WaveformTransportToolbar, TheFadeWaitsWhileTheMessageThreadOwesIdleTime)
{
    Toolbar t;
    brisolan::test::ManualPacerClock clock;
    clock.oweIdleTime (200.0);
    t.bar.setTargetAlpha (0.0f);
    brisolan::test::pumpFor (100);
    // Exact equality, since a single tick would already have lowered the alpha.
    EXPECT_EQ (t.bar.getCurrentAlpha(), 1.0f);
    clock.advance (10000.0);
    EXPECT_TRUE (brisolan::test::pumpUntil ([&t] { return t.bar.getCurrentAlpha() == 0.0f; }));
}
