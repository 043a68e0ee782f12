/*
 * Pins how a title is fitted to its box: tried on one line at falling sizes, then broken into two
 * lines, then snapped to a short ladder of drawn sizes. Two tables cover splitting and snapping
 * alone, and the other tests run the whole fit, where fittedSize is the size that was measured and
 * appliedSize the one to draw at. Box widths are measured from the font at run time, so the
 * expected sizes do not hang on one machine's bold typeface.
 */
#include "ui/widgets/RotaryKnobContainer.h"
#include "ui/widgets/TitleFitting.h"
#include "ui/widgets/ToggleButtonContainer.h"

#include <gtest/gtest.h>

namespace
{
// The narrowest box in which the text fits at this size.
int widthAt (const juce::String& text, float size)
{
    // Rounded up, so that a text of fractional width still fits a box of whole pixels.
    return (int) std::ceil (juce::Font (size, juce::Font::bold).getStringWidthFloat (text));
}
} // namespace

struct SplitCase
{
    const char* title;
    const char* line1;
    const char* line2;
};

class TitleFittingSplit : public ::testing::TestWithParam<SplitCase> {};

TEST_P (TitleFittingSplit, BreaksTitlesAsTheControlPanelShowsThem)
{
    const auto& c = GetParam();
    // The titles hold accented letters, so they must be decoded as UTF-8 and not passed as plain
    // char strings.
    const auto [line1, line2] = TitleFitting::splitIntoTwoLines (juce::String::fromUTF8 (c.title));
    EXPECT_EQ (line1, juce::String::fromUTF8 (c.line1));
    EXPECT_EQ (line2, juce::String::fromUTF8 (c.line2));
}

// One word is halved with the shorter part first: seven letters give 3 and 4, one letter gives 0
// and 1, hence the empty first line for "X". Two words take a line each, three show only the first
// two, and four are paired.
INSTANTIATE_TEST_SUITE_P (Titles, TitleFittingSplit, ::testing::Values (
    SplitCase { "RELEASE", "REL", "EASE" },
    SplitCase { "X", "", "X" },
    SplitCase { "GLOBAL THRESHOLD", "GLOBAL", "THRESHOLD" },
    SplitCase { "ENERGY CONSERVATION", "ENERGY", "CONSERVATION" },
    SplitCase { "SOFT SAFETY TYPE", "SOFT", "SAFETY" },
    SplitCase { "AUTO ATK MODE X", "AUTO ATK", "MODE X" },
    // A first word too long for a line: cut after nine characters, the rest below, nothing lost.
    SplitCase { "DURCHSCHNITTSGRÖSSE", "DURCHSCHN", "ITTSGRÖSSE" },
    SplitCase { "CONSERVACIÓN DE ENERGÍA", "CONSERVAC", "IÓN DE ENERGÍA" }),
    [] (const auto& testInfo) { return "title_" + std::to_string (testInfo.index); });

struct LadderCase
{
    float fitted;
    float knob;
    float toggle;
};

class TitleFittingLadder : public ::testing::TestWithParam<LadderCase> {};

TEST_P (TitleFittingLadder, SnapsFittedSizesToTheLadder)
{
    const auto& c = GetParam();
    // The flag opens the 16 rung, which only toggles have.
    EXPECT_FLOAT_EQ (TitleFitting::snapToLadder (c.fitted, false), c.knob);
    EXPECT_FLOAT_EQ (TitleFitting::snapToLadder (c.fitted, true), c.toggle);
}

// The inputs sit on both sides of each switch: 13 rises to 14 but 12.75 falls to 12, 11 rises to
// 12 but 10.5 falls to 10, 9 rises to 10 but 8.75 falls to 8. The lowest rung is 8, so even 6 is
// raised to it.
INSTANTIATE_TEST_SUITE_P (Sizes, TitleFittingLadder, ::testing::Values (
    LadderCase { 16.0f, 14.0f, 16.0f },
    LadderCase { 15.0f, 14.0f, 16.0f },
    LadderCase { 14.5f, 14.0f, 14.0f },
    LadderCase { 13.0f, 14.0f, 14.0f },
    LadderCase { 12.75f, 12.0f, 12.0f },
    LadderCase { 11.0f, 12.0f, 12.0f },
    LadderCase { 10.5f, 10.0f, 10.0f },
    LadderCase { 9.0f, 10.0f, 10.0f },
    LadderCase { 8.75f, 8.0f, 8.0f },
    LadderCase { 6.0f, 8.0f, 8.0f }),
    [] (const auto& testInfo) { return "size_" + std::to_string (testInfo.index); });

TEST (TitleFitting, OneLineFitAtThirteenIsDrawnAtFourteen)
{
    const juce::String title ("LOOKAHEAD TIME");
    const auto box = widthAt (title, 13.0f);
    // Makes sure that the half step above 13 is too wide; otherwise the search would stop there
    // and the expected size would be wrong.
    ASSERT_GT (widthAt (title, 13.5f), box);

    const auto fit = TitleFitting::fit (title, box, 20, TitleFitting::knobSettings (1.0f));
    EXPECT_FALSE (fit.twoLines);
    EXPECT_FLOAT_EQ (fit.fittedSize, 13.0f);
    EXPECT_FLOAT_EQ (fit.appliedSize, 14.0f);
    EXPECT_EQ (fit.text(), title);
}

TEST (TitleFitting, ToggleStepsWholePixelsAndSnapsFifteenToSixteen)
{
    const juce::String title ("CHANNEL LINK");
    const auto box = widthAt (title, 15.0f);
    // Toggles step by whole pixels, so with 16 too wide the next size tried is 15.
    ASSERT_GT (widthAt (title, 16.0f), box);

    const auto fit = TitleFitting::fit (title, box, 40, TitleFitting::toggleSettings (1.0f));
    EXPECT_FLOAT_EQ (fit.fittedSize, 15.0f);
    EXPECT_FLOAT_EQ (fit.appliedSize, 16.0f);
}

TEST (TitleFitting, TooWideForOneLineBreaksAndShrinksInQuarterSteps)
{
    const juce::String title ("GLOBAL THRESHOLD");
    // Each line is measured by itself and the wider one sets the box.
    const auto box = std::max (widthAt ("THRESHOLD", 10.25f), widthAt ("GLOBAL", 10.25f));
    // 11 is the smallest one-line size for a knob, so a title too wide at 11 has to go to two
    // lines. There 10.5 is too wide as well, which leaves 10.25 as the first quarter step that
    // fits.
    ASSERT_GT (widthAt (title, 11.0f), box);
    ASSERT_GT (widthAt ("THRESHOLD", 10.5f), box);

    const auto fit = TitleFitting::fit (title, box, 25, TitleFitting::knobSettings (1.0f));
    EXPECT_TRUE (fit.twoLines);
    EXPECT_FLOAT_EQ (fit.fittedSize, 10.25f);
    EXPECT_FLOAT_EQ (fit.appliedSize, 10.0f);
    EXPECT_EQ (fit.text(), "GLOBAL\nTHRESHOLD");
}

TEST (TitleFitting, NothingFitsGivesTheSmallestTwoLineSize)
{
    // No size fits five pixels, so the search ends at its floor: 8 for knobs, 6 for toggles.
    const auto knob = TitleFitting::fit ("ENERGY CONSERVATION", 5, 25, TitleFitting::knobSettings (1.0f));
    EXPECT_FLOAT_EQ (knob.fittedSize, 8.0f);
    EXPECT_FLOAT_EQ (knob.appliedSize, 8.0f);

    const auto toggle = TitleFitting::fit ("ENERGY CONSERVATION", 5, 40, TitleFitting::toggleSettings (1.0f));
    EXPECT_FLOAT_EQ (toggle.fittedSize, 6.0f);
}

TEST (TitleFitting, TheBoxHeightLimitsTheSize)
{
    // One line needs a font no taller than twice the box; two lines need twice the font within it.
    const auto fit = TitleFitting::fit ("AB", 500, 5, TitleFitting::knobSettings (1.0f));
    // A height of 5 allows one line up to size 10, below the knob's one-line minimum of 11, and
    // two lines up to 2.5, below the floor of 8. The floor is returned although it does not fit.
    EXPECT_TRUE (fit.twoLines);
    EXPECT_FLOAT_EQ (fit.fittedSize, 8.0f);
}

TEST (TitleFitting, EmptyTitleOrSubPixelBoxFitsNothing)
{
    // A size of 0 means there is nothing to draw; each call spoils one argument and keeps the
    // others usable.
    EXPECT_FLOAT_EQ (TitleFitting::fit ({}, 100, 20, TitleFitting::knobSettings (1.0f)).appliedSize, 0.0f);
    EXPECT_FLOAT_EQ (TitleFitting::fit ("ATTACK", 0, 20, TitleFitting::knobSettings (1.0f)).appliedSize, 0.0f);
    EXPECT_FLOAT_EQ (TitleFitting::fit ("ATTACK", 100, 0, TitleFitting::knobSettings (1.0f)).appliedSize, 0.0f);
}

TEST (TitleFitting, ScaledSettingsScaleEverySize)
{
    const auto s = TitleFitting::knobSettings (0.8f);
    // The unscaled values are 14, 0.5, 11 and 8, so 0.8 times each gives the numbers below.
    EXPECT_FLOAT_EQ (s.startSize, 11.2f);
    EXPECT_FLOAT_EQ (s.oneLineStep, 0.4f);
    EXPECT_FLOAT_EQ (s.smallestOneLine, 8.8f);
    EXPECT_FLOAT_EQ (s.smallestTwoLine, 6.4f);
}

TEST (TitleFitting, TwoLineTitleIsNeverSnappedUpPastItsBox)
{
    const juce::String title ("ENERGY CONSERVATION");
    const auto box = widthAt ("CONSERVATION", 9.5f);
    ASSERT_GT (widthAt ("CONSERVATION", 9.75f), box);
    // By the ladder alone 9.5 would rise to 10, where this word no longer fits, so the size has to
    // drop to 8 instead.
    ASSERT_GT (widthAt ("CONSERVATION", 10.0f), box);

    const auto fit = TitleFitting::fit (title, box, 40, TitleFitting::toggleSettings (1.0f));
    EXPECT_TRUE (fit.twoLines);
    EXPECT_FLOAT_EQ (fit.fittedSize, 9.5f);
    EXPECT_FLOAT_EQ (fit.appliedSize, 8.0f);
    EXPECT_TRUE (TitleFitting::fitsWidth (fit.line2, fit.appliedSize, box));
}

TEST (TitleFitting, TitleLabelsDrawInTheWidthTheyWereFittedTo)
{
    RotaryKnobContainer knob ("Energy conservation");
    ToggleButtonContainer row ("Energy conservation");
    // A juce::Label has a border by default, which would take width away from the text after it
    // was fitted to the full box.
    EXPECT_TRUE (knob.getTitleLabel().getBorderSize().isEmpty());
    EXPECT_TRUE (row.getLabel().getBorderSize().isEmpty());
}
