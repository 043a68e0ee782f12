/*
 * Pins the choices a card makes about its radius, fill, backing and pastel colours, then checks
 * whole pictures of it pixel by pixel. Tests of a choice ask the card's query methods; tests of
 * painting render it into an image and read that back. The picture tests rest on two comparisons:
 * a card that has already painted against one that never has, and a clipped paint against a full
 * one. Tests that need a light theme hold a ScopedTheme local, so the lines above it run in the
 * dark theme and those below it in the light one.
 */
#include "ui/constants/TemplateConstantsV2.h"
#include "ui/widgets/RoundedPanelBase.h"
#include "WidgetTestSupport.h"
#include "support/ImageDrawRecorder.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace RP = TemplateConstantsV2::RoundedPanel;

TEST (RoundedPanelBase, RadiusIsLimitedByHalfTheSize)
{
    RoundedPanelBase card;
    // The shorter side sets the limit: half of 20 is 10. With no width the limit is 0, so the
    // radius collapses instead of keeping its last value.
    card.setSize (40, 20);
    EXPECT_FLOAT_EQ (card.getEffectiveRadius(), 10.0f);
    card.setSize (0, 20);
    EXPECT_FLOAT_EQ (card.getEffectiveRadius(), 0.0f);
}

TEST (RoundedPanelBase, InsetSectionHasNoFillInADarkTheme)
{
    RoundedPanelBase card;
    card.setSurfaceStyle (RoundedPanelBase::insetSection);
    // With the border off, the centre pixel at (30, 30) can be coloured by the fill alone.
    card.setBorderThickness (0.0f);
    card.setSize (60, 60);
    EXPECT_TRUE (widgets_test::render (card).getPixelAt (30, 30).isTransparent());

    // No setter is called between the two renders, so the fill has to be chosen from the theme in
    // force at paint time.
    widgets_test::ScopedTheme light (widgets_test::lightBackground);
    EXPECT_FALSE (widgets_test::render (card).getPixelAt (30, 30).isTransparent());
}

TEST (RoundedPanelBase, HiddenBackgroundWithoutBorderShowsNothingAndNeverABacking)
{
    RoundedPanelBase card;
    card.setBackgroundHidden (true);
    card.setBorderThickness (0.0f);
    // Both backing switches are on, so the false below can come only from the card showing neither
    // fill nor border.
    card.setMobileBacking (true);
    card.setMobileBackingForced (true);
    card.setSize (60, 60);

    EXPECT_FALSE (card.shouldPaintBacking());
    EXPECT_TRUE (widgets_test::render (card).getPixelAt (30, 30).isTransparent());
}

TEST (RoundedPanelBase, StackedOnlyOnACardThatShowsSomething)
{
    RoundedPanelBase outer, invisible, inner;
    outer.addChildComponent (invisible);
    invisible.addChildComponent (inner);
    // The middle card shows nothing and cannot count, so the true below has to come from the outer
    // card, two levels up.
    invisible.setBackgroundHidden (true);
    invisible.setBorderThickness (0.0f);

    EXPECT_TRUE (inner.isStackedOnCard());
    // The inner card is left alone: its answer must follow the present state of its ancestors.
    outer.setBackgroundHidden (true);
    outer.setBorderThickness (0.0f);
    EXPECT_FALSE (inner.isStackedOnCard());
}

TEST (RoundedPanelBase, BackingNeedsTheThemeSwitchUnlessForcedAndLightOnlyWaitsForLight)
{
    RoundedPanelBase card;
    card.setMobileBacking (true);
    // Asking for a backing is not enough while the theme's own switch is off; forcing it gets past
    // that switch.
    EXPECT_FALSE (card.shouldPaintBacking());
    card.setMobileBackingForced (true);
    EXPECT_TRUE (card.shouldPaintBacking());

    // Light-only outranks forcing: with both set, the dark theme still gives no backing.
    card.setMobileBackingLightOnly (true);
    EXPECT_FALSE (card.shouldPaintBacking());
    widgets_test::ScopedTheme light (widgets_test::lightBackground);
    EXPECT_TRUE (card.shouldPaintBacking());
}

TEST (RoundedPanelBase, ZeroOffsetsUseTheSlotsNonZeroOffsetsShiftThePastel)
{
    RoundedPanelBase card;
    // The first argument counts slots from zero, so 0 gives FILL_1 and 1 gives FILL_2; the second
    // picks the stacked set.
    EXPECT_EQ (card.getBackingColour (0, false), RP::MOBILE_BACKING_BASE_FILL_1);
    EXPECT_EQ (card.getBackingColour (1, true), RP::MOBILE_BACKING_STACKED_FILL_2);

    card.setBasePastelOffset (0.5f);
    const auto shifted = card.getBackingColour (0, false);
    // A shifted colour is measured against the gradient colour, not the slot, and 173 is 0xAD, the
    // alpha also used for the lighter shift in the next test.
    EXPECT_EQ (shifted.getAlpha(), 173);
    EXPECT_LT (shifted.getSaturation(), RP::BG_GRADIENT_1.getSaturation());
    EXPECT_GT (shifted.getBrightness(), RP::BG_GRADIENT_1.getBrightness());
}

TEST (RoundedPanelBase, PastelShiftFollowsItsFormula)
{
    const auto colour = juce::Colour::fromHSV (0.6f, 0.8f, 0.5f, 1.0f);

    const auto lighter = RoundedPanelBase::shiftTowardsPastel (colour, 1.0f, 0xAD);
    // A full positive shift keeps 35% of the saturation, 0.8 to 0.28, and moves the brightness 18%
    // of the way to 1, 0.5 to 0.59. The tolerance absorbs rounding to eight-bit channels.
    EXPECT_NEAR (lighter.getSaturation(), 0.8f * 0.35f, 0.01f);
    EXPECT_NEAR (lighter.getBrightness(), 0.5f + 0.18f * 0.5f, 0.01f);

    const auto deeper = RoundedPanelBase::shiftTowardsPastel (colour, -1.0f, 0xB8);
    // The negative direction is no mirror image: saturation covers 35% of the gap to 1, 0.8 to
    // 0.87, while brightness is scaled by 0.82, 0.5 to 0.41.
    EXPECT_NEAR (deeper.getSaturation(), 0.8f + 0.35f * 0.2f, 0.01f);
    EXPECT_NEAR (deeper.getBrightness(), 0.5f * 0.82f, 0.01f);
    EXPECT_EQ (deeper.getAlpha(), 0xB8);
}

namespace
{
// Images of different size never match, which also keeps the reads from b within its bounds. The
// caller must pass an area that lies inside the images.
bool samePixels (const juce::Image& a, const juce::Image& b, juce::Rectangle<int> area)
{
    if (a.getBounds() != b.getBounds())
        return false;

    const juce::Image::BitmapData da (a, juce::Image::BitmapData::readOnly), db (b, juce::Image::BitmapData::readOnly);

    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (da.getPixelColour (x, y) != db.getPixelColour (x, y))
                return false;

    return true;
}

// The image starts out transparent and the clip is set before painting, so pixels outside the clip
// stay transparent. Compare the result with a full paint only within the clip.
juce::Image paintClipped (RoundedPanelBase& card, juce::Rectangle<int> clip)
{
    juce::Image image (juce::Image::ARGB, card.getWidth(), card.getHeight(), true);
    juce::Graphics g (image);
    g.reduceClipRegion (clip);
    card.paintEntireComponent (g, true);
    return image;
}

struct CardChange
{
    const char* what;
    std::function<void (RoundedPanelBase&)> apply;
    // Used for the renders after the change; the "scale" case has an empty apply and differs in
    // this alone.
    float scale = 1.0f;
};
} // namespace

TEST (RoundedPanelBase, AChangedCardPaintsAsAFreshCardWould)
{
    const std::vector<CardChange> changes {
        { "resize", [] (RoundedPanelBase& c) { c.setSize (140, 70); } },
        { "border", [] (RoundedPanelBase& c) { c.setBorderThickness (3.0f); } },
        { "square corners", [] (RoundedPanelBase& c) { c.setRoundedCorners (false); } },
        { "theme tint", [] (RoundedPanelBase& c) { c.setThemeTintFill (true, 0.9f, 0.2f); } },
        { "scale", [] (RoundedPanelBase&) {}, 2.0f },
    };

    for (const auto& change : changes)
    {
        SCOPED_TRACE (change.what);
        // Only one of the two has painted before the change, so a stale picture kept from that
        // first paint would show as a difference. Both get the same setters in the same order.
        RoundedPanelBase changed, fresh;
        changed.setSize (90, 60);
        const auto before = widgets_test::render (changed);

        change.apply (changed);
        fresh.setSize (90, 60);
        change.apply (fresh);

        const auto after = widgets_test::render (changed, change.scale);
        const auto expected = widgets_test::render (fresh, change.scale);
        EXPECT_TRUE (samePixels (after, expected, expected.getBounds()));
        // Guards against a change that does nothing, which would pass the line above. For "resize"
        // the different bounds settle it.
        EXPECT_FALSE (samePixels (after, before, before.getBounds()));
    }
}

TEST (RoundedPanelBase, AThemeChangeRedrawsTheCardWithoutBeingTold)
{
    RoundedPanelBase card;
    card.setSurfaceStyle (RoundedPanelBase::nestedCard);
    card.setSize (80, 80);
    const auto dark = widgets_test::render (card);

    widgets_test::ScopedTheme light (widgets_test::lightBackground);
    // Built under the light theme, so it has never painted a dark picture.
    RoundedPanelBase fresh;
    fresh.setSurfaceStyle (RoundedPanelBase::nestedCard);
    fresh.setSize (80, 80);

    const auto redrawn = widgets_test::render (card);
    EXPECT_TRUE (samePixels (redrawn, widgets_test::render (fresh), redrawn.getBounds()));
    EXPECT_FALSE (samePixels (redrawn, dark, dark.getBounds()));
}

TEST (RoundedPanelBase, APartialRepaintLeavesWhatAFullOneWould)
{
    RoundedPanelBase card;
    card.setBorderThickness (2.0f);
    card.setSize (200, 120);
    const auto full = paintClipped (card, card.getLocalBounds());

    // The clips take in a rounded corner with its border, an odd-sized patch of the interior, the
    // far corner up to the last pixel, and a single row across the full width.
    for (const auto clip : { juce::Rectangle<int> (0, 0, 30, 30), juce::Rectangle<int> (57, 41, 13, 9),
                             juce::Rectangle<int> (180, 100, 20, 20), juce::Rectangle<int> (0, 60, 200, 1) })
    {
        SCOPED_TRACE (clip.toString());
        const auto partial = paintClipped (card, clip);
        EXPECT_TRUE (samePixels (partial, full, clip));
    }
}

// A small repaint hands the renderer only the part of the card's picture it covers: given the whole picture,
// the renderer sets up a clip as large as the picture for every repaint, however small.
TEST (RoundedPanelBase, APartialRepaintCopiesOnlyThePartOfThePictureItCovers)
{
    RoundedPanelBase card;
    card.setBorderThickness (2.0f);
    card.setSize (400, 300);

    const auto paint = brisolan::test::paintRecorded (card, { 57, 41, 13, 9 });
    // With nothing recorded, the area limit below would hold without proving anything.
    ASSERT_FALSE (paint.drawn.empty());
    // The limit is 117 pixels, against 120000 for the whole 400 by 300 card.
    EXPECT_LE (paint.largestDrawnArea(), 13 * 9);
}
