/*
 * Checks that a text's font height shrinks from the start size until the width fits, with 9 as the
 * floor even from a start of 8.
 */
#include "ui/text/FontHeightFitting.h"

#include <gtest/gtest.h>

TEST (FontHeightFitting, ShrinksInHalfPixelStepsDownToNine)
{
    const juce::String text ("LOUDNESS METER");
    const auto width14 = juce::Font (14.0f, juce::Font::bold).getStringWidthFloat (text);
    EXPECT_FLOAT_EQ (fitFontHeight (text, 16.0f, width14), 14.0f);
    EXPECT_FLOAT_EQ (fitFontHeight (text, 16.0f, 1.0f), 9.0f);
    EXPECT_FLOAT_EQ (fitFontHeight (text, 8.0f, 1000.0f), 9.0f);
}
