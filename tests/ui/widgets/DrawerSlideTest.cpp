#include "platform/pacing/FrameSource.h"
#include "ui/widgets/AnimationCurves.h"
#include "ui/widgets/DrawerSlide.h"
#include "support/ManualPacerClock.h"

#include <gtest/gtest.h>

// The one slide of the editor's drawers (the library drawer, the right-hand drawer): it rides the frames of
// the drawer's window on the ledger's clock.

namespace
{
struct Window : juce::Component, FrameSource::Holder
{
    FrameSource frames { *this };
    FrameSource& getFrameSource() noexcept override { return frames; }
};

struct Drawer
{
    Drawer() { window.addAndMakeVisible (drawer); }

    void frameAfter (double ms)
    {
        clock.advance (ms);
        window.frames.frame();
    }

    brisolan::test::ManualPacerClock clock;
    Window window;
    juce::Component drawer;
    juce::StringArray steps;
    DrawerSlide slide { drawer, [this] (bool finished) { steps.add (finished ? "end" : "step"); } };
};
} // namespace

TEST (DrawerSlide, ItsTimeStartsAtItsFirstFrameNotWhenItWasAskedFor)
{
    Drawer d;
    d.slide.slideIn();

    // What started the slide cost 40 ms: the first frame after it still shows the drawer where it was.
    d.frameAfter (40.0);
    EXPECT_FLOAT_EQ (d.slide.getPosition(), 0.0f);
    d.frameAfter (150.0);
    EXPECT_NEAR (d.slide.getPosition(), AnimationCurves::cubicBezier (0.5f, 0.4f, 0.0f, 0.2f, 1.0f), 1.0e-4f);
    d.frameAfter (150.0);
    EXPECT_FLOAT_EQ (d.slide.getPosition(), 1.0f);
    EXPECT_FALSE (d.slide.isRunning());
    EXPECT_EQ (d.steps[d.steps.size() - 1], "end");
    EXPECT_EQ (d.steps.indexOf ("end"), d.steps.size() - 1);

    // No frame after the end moves it again.
    const auto stepsAtTheEnd = d.steps.size();
    d.frameAfter (16.0);
    EXPECT_EQ (d.steps.size(), stepsAtTheEnd);
}

TEST (DrawerSlide, ReversesFromWhereItIsAndStopsWithoutAParent)
{
    Drawer d;
    d.slide.slideIn();
    d.frameAfter (8.0);
    d.frameAfter (100.0);
    const auto reached = d.slide.getPosition();
    ASSERT_GT (reached, 0.0f);
    ASSERT_LT (reached, 1.0f);

    d.slide.slideOut();
    d.frameAfter (8.0);
    EXPECT_FLOAT_EQ (d.slide.getPosition(), reached);
    d.frameAfter (300.0);
    EXPECT_FLOAT_EQ (d.slide.getPosition(), 0.0f);

    d.slide.slideIn();
    d.frameAfter (8.0);
    d.window.removeChildComponent (&d.drawer);
    d.steps.clear();
    Tick::stepTicksOf (d.drawer);
    EXPECT_FALSE (d.slide.isRunning());
    EXPECT_TRUE (d.steps.isEmpty());
}
