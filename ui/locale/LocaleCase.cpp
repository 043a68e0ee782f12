/*
 * Converts through ICU's Unicode string and back; the root locale applies no single language's
 * rules, so i becomes plain I.
 */
#include "ui/locale/LocaleCase.h"

#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <string>

juce::String LocaleCase::toUpper (const juce::String& text)
{
    if (text.isEmpty())
        return text;

    auto mapped = icu::UnicodeString::fromUTF8 (text.toRawUTF8());
    mapped.toUpper (icu::Locale::getRoot());
    std::string utf8;
    mapped.toUTF8String (utf8);
    return juce::String::fromUTF8 (utf8.data(), (int) utf8.size());
}
