/*
 * Exercises the scrolling text state first on its own and then inside the label that drives it.
 * The state tests set width, offset and rest counter directly, step it with advance(), and judge
 * painting by which image columns received ink. The label tests put a real label in a desktop
 * window and check when it scrolls, what restarts the scroll, and where its colour and text come
 * from. The numbers shared by both halves are a rest of 30 ticks and a gap of 60 pixels between
 * the two drawn copies.
 */
#include "ui/text/MarqueeTextState.h"
#include "ui/widgets/ScrollingNameLabel.h"
#include "ui/widgets/WidgetTestSupport.h"

#include <gtest/gtest.h>

namespace
{
// Sets the width by hand instead of measuring, so the tick counts do not depend on the installed
// fonts. Switching scrolling on leaves the offset at 0 with a full rest ahead.
MarqueeTextState scrollingText (int width)
{
    MarqueeTextState marquee;
    marquee.textWidth = width;
    marquee.setScrolling (true);
    return marquee;
}

// The columns of the image in which something was drawn.
juce::Range<int> inkColumns (const juce::Image& image)
{
    // A first of -1 means no ink has been found yet. Drawn alpha is enough to count, so the image
    // has to start out transparent.
    int first = -1, last = -1;

    for (int x = 0; x < image.getWidth(); ++x)
        for (int y = 0; y < image.getHeight(); ++y)
            if (image.getPixelAt (x, y).getAlpha() > 0)
            {
                if (first < 0)
                    first = x;
                last = x;
                // One inked pixel settles the column, so this leaves the row loop and goes on with
                // the next x.
                break;
            }

    // The empty range starts at 0, so the callers' checks for a start of at least 10 or 28 also
    // fail when nothing was drawn at all.
    if (first < 0)
        return {};

    // juce::Range excludes its end, hence the + 1: ink in columns 10 to 69 gives { 10, 70 }.
    return { first, last + 1 };
}
} // namespace

TEST (MarqueeTextState, MeasuresWholePixelsAndNothingForEmptyText)
{
    const juce::Font font (14.0f);
    MarqueeTextState marquee;

    marquee.measure (font, "Preset name");
    EXPECT_EQ (marquee.textWidth, (int) std::ceil (font.getStringWidthFloat ("Preset name")));

    marquee.measure (font, {});
    EXPECT_EQ (marquee.textWidth, 0);
    EXPECT_FALSE (marquee.overflows (10));
}

TEST (MarqueeTextState, OverflowsOnlyWhenWiderThanItsArea)
{
    MarqueeTextState marquee;
    marquee.textWidth = 180;

    // Equal width still fits; one pixel less does not. An area of width 0 counts as not
    // overflowing, although 180 is wider, so a collapsed label does not start to scroll.
    EXPECT_FALSE (marquee.overflows (180));
    EXPECT_TRUE (marquee.overflows (179));
    EXPECT_FALSE (marquee.overflows (0));
}

TEST (MarqueeTextState, RestsThenMovesOnePixelPerTickThenWrapsWithANewRest)
{
    auto marquee = scrollingText (200);

    // advance() returns whether the position changed, so the 30 rest ticks return false and leave
    // the offset at 0.
    for (int i = 0; i < 30; ++i)
        ASSERT_FALSE (marquee.advance()) << "rest tick " << i;

    EXPECT_FLOAT_EQ (marquee.offset, 0.0f);

    // Runs to offset 259. One full cycle is the text width plus the gap, 200 + 60 = 260, at which
    // point the second copy stands exactly where the first one began.
    for (int i = 1; i < 260; ++i)
    {
        ASSERT_TRUE (marquee.advance());
        ASSERT_NEAR (marquee.offset, (float) i, 1.0e-3f);
    }

    // The wrap counts as a change and returns true, even though the offset is back at 0. It also
    // reloads the rest counter, which is why the next call returns false.
    EXPECT_TRUE (marquee.advance()); // the 260th moving tick wraps
    EXPECT_FLOAT_EQ (marquee.offset, 0.0f);
    EXPECT_EQ (marquee.pauseTicksRemaining, 30);
    EXPECT_FALSE (marquee.advance());
}

TEST (MarqueeTextState, SwitchingScrollingRestartsButRepeatingItDoesNot)
{
    auto marquee = scrollingText (100);
    // Skips the rest so that the two calls below move at once and leave an offset that a restart
    // would visibly clear.
    marquee.pauseTicksRemaining = 0;
    marquee.advance();
    marquee.advance();

    // Setting the state it already has must leave the position alone; only the change from off to
    // on starts again from 0 with a new rest.
    marquee.setScrolling (true);
    EXPECT_GT (marquee.offset, 0.0f);

    marquee.setScrolling (false);
    marquee.setScrolling (true);
    EXPECT_FLOAT_EQ (marquee.offset, 0.0f);
    EXPECT_EQ (marquee.pauseTicksRemaining, 30);
}

TEST (MarqueeTextState, ZeroRateStepsLikeOneHertz)
{
    auto marquee = scrollingText (100);
    // The step is the speed divided by the rate. A rate of 0 is treated as 1, which avoids the
    // division by zero and moves the full 30 pixels of one second in a single tick.
    marquee.timerHz = 0;
    marquee.pauseTicksRemaining = 0;
    marquee.advance();
    EXPECT_FLOAT_EQ (marquee.offset, 30.0f);
}

TEST (MarqueeTextState, ScrollingDrawsTwoCopiesOneGapApartClippedToTheArea)
{
    const juce::String text ("WWWWWWWWWW");
    const juce::Font font (14.0f);

    MarqueeTextState marquee;
    marquee.measure (font, text);
    marquee.setScrolling (true);
    // Assigned after setScrolling, because switching scrolling on puts the offset back to 0.
    marquee.offset = 5.0f;

    juce::Image image (juce::Image::ARGB, 400, 20, true);
    {
        // The inner block ends the graphics context before the pixels are read.
        juce::Graphics g (image);
        g.setFont (font);
        g.setColour (juce::Colours::white);
        marquee.paint (g, text, { 10, 0, 60, 20 }, juce::Justification::centred);
    }

    const auto ink = inkColumns (image);
    // The area covers x from 10 to 70. With an offset of 5 the text begins at x = 5 and runs past
    // the right edge, so ink outside these limits would mean that the clipping is missing on one
    // side.
    EXPECT_GE (ink.getStart(), 10);
    EXPECT_LE (ink.getEnd(), 70);

    // Far enough along, the second copy comes into the area from the right.
    marquee.offset = (float) marquee.textWidth + 60.0f - 20.0f;
    // Without this the ink of the first painting would still be counted.
    image.clear (image.getBounds());
    {
        juce::Graphics g (image);
        g.setFont (font);
        g.setColour (juce::Colours::white);
        marquee.paint (g, text, { 10, 0, 60, 20 }, juce::Justification::centred);
    }

    // The offset is textWidth + 40, so the first copy ends at 10 - 40 = -30, out of view, and the
    // second begins at 10 - 40 + 60 = 30. The two pixels of slack allow for glyph edges that reach
    // past their origin.
    EXPECT_GE (inkColumns (image).getStart(), 28);
}

TEST (MarqueeTextState, EmptyAreaOrTextDrawsNothing)
{
    MarqueeTextState marquee;
    juce::Image image (juce::Image::ARGB, 50, 20, true);
    {
        juce::Graphics g (image);
        g.setColour (juce::Colours::white);
        // Both calls draw into the same image, since neither a zero-width area nor an empty text
        // may leave a mark.
        marquee.paint (g, "text", { 0, 0, 0, 20 }, juce::Justification::centred);
        marquee.paint (g, {}, { 0, 0, 50, 20 }, juce::Justification::centred);
    }
    EXPECT_TRUE (inkColumns (image).isEmpty());
}

// Holds a 200-pixel label with insets of 10 on both sides, which leaves 180 pixels for the text.
// The window is visible and on the desktop, so JUCE regards the label as showing.
class ScrollingNameLabelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        window.setSize (400, 40);
        window.setVisible (true);
        window.addToDesktop (0);
        window.addAndMakeVisible (label);
        label.setBounds (0, 0, 200, 20);
        label.setHorizontalInsets (10, 10);
    }

    // A text whose measured width is exactly the wanted number of pixels, give or take the font.
    static juce::String textOfWidth (int pixels, const juce::Font& font)
    {
        juce::String text;

        // Tests the width with one more letter before adding it, so the result does not exceed the
        // limit and a further "i" would. It is empty if a single "i" is already too wide.
        while ((int) std::ceil (font.getStringWidthFloat (text + "i")) <= pixels)
            text << "i";

        return text;
    }

    void TearDown() override { window.removeFromDesktop(); }

    // Declared before the label and therefore destroyed after it; the label takes itself out of
    // this parent in its own destructor.
    juce::Component window;
    ScrollingNameLabel label;
};

TEST_F (ScrollingNameLabelTest, ScrollsOnlyWhenTheTextIsWiderThanTheSpaceBetweenTheInsets)
{
    const juce::Font font (14.0f);
    const auto fitting = textOfWidth (180, font);
    label.setText (fitting);
    EXPECT_FALSE (label.getMarquee().scrolling);

    // Two wide letters add more than the one "i" that no longer fitted, so the text is now over
    // 180 pixels.
    label.setText (fitting + "WW");
    EXPECT_TRUE (label.getMarquee().scrolling);

    // A width of 20 minus two insets of 10 leaves nothing, and a zero area does not scroll however
    // long the text is.
    label.setSize (20, 20);
    EXPECT_FALSE (label.getMarquee().scrolling);
}

TEST_F (ScrollingNameLabelTest, SameTextKeepsTheScrollPositionAndHidingKeepsIt)
{
    label.setText ("A preset name far too long to fit between the insets of this label");
    ASSERT_TRUE (label.getMarquee().scrolling);

    // More steps than the 30 rest ticks, so the label has begun to move and there is a position to
    // lose.
    for (int i = 0; i < 40; ++i)
        Tick::stepTicksOf (label);

    const auto offset = label.getMarquee().offset;
    ASSERT_GT (offset, 0.0f);

    label.setText ("A preset name far too long to fit between the insets of this label");
    EXPECT_FLOAT_EQ (label.getMarquee().offset, offset);

    // Hiding stops the ticking but not the scroll state, so showing the label again carries on
    // from the same offset.
    label.setVisible (false);
    EXPECT_FALSE (label.isTicking());
    label.setVisible (true);
    EXPECT_TRUE (label.isTicking());
    EXPECT_FLOAT_EQ (label.getMarquee().offset, offset);
}

TEST_F (ScrollingNameLabelTest, FixedColourSurvivesThemeRefreshProviderDoesNot)
{
    auto provided = juce::Colours::red;
    // The lambda refers to the local variable, so assigning to it later changes what the provider
    // returns. The label picks that up when its theme colours are refreshed.
    label.setColourProvider ([&provided] { return provided; });
    EXPECT_EQ (label.getTextColour(), juce::Colours::red);

    provided = juce::Colours::green;
    label.refreshThemeColours();
    EXPECT_EQ (label.getTextColour(), juce::Colours::green);

    // A fixed colour takes the place of the provider: the refresh below must not bring in yellow.
    label.setTextColour (juce::Colours::blue);
    provided = juce::Colours::yellow;
    label.refreshThemeColours();
    EXPECT_EQ (label.getTextColour(), juce::Colours::blue);
}

TEST_F (ScrollingNameLabelTest, FollowsABoundValueThroughItsFormatter)
{
    juce::Value name ("first");
    // Binding formats and shows the current value at once, without waiting for a change.
    label.bindToValue (name, [] (const juce::String& raw) { return raw.toUpperCase(); });
    EXPECT_EQ (label.getText(), "FIRST");

    name = "second";
    // juce::Value tells its listeners through the message queue, so the label has the new text
    // only after the messages have been delivered.
    widgets_test::pumpMessages();
    EXPECT_EQ (label.getText(), "SECOND");
}
