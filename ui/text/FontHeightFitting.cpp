#include "ui/text/FontHeightFitting.h"

float fitFontHeight (const juce::String& text, float storedHeight, float availableWidth)
{
    for (auto f = storedHeight;; f -= 0.5f)
    {
        if (f <= 9.0f)
            return 9.0f;

        if (juce::Font (f, juce::Font::bold).getStringWidthFloat (text) <= availableWidth)
            return f;
    }
}
