#include "ui/widgets/ToggleIconButtonComponent.h"
#include "support/ManualPacerClock.h"
#include "support/RepaintRecorder.h"

#include <gtest/gtest.h>

namespace
{
int repaintsOverTicks (ToggleIconButtonComponent& button, int ticks)
{
    brisolan::test::RepaintRecorder repaints (button);

    for (int i = 0; i < ticks; ++i)
        button.rippleTick();

    return repaints.count();
}
} // namespace

TEST (ToggleIconButtonRipple, RepaintsEachStepOfAVisibleRippleAndNothingDuringItsPause)
{
    ToggleIconButtonComponent button;
    button.setSize (32, 32);
    button.setRippleEnabled (true);

    // A young ripple is a small disc in the middle: only the square around it is repainted.
    {
        brisolan::test::RepaintRecorder repaints (button);
        button.rippleTick();
        ASSERT_EQ (repaints.count(), 1);
        EXPECT_TRUE (repaints.bounds().contains (juce::Point<int> (16, 16)));
        EXPECT_LE (repaints.bounds().getWidth(), 4);
    }

    // One ripple is 60 ticks, each a new frame; the last one clears the disc and starts the 30-tick pause.
    EXPECT_EQ (repaintsOverTicks (button, 59), 59);
    EXPECT_EQ (button.getRipplePause(), 30);
    EXPECT_EQ (repaintsOverTicks (button, 30), 0);
    EXPECT_EQ (repaintsOverTicks (button, 1), 1);
    button.setRippleEnabled (false);
}

TEST (ToggleIconButtonRipple, AButtonThatCannotShowTheRippleIsNotRepaintedByIt)
{
    struct Case
    {
        ToggleIconButtonComponent::DesignStyle style;
        bool on;
    };

    for (const auto& c : { Case { ToggleIconButtonComponent::Standard, true }, Case { ToggleIconButtonComponent::Glass, true },
                           Case { ToggleIconButtonComponent::Dark, false }, Case { ToggleIconButtonComponent::Bare, false } })
    {
        ToggleIconButtonComponent button;
        button.setSize (32, 32);
        button.setDesignStyle (c.style);
        button.setToggleState (c.on, juce::dontSendNotification);
        button.setRippleEnabled (true);

        EXPECT_EQ (repaintsOverTicks (button, 75), 0) << (int) c.style << " on " << c.on;

        // The phase still runs, so the ripple is where it should be once the button can show it.
        EXPECT_GT (button.getRipplePause() + button.getRipplePhase(), 0.0f);
        button.setRippleEnabled (false);
    }
}

TEST (ToggleIconButtonRipple, StepsEvery16MillisecondsOfDisplayFramesWhateverTheirRate)
{
    // One ripple is 60 steps of 16 ms: it ends, and its pause begins, 960 ms after it started.
    for (const auto frameMs : { 10.0, 1000.0 / 60.0 })
    {
        brisolan::test::ManualPacerClock clock;
        ToggleIconButtonComponent button;
        button.setSize (32, 32);
        button.setRippleEnabled (true);
        ASSERT_TRUE (button.isRippleTicking());

        double elapsed = 0.0;
        const auto framesThrough = [&] (double ms)
        {
            for (; elapsed + frameMs <= ms + 1.0e-6; elapsed += frameMs)
            {
                clock.advance (frameMs);
                button.getRippleTicker()->frame();
            }
        };

        framesThrough (950.0);
        EXPECT_EQ (button.getRipplePause(), 0) << frameMs;
        EXPECT_GT (button.getRipplePhase(), 0.95f) << frameMs;
        framesThrough (970.0);
        EXPECT_EQ (button.getRipplePause(), 30) << frameMs;

        button.setRippleEnabled (false);
        EXPECT_FALSE (button.isRippleTicking());
    }
}
