#include "ui/constants/TemplateConstantsV2.h"
#include "ui/widgets/RoundedPanelBase.h"
#include "WidgetTestSupport.h"

#include <gtest/gtest.h>

namespace RP = TemplateConstantsV2::RoundedPanel;

TEST (RoundedPanelBase, RadiusIsLimitedByHalfTheSize)
{
    RoundedPanelBase card;
    card.setSize (40, 20);
    EXPECT_FLOAT_EQ (card.getEffectiveRadius(), 10.0f);
    card.setSize (0, 20);
    EXPECT_FLOAT_EQ (card.getEffectiveRadius(), 0.0f);
}

TEST (RoundedPanelBase, InsetSectionHasNoFillInADarkTheme)
{
    RoundedPanelBase card;
    card.setSurfaceStyle (RoundedPanelBase::insetSection);
    card.setBorderThickness (0.0f);
    card.setSize (60, 60);
    EXPECT_TRUE (widgets_test::render (card).getPixelAt (30, 30).isTransparent());

    widgets_test::ScopedTheme light (widgets_test::lightBackground);
    EXPECT_FALSE (widgets_test::render (card).getPixelAt (30, 30).isTransparent());
}

TEST (RoundedPanelBase, HiddenBackgroundWithoutBorderShowsNothingAndNeverABacking)
{
    RoundedPanelBase card;
    card.setBackgroundHidden (true);
    card.setBorderThickness (0.0f);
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
    invisible.setBackgroundHidden (true);
    invisible.setBorderThickness (0.0f);

    EXPECT_TRUE (inner.isStackedOnCard());
    outer.setBackgroundHidden (true);
    outer.setBorderThickness (0.0f);
    EXPECT_FALSE (inner.isStackedOnCard());
}

TEST (RoundedPanelBase, BackingNeedsTheThemeSwitchUnlessForcedAndLightOnlyWaitsForLight)
{
    RoundedPanelBase card;
    card.setMobileBacking (true);
    EXPECT_FALSE (card.shouldPaintBacking());
    card.setMobileBackingForced (true);
    EXPECT_TRUE (card.shouldPaintBacking());

    card.setMobileBackingLightOnly (true);
    EXPECT_FALSE (card.shouldPaintBacking());
    widgets_test::ScopedTheme light (widgets_test::lightBackground);
    EXPECT_TRUE (card.shouldPaintBacking());
}

TEST (RoundedPanelBase, ZeroOffsetsUseTheSlotsNonZeroOffsetsShiftThePastel)
{
    RoundedPanelBase card;
    EXPECT_EQ (card.getBackingColour (0, false), RP::MOBILE_BACKING_BASE_FILL_1);
    EXPECT_EQ (card.getBackingColour (1, true), RP::MOBILE_BACKING_STACKED_FILL_2);

    card.setBasePastelOffset (0.5f);
    const auto shifted = card.getBackingColour (0, false);
    EXPECT_EQ (shifted.getAlpha(), 173);
    EXPECT_LT (shifted.getSaturation(), RP::BG_GRADIENT_1.getSaturation());
    EXPECT_GT (shifted.getBrightness(), RP::BG_GRADIENT_1.getBrightness());
}

TEST (RoundedPanelBase, PastelShiftFollowsItsFormula)
{
    const auto colour = juce::Colour::fromHSV (0.6f, 0.8f, 0.5f, 1.0f);

    const auto lighter = RoundedPanelBase::shiftTowardsPastel (colour, 1.0f, 0xAD);
    EXPECT_NEAR (lighter.getSaturation(), 0.8f * 0.35f, 0.01f);
    EXPECT_NEAR (lighter.getBrightness(), 0.5f + 0.18f * 0.5f, 0.01f);

    const auto deeper = RoundedPanelBase::shiftTowardsPastel (colour, -1.0f, 0xB8);
    EXPECT_NEAR (deeper.getSaturation(), 0.8f + 0.35f * 0.2f, 0.01f);
    EXPECT_NEAR (deeper.getBrightness(), 0.5f * 0.82f, 0.01f);
    EXPECT_EQ (deeper.getAlpha(), 0xB8);
}
