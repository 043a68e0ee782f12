#pragma once

#include <juce_graphics/juce_graphics.h>

// The interface font: a family that holds Latin, Cyrillic and Japanese glyphs, so that the interface's own
// texts in every language are drawn in one face. A character it lacks (in a name the user typed) is drawn
// with a system face that has it (FontFallbackLookAndFeel).
class LocaleTypeface
{
public:
    // Makes the font-fallback look-and-feel the default one, which every font of the interface resolves
    // through, and such a family its default sans-serif typeface. Message thread; the family is looked for
    // once per process. Without a suitable family the framework's default sans-serif face stays.
    static void installAsDefault();

    // The family installed, or an empty string.
    static juce::String familyName();

private:
    static juce::String findFamily();
};
