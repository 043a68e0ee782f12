#include "ui/text/TypedNumber.h"

#include "ui/locale/LocaleManager.h"

#include <cmath>

namespace
{
bool isDigit (juce::juce_wchar c) { return c >= '0' && c <= '9'; }
} // namespace

bool TypedNumber::languageWritesDecimalComma (const juce::String& languageCode)
{
    const auto language = languageCode.toLowerCase().upToFirstOccurrenceOf ("_", false, false).upToFirstOccurrenceOf ("-", false, false);
    return language == "de" || language == "fr" || language == "es" || language == "pt" || language == "ru";
}

std::optional<double> TypedNumber::read (const juce::String& text, const juce::String& languageCode)
{
    const auto commaIsDecimal = languageWritesDecimalComma (languageCode);
    const auto chars = text.trimStart();
    const auto length = chars.length();
    int i = 0;
    const auto at = [&chars, length] (int index) { return index < length ? chars[index] : (juce::juce_wchar) 0; };
    const auto digitsFrom = [&at] (int index)
    {
        int count = 0;
        while (isDigit (at (index + count)))
            ++count;
        return count;
    };

    juce::String number;

    if (at (i) == '+' || at (i) == '-')
        number << juce::String::charToString (at (i++));

    int digits = 0;
    bool decimalMarkSeen = false;

    for (;;)
    {
        const auto c = at (i);

        if (isDigit (c))
        {
            number << juce::String::charToString (c);
            ++digits;
            ++i;
            continue;
        }

        const auto isMark = c == '.' || c == ',';

        if (! isMark)
            break;

        const auto following = digitsFrom (i + 1);

        // A comma between digits that is followed by exactly three groups thousands where the comma is no
        // decimal mark of the language.
        if (c == ',' && ! commaIsDecimal && ! decimalMarkSeen && digits > 0 && following == 3)
        {
            ++i;
            continue;
        }

        if (decimalMarkSeen)
        {
            if (following > 0)
                return std::nullopt;
            break;
        }

        if (following == 0 && digits == 0)
            return std::nullopt;

        decimalMarkSeen = true;
        number << ".";
        ++i;
    }

    if (digits == 0)
        return std::nullopt;

    // An exponent counts only when digits follow it: "3e" is 3 and an "e" unit.
    if ((at (i) == 'e' || at (i) == 'E'))
    {
        auto j = i + 1;
        juce::String exponent ("e");

        if (at (j) == '+' || at (j) == '-')
            exponent << juce::String::charToString (at (j++));

        if (digitsFrom (j) > 0)
        {
            for (; isDigit (at (j)); ++j)
                exponent << juce::String::charToString (at (j));
            number << exponent;
        }
    }

    auto p = number.getCharPointer();
    const auto value = juce::CharacterFunctions::readDoubleValue (p);

    if (! std::isfinite (value))
        return std::nullopt;

    return value;
}

std::optional<double> TypedNumber::readInCurrentLanguage (const juce::String& text)
{
    return read (text, LocaleManager::getInstance().getCurrentLanguage());
}
