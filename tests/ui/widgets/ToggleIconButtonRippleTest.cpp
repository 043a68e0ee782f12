#include "ui/widgets/ToggleIconButtonComponent.h"
#include "support/ManualPacerClock.h"
#include "support/TestFrameWindow.h"
#include "support/RepaintRecorder.h"

#include <gtest/gtest.h>

namespace
{
int repaintsOverTicks (ToggleIconButtonComponent& button, int ticks)
{
    brisolan::test::RepaintRecorder repaints (button);

    for (int i = 0; i < ticks; ++i)
        Tick::stepTicksOf (button);

    return repaints.count();
}
} // namespace

TEST (ToggleIconButtonRipple, RepaintsEveryFewStepsOfAVisibleRippleAndNothingDuringItsPause)
{
    constexpr auto every = ToggleIconButtonComponent::rippleStepsPerRepaint;
    static_assert (every > 1);
    ToggleIconButtonComponent button;
    button.setSize (32, 32);
    button.setRippleEnabled (true);
    int steps = 0;

    // A young ripple is a small disc in the middle: only the square around it is repainted.
    {
        brisolan::test::RepaintRecorder repaints (button);
        for (; steps < every - 1; ++steps)
            Tick::stepTicksOf (button);
        EXPECT_EQ (repaints.count(), 0);
        Tick::stepTicksOf (button);
        ++steps;
        ASSERT_EQ (repaints.count(), 1);
        EXPECT_TRUE (repaints.bounds().contains (juce::Point<int> (16, 16)));
        EXPECT_LE (repaints.bounds().getWidth(), 4);
    }

    // The square covers the disc painted last as well as the new one.
    {
        brisolan::test::RepaintRecorder repaints (button);
        for (int i = 0; i < 40; ++i, ++steps)
            Tick::stepTicksOf (button);
        const auto painted = repaints.getAreas().back();
        repaints.clear();
        for (int i = 0; i < every; ++i, ++steps)
            Tick::stepTicksOf (button);
        ASSERT_EQ (repaints.count(), 1);
        EXPECT_TRUE (repaints.bounds().contains (painted));
    }

    // One ripple is 60 steps; the last one clears the disc and starts the 30-step pause.
    EXPECT_EQ (repaintsOverTicks (button, 59 - steps), 59 / every - steps / every);
    EXPECT_EQ (button.getRipplePause(), 0);
    EXPECT_EQ (repaintsOverTicks (button, 1), 1);
    EXPECT_EQ (button.getRipplePause(), 30);
    EXPECT_EQ (repaintsOverTicks (button, 30), 0);
    EXPECT_EQ (repaintsOverTicks (button, every), 1);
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
        brisolan::test::TestFrameWindow window (button, { 0, 0, 32, 32 });
        button.setRippleEnabled (true);
        ASSERT_TRUE (button.isRippleTicking());

        double elapsed = 0.0;
        const auto framesThrough = [&] (double ms)
        {
            for (; elapsed + frameMs <= ms + 1.0e-6; elapsed += frameMs)
            {
                clock.advance (frameMs);
                window.frame();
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

namespace
{
struct PaintableButton : ToggleIconButtonComponent
{
    using ToggleIconButtonComponent::paintButton;

    juce::Image render (bool hovered, bool down)
    {
        juce::Image image (juce::Image::ARGB, getWidth(), getHeight(), true);
        juce::Graphics g (image);
        paintButton (g, hovered, down);
        return image;
    }
};

bool samePixels (const juce::Image& a, const juce::Image& b)
{
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                return false;

    return true;
}
} // namespace

TEST (ToggleIconButtonRipple, TheLayersUnderTheRippleComeFromAnImageThatLooksAsTheyDoAndFollowsTheirChanges)
{
    // At phase 0 the ripple draws nothing: a button with the ripple on must look as one without it.
    for (const auto style : { ToggleIconButtonComponent::Standard, ToggleIconButtonComponent::Glass })
    {
        PaintableButton plain, rippling;

        for (auto* button : { &plain, &rippling })
        {
            button->setSize (30, 30);
            button->setDesignStyle (style);
        }

        rippling.setRippleEnabled (true);

        for (const auto hovered : { false, true })
            for (const auto down : { false, true })
            {
                // Twice: the first paint draws the image, the second only uses it.
                EXPECT_TRUE (samePixels (rippling.render (hovered, down), plain.render (hovered, down))) << (int) style << hovered << down;
                EXPECT_TRUE (samePixels (rippling.render (hovered, down), plain.render (hovered, down))) << (int) style << hovered << down;
            }

        // A new style, icon or size is drawn again, not taken from the old image.
        const auto other = style == ToggleIconButtonComponent::Glass ? ToggleIconButtonComponent::Standard : ToggleIconButtonComponent::Glass;
        plain.setDesignStyle (other);
        rippling.setDesignStyle (other);
        EXPECT_TRUE (samePixels (rippling.render (false, false), plain.render (false, false)));

        const auto square = juce::String ("<svg viewBox='0 0 10 10'><rect x='2' y='2' width='6' height='6' fill='white'/></svg>");
        plain.setIconFromSvg (square);
        rippling.setIconFromSvg (square);
        EXPECT_TRUE (samePixels (rippling.render (false, false), plain.render (false, false)));

        plain.setSize (40, 40);
        rippling.setSize (40, 40);
        EXPECT_TRUE (samePixels (rippling.render (false, false), plain.render (false, false)));
    }
}
