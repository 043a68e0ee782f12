#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A text that starts with a pictograph ("☁️ Cloud Sync"). The framework draws no colour emoji on Linux
// and a missing glyph takes no width, so the words after such a symbol would move with the font. Texts
// like this are drawn as a fixed-width symbol slot followed by the words: the words keep their place
// whether or not the symbol's glyph exists.
class LeadingSymbol
{
public:
    struct Parts
    {
        juce::String symbol; // the pictograph with its variation selectors and joiners; may be empty
        juce::String words;  // the rest, without the space that separated it
    };

    static Parts split (const juce::String& text);

    static bool isPictograph (juce::juce_wchar c);

    // The width of the slot for a font: the same whether the glyph exists or not.
    static int slotWidth (const juce::Font& font);

    // True when every visible character of the symbol has a glyph in the font.
    static bool canDraw (const juce::Font& font, const juce::String& symbol);

    // Draws the symbol centred in the slot when it can be drawn, else a small dot in the colour set.
    static void drawInSlot (juce::Graphics&, const juce::String& symbol, const juce::Font& font, juce::Rectangle<int> slot);
};
