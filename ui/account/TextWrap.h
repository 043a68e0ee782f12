#pragma once

#include <juce_graphics/juce_graphics.h>

// Line breaks for texts the framework's text layout cannot wrap: it breaks lines only at white space, so a
// Japanese sentence, which has none, runs past its box. Breaks go at spaces where there are any, else
// between two characters of a script written without spaces, never before closing punctuation.
class TextWrap
{
public:
    // The text with line breaks where the words no longer fit the width; spaces at a break are dropped.
    static juce::String breakLines (const juce::String& text, const juce::Font& font, float width);

    static bool isUnspacedScript (juce::juce_wchar c);
    static bool mayNotStartLine (juce::juce_wchar c);
};
