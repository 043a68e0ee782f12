/*
 * Tests a knob with a value label and a title: number formatting, typed entry, layout, title
 * wrapping and drawing. Typed text goes through commitTypedValue, which reads a number by the
 * current language's rules, moves the slider, and rewrites the label from the slider's value. The
 * layout follows from the component's size and the two height fields, which therefore have to be
 * set before setSize.
 */
#include "ui/constants/TemplateConstantsV2.h"
#include "ui/locale/LocaleManager.h"
#include "ui/widgets/RotaryKnobContainer.h"
#include "WidgetTestSupport.h"

#include <gtest/gtest.h>

struct FormatCase
{
    double value;
    int decimals;
    const char* shown;
};

class RotaryKnobFormat : public ::testing::TestWithParam<FormatCase> {};

TEST_P (RotaryKnobFormat, ShowsExactlyTheDecimalsOrAWholeNumberRoundedAwayFromZero)
{
    const auto& c = GetParam();
    EXPECT_EQ (RotaryKnobContainer::formatValue (c.value, c.decimals), c.shown);
}

// The halves 2.5 and -2.5 tell rounding away from zero from rounding to even, which would give 2
// and -2. Tests are named by index because a test name may not hold the dots and minus signs of
// the values.
INSTANTIATE_TEST_SUITE_P (Values, RotaryKnobFormat, ::testing::Values (
    FormatCase { 2.5, 0, "3" },
    FormatCase { -2.5, 0, "-3" },
    FormatCase { 0.49, 0, "0" },
    FormatCase { 0.5, 2, "0.50" },
    FormatCase { 0.5, 1, "0.5" },
    FormatCase { -12.345, 2, "-12.35" },
    FormatCase { 4000.0, 3, "4000.000" }),
    [] (const auto& testInfo) { return "case_" + std::to_string (testInfo.index); });

class RotaryKnobEntry : public ::testing::Test
{
protected:
    RotaryKnobContainer knob { "Threshold" };
};

TEST_F (RotaryKnobEntry, ANewKnobShowsTheMiddleValue)
{
    EXPECT_EQ (knob.getValueLabel().getText(), "0.5");
    EXPECT_EQ (knob.getTitleLabel().getText(), "THRESHOLD");
}

TEST_F (RotaryKnobEntry, TypedNumberWithUnitSetsTheValueInTheKnobsFormat)
{
    knob.setRange (0.0, 10.0, 0.1);
    knob.setValue (7.0);
    // The unit after the number is skipped, and the label shows the bare value.
    knob.commitTypedValue ("3.5 dB");
    EXPECT_DOUBLE_EQ (knob.getSlider().getValue(), 3.5);
    EXPECT_EQ (knob.getValueLabel().getText(), "3.5");
}

TEST_F (RotaryKnobEntry, TextWithoutANumberOnlyRestoresTheDisplay)
{
    knob.setRange (0.0, 10.0, 0.1);
    knob.setValue (7.0);
    knob.commitTypedValue ("loud");
    EXPECT_DOUBLE_EQ (knob.getSlider().getValue(), 7.0);
    // The typed word must not stay in the label, so the display is written again from the
    // unchanged value.
    EXPECT_EQ (knob.getValueLabel().getText(), "7.0");
}

// Out of range is taken as the nearest end of the range, as a preset file's value is; what is no number
// (or none a double holds) changes nothing.
TEST_F (RotaryKnobEntry, OutOfRangeEntriesAreClampedAndUnreadableOnesChangeNothing)
{
    knob.setRange (20.0, 20000.0, 1.0);
    knob.setDecimalPlaces (0);

    const std::pair<const char*, double> cases[] = {
        { "25000", 20000.0 }, { "19", 20.0 }, { "-50", 20.0 }, { "0.5", 20.0 }, { "1e400", 4000.0 }, { "letters", 4000.0 },
        { "1e3", 1000.0 }, { "1,000,000 Hz", 20000.0 },
    };

    for (const auto& [typed, expected] : cases)
    {
        // Starting each case from 4000 makes an ignored entry visible, and keeps one case from
        // hiding the failure of the next.
        knob.setValue (4000.0);
        knob.commitTypedValue (typed);
        EXPECT_DOUBLE_EQ (knob.getSlider().getValue(), expected) << typed;
        EXPECT_EQ (knob.getValueLabel().getText(), juce::String (juce::roundToInt (expected))) << typed;
    }
}

// "1,5" from a user whose language writes a decimal comma is one and a half.
TEST_F (RotaryKnobEntry, ReadsTheDecimalCommaOfTheLanguageShown)
{
    knob.setRange (0.0, 10.0, 0.01);
    knob.setDecimalPlaces (2);

    for (const auto* language : { "de", "fr", "es", "pt", "ru" })
    {
        LocaleManager::getInstance().loadLocale (language);
        knob.setValue (7.0);
        // Read as a grouping mark, the comma would give 15, which the range would cut to 10.
        knob.commitTypedValue ("1,5");
        EXPECT_DOUBLE_EQ (knob.getSlider().getValue(), 1.5) << language;
        EXPECT_EQ (knob.getValueLabel().getText(), "1.50") << language;
    }

    // The locale manager is shared by the whole test program, so the language must go back for
    // tests that read commas as grouping marks.
    LocaleManager::getInstance().loadLocale ("en");
}

TEST_F (RotaryKnobEntry, EditingThroughTheLabelCommitsOnTextChange)
{
    knob.setRange (0.0, 10.0, 0.1);
    auto& label = const_cast<juce::Label&> (knob.getValueLabel());
    // Synchronous notification runs the commit before setText returns, so the slider can be
    // checked without a message loop.
    label.setText ("2.5", juce::sendNotificationSync);
    EXPECT_DOUBLE_EQ (knob.getSlider().getValue(), 2.5);
}

struct KnobLayoutCase
{
    const char* name;
    int width, height, dialHeight, labelHeight;
    juce::Rectangle<int> dial, value, title;
};

class RotaryKnobLayout : public ::testing::TestWithParam<KnobLayoutCase> {};

TEST_P (RotaryKnobLayout, PlacesDialValueAndTitle)
{
    const auto& c = GetParam();
    RotaryKnobContainer knob ("Mix");
    knob.dialHeight = c.dialHeight;
    knob.labelHeight = c.labelHeight;
    // Assigning the height fields lays nothing out by itself; the size change does.
    knob.setSize (c.width, c.height);

    EXPECT_EQ (knob.getSlider().getBounds(), c.dial);
    EXPECT_EQ (knob.getValueLabel().getBounds(), c.value);
    EXPECT_EQ (knob.getTitleLabel().getBounds(), c.title);
}

// The title begins 5 below the dial: 100 + 5 = 105, or 70 + 5 = 75. With a height of 60 the dial
// is cut to 60 and the title is held at the bottom edge with no height. The 50 by 20 value box is
// centred on the dial, as in (70 - 50) / 2 = 10 and (70 - 20) / 2 = 25.
INSTANTIATE_TEST_SUITE_P (Sizes, RotaryKnobLayout, ::testing::Values (
    KnobLayoutCase { "defaults", 100, 125, 100, 20, { 0, 0, 100, 100 }, { 25, 40, 50, 20 }, { 0, 105, 100, 20 } },
    KnobLayoutCase { "inner_column", 70, 100, 70, 25, { 0, 0, 70, 70 }, { 10, 25, 50, 20 }, { 0, 75, 70, 25 } },
    KnobLayoutCase { "no_room_for_title", 100, 60, 100, 20, { 0, 0, 100, 60 }, { 25, 20, 50, 20 }, { 0, 60, 100, 0 } }),
    [] (const auto& testInfo) { return std::string (testInfo.param.name); });

TEST (RotaryKnobTitle, TwoLineTitleGrowsItsBoxAndRelayoutIsStable)
{
    RotaryKnobContainer knob ("Global threshold");
    knob.dialHeight = 70;
    knob.labelHeight = 25;
    knob.setSize (70, 100);

    const auto text = knob.getTitleLabel().getText();
    const auto bounds = knob.getTitleLabel().getBounds();
    ASSERT_EQ (text, "GLOBAL\nTHRESHOLD");

    const auto size = knob.getTitleLabel().getFont().getHeight();
    // Two lines need 2.2 times the font height, and labelHeight is the least the box gets. A font
    // height of 12 would give 26, just over 25.
    EXPECT_EQ (bounds.getHeight(), std::max (25, (int) std::floor (2.2f * size)));

    // Going wide and back must rebuild the same line break and box, so no layout may depend on the
    // one before it.
    knob.setSize (200, 100);
    knob.setSize (70, 100);
    EXPECT_EQ (knob.getTitleLabel().getText(), text);
    EXPECT_EQ (knob.getTitleLabel().getBounds(), bounds);
}

TEST (RotaryKnobTitle, ScaledKnobStartsFromScaledHeights)
{
    RotaryKnobContainer knob ("Carrier freq", 0.8f);
    EXPECT_EQ (knob.dialHeight, 80);
    EXPECT_EQ (knob.labelHeight, 16);
    // The font shrinks less than the box: 0.8 to the power 0.8 is about 0.837, giving roughly 15.1
    // instead of 14.4.
    EXPECT_NEAR (knob.getValueLabel().getFont().getHeight(), 18.0f * std::pow (0.8f, 0.8f), 0.01f);
}

TEST (RotaryKnobDrawing, MiddleValuePutsTheMarkerAtTwelveOclockAndDisabledShowsTrackOnly)
{
    RotaryKnobContainer knob ("Drive");
    knob.setSize (100, 125);
    auto& slider = knob.getSlider();

    const auto image = widgets_test::render (slider);
    // Radius 43.4 around (50, 50): the marker sits at (50, 6.6), in the value arc's end.
    EXPECT_EQ (image.getPixelAt (50, 7).withAlpha ((juce::uint8) 0xFF), TemplateConstantsV2::RotaryKnob::TICK_MARKER.withAlpha ((juce::uint8) 0xFF));
    EXPECT_TRUE (image.getPixelAt (50, 50).isTransparent());

    // The value arc covers the lower-left start of the track; the upper-right half shows the faint track.
    const auto arcPixel = image.getPixelAt (15, 75);
    const auto trackPixel = image.getPixelAt (85, 75);
    EXPECT_GT (arcPixel.getAlpha(), trackPixel.getAlpha());

    slider.setEnabled (false);
    const auto disabled = widgets_test::render (slider);
    // The two points mirror each other about the vertical axis, both about 43 from the centre.
    // With no value arc on the left, they show the same track colour.
    EXPECT_EQ (disabled.getPixelAt (15, 75), disabled.getPixelAt (85, 75));
    EXPECT_NE (disabled.getPixelAt (50, 7).withAlpha ((juce::uint8) 0xFF), TemplateConstantsV2::RotaryKnob::TICK_MARKER.withAlpha ((juce::uint8) 0xFF));
}
