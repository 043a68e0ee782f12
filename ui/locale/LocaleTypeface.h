#pragma once

#include <juce_graphics/juce_graphics.h>

// The interface font. JUCE 7 draws each text with one typeface and has no per-glyph fallback, so the
// default sans-serif typeface must itself hold Latin, Cyrillic and Japanese glyphs.
class LocaleTypeface
{
public:
    // Makes such a family the default sans-serif typeface of the default look-and-feel, which every
    // font of the interface resolves through. Message thread; the work is done once per process.
    // Without a suitable font on the system nothing changes.
    static void installAsDefault();

    // The family installed, or an empty string.
    static juce::String familyName();

private:
    static juce::String findFamily();
};
