/*
 * Covers how a label picks its colour, font and wrapped layout. A colour that is set gets matched
 * to a theme role, and refreshThemeColours later rebuilds it from that role and the remembered
 * alpha. The theme colours are globals shared with other tests, so each test that changes one puts
 * the saved value back.
 */
#include "ui/constants/TemplateConstantsV2.h"
#include "ui/widgets/LabelComponent.h"

#include <gtest/gtest.h>

namespace TC = TemplateConstantsV2;

TEST (LabelComponent, NewLabelIsBoldUnderlinedCentredInThePrimaryColour)
{
    LabelComponent label;
    EXPECT_EQ (label.getText(), "Label");
    EXPECT_TRUE (label.getFont().isBold());
    EXPECT_TRUE (label.getFont().isUnderlined());
    EXPECT_EQ (label.getTextColour(), TC::Text::PRIMARY);
    EXPECT_EQ (label.getColourRole(), LabelComponent::TextColourRole::Primary);
}

TEST (LabelComponent, ColourRoleFollowsTheThemeAtTheRememberedAlpha)
{
    const auto saved = TC::Text::SECONDARY;
    LabelComponent label ("Caption");
    // Matching ignores alpha: the role is Secondary and 0x80 is kept as 128 / 255. After the theme
    // changes to 0xFF336699, the refresh joins the new colour to the old alpha, giving 0x80336699.
    label.setTextColour (TC::Text::SECONDARY.withAlpha ((juce::uint8) 0x80));
    EXPECT_EQ (label.getColourRole(), LabelComponent::TextColourRole::Secondary);
    EXPECT_FLOAT_EQ (label.getRoleAlpha(), 128.0f / 255.0f);

    TC::Text::SECONDARY = juce::Colour (0xFF336699);
    label.refreshThemeColours();
    TC::Text::SECONDARY = saved;

    EXPECT_EQ (label.getTextColour(), juce::Colour (0x80336699));
}

TEST (LabelComponent, HintColourMatchesThePrimaryRoleFirst)
{
    const auto savedPrimary = TC::Text::PRIMARY, savedHint = TC::Text::HINT;
    TC::Text::PRIMARY = juce::Colour (0xFFFFFFFF);
    // Both theme colours now share one RGB value, so only the matching order decides the role. The
    // alpha is 0x99, which is 153 / 255 = 0.6.
    TC::Text::HINT = juce::Colour (0x99FFFFFF);

    LabelComponent label ("Hint");
    label.setTextColour (TC::Text::HINT);
    TC::Text::PRIMARY = savedPrimary;
    TC::Text::HINT = savedHint;

    EXPECT_EQ (label.getColourRole(), LabelComponent::TextColourRole::Primary);
    EXPECT_NEAR (label.getRoleAlpha(), 0.6f, 0.001f);
}

TEST (LabelComponent, UnmatchedColourIsCustomAndIgnoresThemeChanges)
{
    LabelComponent label ("Custom");
    label.setTextColour (juce::Colour (0xFF102030));
    EXPECT_EQ (label.getColourRole(), LabelComponent::TextColourRole::Custom);

    const auto saved = TC::Text::PRIMARY;
    TC::Text::PRIMARY = juce::Colour (0xFF000000);
    label.refreshThemeColours();
    TC::Text::PRIMARY = saved;
    EXPECT_EQ (label.getTextColour(), juce::Colour (0xFF102030));
}

TEST (LabelComponent, UnderlineFlagWinsOverTheGivenFont)
{
    LabelComponent label ("Text");
    label.setFont (juce::Font (14.0f, juce::Font::plain));
    EXPECT_TRUE (label.getFont().isUnderlined());
    // The flag outlives setFont; setUnderline is what turns it off.
    label.setUnderline (false);
    EXPECT_FALSE (label.getFont().isUnderlined());
}

TEST (LabelComponent, MeasuresWrappedHeightAndReusesTheLayout)
{
    LabelComponent label ("A sentence long enough to wrap over a few lines in a narrow box");
    const auto narrow = label.getPreferredHeightForWidth (80);
    const auto wide = label.getPreferredHeightForWidth (2000);
    EXPECT_GT (narrow, wide);

    // A width of 0 is measured as 1, so either call leaves 1 as the cached width.
    EXPECT_EQ (label.getPreferredHeightForWidth (0), label.getPreferredHeightForWidth (1));
    EXPECT_EQ (label.getCachedWidth(), 1);

    const auto* layoutBefore = &label.getCachedLayout();
    const auto lines = label.getCachedLayout().getNumLines();
    label.getPreferredHeightForWidth (1);
    EXPECT_EQ (&label.getCachedLayout(), layoutBefore);
    EXPECT_EQ (label.getCachedLayout().getNumLines(), lines);
}

TEST (LabelComponent, AsteriskPairsMarkBoldRunsThatAreMeasuredWithoutTheAsterisks)
{
    LabelComponent marked ("one **two** three");
    LabelComponent plain ("one two three");
    // New labels start bold and underlined. With a plain font and no underline on both, the
    // asterisks are the one difference left.
    marked.setUnderline (false);
    plain.setUnderline (false);
    marked.setFont (juce::Font (12.0f, juce::Font::plain));
    plain.setFont (juce::Font (12.0f, juce::Font::plain));

    marked.ensureTextLayoutForWidth (1000);
    plain.ensureTextLayoutForWidth (1000);

    const auto& line = marked.getCachedLayout().getLine (0);
    // Fatal on failure, because the lines below dereference runs by index. The runs are the text
    // before, inside and after the asterisks, so the bold one has index 1.
    ASSERT_EQ (line.runs.size(), 3);
    EXPECT_TRUE (line.runs[1]->font.isBold());
    EXPECT_FALSE (line.runs[0]->font.isBold());
    EXPECT_GT (marked.getCachedLayout().getWidth(), plain.getCachedLayout().getWidth());
    EXPECT_EQ (marked.getText(), "one **two** three");
}
