/*
 * Tests how a control title is fitted to its box, from the separate steps up to the finished
 * labels. A title is first tried on one line at shrinking sizes, then split in two and shrunk
 * further, and cut with an ellipsis when even the smallest size is too wide. The fitted size is
 * then snapped to a ladder of drawing sizes, so results carry both a fitted and an applied size.
 * Knobs and toggles share this path but use different settings and ladders. The last tests build
 * real controls and read the text and font back from their labels.
 */
#include "ui/widgets/RotaryKnobContainer.h"
#include "ui/text/TitleFitting.h"
#include "ui/widgets/ToggleButtonContainer.h"
#include "support/Screenshots.h"

#include <gtest/gtest.h>

namespace
{
// The narrowest box in which the text fits at this size.
int widthAt (const juce::String& text, float size)
{
    // Rounded up, since a box of whole pixels cut down from the measured width would be a fraction
    // too narrow for its own text.
    return (int) std::ceil (juce::Font (size, juce::Font::bold).getStringWidthFloat (text));
}
} // namespace

// A title without a break comes back with line1 empty and the whole text in line2, not the other
// way round.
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
    // The titles contain letters outside ASCII, which juce::String does not accept through its
    // plain char constructor, so they are read as UTF-8.
    const auto [line1, line2] = TitleFitting::splitIntoTwoLines (juce::String::fromUTF8 (c.title));
    EXPECT_EQ (line1, juce::String::fromUTF8 (c.line1));
    EXPECT_EQ (line2, juce::String::fromUTF8 (c.line2));
}

// Splitting three words shows the balance rule: "CONSERVACIÓN DE" over "ENERGÍA" has a wider
// longest line than "CONSERVACIÓN" over "DE ENERGÍA", so the second is chosen. The cases are named
// by index because GoogleTest names may hold only letters, digits and underscores, which rules out
// the titles themselves.
INSTANTIATE_TEST_SUITE_P (Titles, TitleFittingSplit, ::testing::Values (
    // A single word is never broken: it stays one line and shrinks.
    SplitCase { "RELEASE", "", "RELEASE" },
    SplitCase { "X", "", "X" },
    SplitCase { "DURCHSCHNITTSGRÖSSE", "", "DURCHSCHNITTSGRÖSSE" },
    SplitCase { "GLOBAL THRESHOLD", "GLOBAL", "THRESHOLD" },
    SplitCase { "ENERGY CONSERVATION", "ENERGY", "CONSERVATION" },
    SplitCase { "AUTO ATK MODE X", "AUTO ATK", "MODE X" },
    // A hyphen stays with the first part.
    SplitCase { "SOFT-AUSGANG", "SOFT-", "AUSGANG" },
    // Of several breaks, the one that keeps the wider line narrowest; no word is dropped.
    SplitCase { "CONSERVACIÓN DE ENERGÍA", "CONSERVACIÓN", "DE ENERGÍA" },
    SplitCase { "LIBERACIÓN POR FRECUENCIA", "LIBERACIÓN POR", "FRECUENCIA" }),
    [] (const auto& testInfo) { return "title_" + std::to_string (testInfo.index); });

// One fitted size with the size drawn for each kind of control. The steps are 14, 12, 10 and 8,
// and the toggle has 16 on top. A size no more than one pixel below a step goes up to it,
// otherwise down: 13 becomes 14, but 12.75 becomes 12. Below the ladder the result is 8, as for 6.
struct LadderCase
{
    float fitted;
    float knob;
    float toggle;
};

class TitleFittingLadder : public ::testing::TestWithParam<LadderCase> {};

TEST_P (TitleFittingLadder, SnapsFittedSizesToTheLadder)
{
    // The flag selects the ladder: false for the knob, true for the toggle with its extra step of
    // 16.
    const auto& c = GetParam();
    EXPECT_FLOAT_EQ (TitleFitting::snapToLadder (c.fitted, false), c.knob);
    EXPECT_FLOAT_EQ (TitleFitting::snapToLadder (c.fitted, true), c.toggle);
}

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
    // Guards the premise: if 13.5 also fitted this whole-pixel box, the search would stop there
    // and never reach 13.
    ASSERT_GT (widthAt (title, 13.5f), box);

    const auto fit = TitleFitting::fit (title, box, 20, TitleFitting::knobSettings (1.0f));
    EXPECT_FALSE (fit.twoLines);
    EXPECT_FLOAT_EQ (fit.fittedSize, 13.0f);
    // A single line may be drawn slightly wider than its box. Here 14 is used although even 13.5
    // was too wide; two-line titles do not get this allowance.
    EXPECT_FLOAT_EQ (fit.appliedSize, 14.0f);
    EXPECT_EQ (fit.text(), title);
}

TEST (TitleFitting, ToggleStepsWholePixelsAndSnapsFifteenToSixteen)
{
    const juce::String title ("CHANNEL LINK");
    const auto box = widthAt (title, 15.0f);
    // The title must be too wide at 16, or the search would stop there and 15 would not be
    // reached.
    ASSERT_GT (widthAt (title, 16.0f), box);

    const auto fit = TitleFitting::fit (title, box, 40, TitleFitting::toggleSettings (1.0f));
    EXPECT_FLOAT_EQ (fit.fittedSize, 15.0f);
    EXPECT_FLOAT_EQ (fit.appliedSize, 16.0f);
}

TEST (TitleFitting, TooWideForOneLineBreaksAndShrinksInQuarterSteps)
{
    const juce::String title ("GLOBAL THRESHOLD");
    // Both lines have to fit, so the box takes the wider of the two at the size the test aims for.
    const auto box = std::max (widthAt ("THRESHOLD", 10.25f), widthAt ("GLOBAL", 10.25f));
    // At 11, the smallest one-line size for a knob, the whole title is still too wide, which
    // forces the split. The next check makes sure that 10.5 fails too, leaving 10.25 as the first
    // quarter step that fits.
    ASSERT_GT (widthAt (title, 11.0f), box);
    ASSERT_GT (widthAt ("THRESHOLD", 10.5f), box);

    const auto fit = TitleFitting::fit (title, box, 25, TitleFitting::knobSettings (1.0f));
    EXPECT_TRUE (fit.twoLines);
    EXPECT_FLOAT_EQ (fit.fittedSize, 10.25f);
    // 10.25 is nearer to 10 than to 12 and goes down, so both lines still fit when drawn.
    EXPECT_FLOAT_EQ (fit.appliedSize, 10.0f);
    EXPECT_EQ (fit.text(), "GLOBAL\nTHRESHOLD");
}

TEST (TitleFitting, NothingFitsGivesTheSmallestSizeAndEllipses)
{
    const auto ellipsis = juce::String::charToString ((juce::juce_wchar) 0x2026);
    // Just wide enough for the first word at the knob's smallest size. The longer second word
    // cannot fit there and has to be cut.
    const auto box = widthAt ("ENERGY", 8.0f);

    const auto knob = TitleFitting::fit ("ENERGY CONSERVATION", box, 25, TitleFitting::knobSettings (1.0f));
    EXPECT_FLOAT_EQ (knob.fittedSize, 8.0f);
    EXPECT_FLOAT_EQ (knob.appliedSize, 8.0f);
    EXPECT_EQ (knob.line1, "ENERGY");
    // Checks the start and the end of the cut line but not how many letters remain, because that
    // depends on the font.
    EXPECT_TRUE (knob.line2.startsWith ("CONS") && knob.line2.endsWith (ellipsis)) << knob.line2;
    EXPECT_TRUE (TitleFitting::fitsWidth (knob.line2, knob.appliedSize, box));

    // The toggle goes below the ladder's last step before it cuts.
    const auto toggle = TitleFitting::fit ("ENERGY CONSERVATION", 5, 40, TitleFitting::toggleSettings (1.0f));
    EXPECT_FLOAT_EQ (toggle.fittedSize, 6.0f);
    // The ladder on its own would turn 6 into 8. Here the size stays at 6, since enlarging a text
    // that was already too wide would cut it even more.
    EXPECT_FLOAT_EQ (toggle.appliedSize, 6.0f);
    // Five pixels have no room for a letter beside the ellipsis, so the ellipsis stands alone.
    EXPECT_EQ (toggle.line1, ellipsis);
}

TEST (TitleFitting, TheBoxHeightLimitsTheSize)
{
    // One line needs a font no taller than twice the box; two lines need twice the font within it.
    const auto oneWord = TitleFitting::fit ("AB", 500, 5, TitleFitting::knobSettings (1.0f));
    EXPECT_FALSE (oneWord.twoLines);
    EXPECT_FLOAT_EQ (oneWord.fittedSize, 10.0f);

    // The width is ample, so the height decides: 2 x 5 = 10. Two lines would need 2 x 8 = 16
    // pixels even at their smallest size, so the title stays on one line, although 10 is below the
    // usual one-line minimum of 11.
    const auto twoWords = TitleFitting::fit ("AB CD", 500, 5, TitleFitting::knobSettings (1.0f));
    EXPECT_FALSE (twoWords.twoLines);
    EXPECT_FLOAT_EQ (twoWords.fittedSize, 10.0f);
}

TEST (TitleFitting, EmptyTitleOrSubPixelBoxFitsNothing)
{
    // An applied size of 0 is the result for nothing to draw. An empty title, a zero width and a
    // zero height each lead to it.
    EXPECT_FLOAT_EQ (TitleFitting::fit ({}, 100, 20, TitleFitting::knobSettings (1.0f)).appliedSize, 0.0f);
    EXPECT_FLOAT_EQ (TitleFitting::fit ("ATTACK", 0, 20, TitleFitting::knobSettings (1.0f)).appliedSize, 0.0f);
    EXPECT_FLOAT_EQ (TitleFitting::fit ("ATTACK", 100, 0, TitleFitting::knobSettings (1.0f)).appliedSize, 0.0f);
}

TEST (TitleFitting, ScaledSettingsScaleEverySize)
{
    // The unscaled knob values are 14, 0.5, 11 and 8. The step shrinks along with the sizes, so a
    // scaled interface tries the same number of sizes: 0.5 x 0.8 = 0.4.
    const auto s = TitleFitting::knobSettings (0.8f);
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
    // 9.5 would normally snap up to 10. This check makes sure that 10 is too wide here, so the fit
    // has to take the step below, 8, instead.
    ASSERT_GT (widthAt ("CONSERVATION", 10.0f), box);

    const auto fit = TitleFitting::fit (title, box, 40, TitleFitting::toggleSettings (1.0f));
    EXPECT_TRUE (fit.twoLines);
    EXPECT_FLOAT_EQ (fit.fittedSize, 9.5f);
    EXPECT_FLOAT_EQ (fit.appliedSize, 8.0f);
    EXPECT_TRUE (TitleFitting::fitsWidth (fit.line2, fit.appliedSize, box));
}

// The longest control title of each language, and titles that once lost letters or words.
struct LongTitleCase
{
    // Serves as the test name and as part of the screenshot's file name, so it must be unique and
    // limited to letters, digits and underscores.
    const char* language;
    const char* title;
};

class TitleFittingLongTitles : public ::testing::TestWithParam<LongTitleCase>
{
protected:
    // The label shows the whole title broken only between words, every line within its width; or, only at
    // the control's smallest size, lines cut with an ellipsis.
    static void expectWholeWordsOrEllipsis (const juce::Label& label, const juce::String& title, float smallestSize)
    {
        const auto ellipsis = juce::String::charToString ((juce::juce_wchar) 0x2026);
        const auto lines = juce::StringArray::fromLines (label.getText());
        const auto size = label.getFont().getHeight();
        // A failed ASSERT leaves only this helper, not the test that called it, so the other
        // control is still checked.
        ASSERT_LE (lines.size(), 2);

        // The size ladder may draw a line one pixel above the size it was fitted at (13 drawn at 14).
        for (const auto& line : lines)
            EXPECT_TRUE (TitleFitting::fitsWidth (line, size - 1.0f, label.getWidth())) << line << " at " << size;

        // A cut text cannot be compared with the title, so the only question left is whether the
        // control had already reached its smallest size.
        if (label.getText().contains (ellipsis))
        {
            EXPECT_NEAR (size, smallestSize, 1.0e-3f) << "cut before the smallest size";
            return;
        }

        // Undoes the line break. "SOFT-" and "AUSGANG" join directly because the hyphen was part
        // of the title, while other lines get back the space they were split at. A lost word, or a
        // break inside a word, therefore gives a text that differs from the title.
        const auto shown = lines.size() == 1 ? lines[0]
                         : lines[0].endsWithChar ('-') ? lines[0] + lines[1]
                                                       : lines[0] + " " + lines[1];
        EXPECT_EQ (shown, title);
    }
};

TEST_P (TitleFittingLongTitles, KnobAndToggleShowWholeWords)
{
    const auto title = juce::String::fromUTF8 (GetParam().title);

    RotaryKnobContainer knob (title);
    // Both heights are set before setSize, which runs the layout at once.
    knob.dialHeight = 70;
    knob.labelHeight = 25;
    knob.setSize (70, 100);
    expectWholeWordsOrEllipsis (knob.getTitleLabel(), title, TitleFitting::knobSettings (1.0f).smallestTwoLine);

    ToggleButtonContainer row (title);
    row.setSize (90, 40);
    expectWholeWordsOrEllipsis (row.getLabel(), title, TitleFitting::toggleSettings (1.0f).smallestTwoLine);

    // Groups the two controls for the picture. addAndMakeVisible does not take ownership, so they
    // remain locals of this test.
    juce::Component both;
    both.setSize (180, 110);
    both.addAndMakeVisible (knob);
    both.addAndMakeVisible (row);
    knob.setTopLeftPosition (5, 5);
    // The knob covers x from 5 to 75 and the row from 85 to 175, so they stand side by side inside
    // the 180 x 110 parent.
    row.setTopLeftPosition (85, 35);
    brisolan::test::saveScreenshotOnDarkBackground (both, juce::String ("title_fitting_") + GetParam().language);
}

INSTANTIATE_TEST_SUITE_P (Languages, TitleFittingLongTitles, ::testing::Values (
    LongTitleCase { "en", "ENERGY CONSERVATION" },
    LongTitleCase { "ru", "ЧАСТОТНОЕ ВОССТАНОВЛЕНИЕ" },
    LongTitleCase { "jp", "グローバル スレッショルド" },
    LongTitleCase { "pt", "LIBERAÇÃO POR FREQUÊNCIA" },
    LongTitleCase { "de", "ART DES SANFTEN SCHUTZES" },
    LongTitleCase { "es", "LIBERACIÓN POR FRECUENCIA" },
    LongTitleCase { "fr", "RELÂCHEMENT PAR FRÉQUENCE" },
    LongTitleCase { "ru_word", "ВОССТАНОВЛЕНИЕ" },
    LongTitleCase { "de_hyphen", "SOFT-AUSGANG" },
    LongTitleCase { "de_word", "FLANKENSTEILHEIT" },
    LongTitleCase { "fr_word", "RELÂCHEMENT" },
    LongTitleCase { "fr_three_words", "LIAISON DES CANAUX" },
    LongTitleCase { "fr_attack", "ATTAQUE PAR FRÉQUENCE" }),
    [] (const auto& testInfo) { return std::string (testInfo.param.language); });

TEST (TitleFitting, TitleLabelsDrawInTheWidthTheyWereFittedTo)
{
    RotaryKnobContainer knob ("Energy conservation");
    ToggleButtonContainer row ("Energy conservation");
    // A juce::Label has a border by default, which would take width away from the text after it
    // had been fitted to the full label width.
    EXPECT_TRUE (knob.getTitleLabel().getBorderSize().isEmpty());
    EXPECT_TRUE (row.getLabel().getBorderSize().isEmpty());
}
