#pragma once

#include <juce_core/juce_core.h>

#include <optional>

// A number as a user types it into a value field: the number the text starts with (a unit or anything else
// may follow), read with the decimal mark of the user's language. A point is a decimal mark in every
// language, since the fields show their values with one; a comma is the decimal mark in the languages that
// write it so, and elsewhere too unless exactly three digits follow it (then it groups thousands). A text
// whose number goes on past a second mark ("1.000,5", "1,5,3") is not read at all, rather than read as a
// different number.
class TypedNumber
{
public:
    static bool languageWritesDecimalComma (const juce::String& languageCode);

    // Nothing when the text starts with no number, or with one beyond the range of a double.
    static std::optional<double> read (const juce::String& text, const juce::String& languageCode);

    // The same in the language the interface shows now.
    static std::optional<double> readInCurrentLanguage (const juce::String& text);
};
