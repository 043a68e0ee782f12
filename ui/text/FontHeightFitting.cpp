/*
 * Tries each height from the stored one down and returns the first that fits: 14, 13.5, 13.
 */
#include "ui/text/FontHeightFitting.h"

float fitFontHeight (const juce::String& text, float storedHeight, float availableWidth)
{
    for (auto f = storedHeight;; f -= 0.5f)
    {
        // Tested before measuring, so the loop ends for any text.
        if (f <= smallestFittedFontHeight)
            return smallestFittedFontHeight;

        if (juce::Font (f, juce::Font::bold).getStringWidthFloat (text) <= availableWidth)
            return f;
    }
}
