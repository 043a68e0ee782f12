/*
 * Checks upper-casing of UTF-8 words from seven languages while the C locale is active, and that
 * the process locale stays as it was.
 */
#include "ui/locale/LocaleCase.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

namespace
{
struct Word
{
    const char* language;
    const char* text;
    const char* upper;
};

// The German pair grows from five letters to six, so replacing characters one for one would not
// do.
const Word words[] = {
    { "en", "output ceiling", "OUTPUT CEILING" },
    { "fr", "désactivé", "DÉSACTIVÉ" },
    { "es", "diseño de gráficos", "DISEÑO DE GRÁFICOS" },
    { "pt", "configurações de áudio", "CONFIGURAÇÕES DE ÁUDIO" },
    { "de", "größe", "GRÖSSE" },
    { "ru", "настройки ёмкости", "НАСТРОЙКИ ЁМКОСТИ" },
    { "ja", "設定 dB", "設定 DB" },
};

juce::String utf8 (const char* text)
{
    return juce::String (juce::CharPointer_UTF8 (text));
}
} // namespace

TEST (LocaleCase, UpperCasesEveryLanguageUnderTheCLocaleAndLeavesTheLocaleAlone)
{
    // The application runs in "C"; a host may have set any locale, which the upper-casing must not touch.
    const std::string before = std::setlocale (LC_ALL, "C");
    // The locale name was copied into a std::string because a later setlocale call may overwrite
    // the returned buffer.
    for (const auto& word : words)
    {
        SCOPED_TRACE (word.language);
        EXPECT_EQ (LocaleCase::toUpper (utf8 (word.text)), utf8 (word.upper));
        // Text already in capitals must come back unchanged.
        EXPECT_EQ (LocaleCase::toUpper (utf8 (word.upper)), utf8 (word.upper));
    }
    EXPECT_EQ (std::string (std::setlocale (LC_ALL, nullptr)), before);
    EXPECT_EQ (LocaleCase::toUpper ({}), juce::String());
}
