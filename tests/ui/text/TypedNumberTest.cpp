/*
 * Checks how typed text becomes a number when the comma may be a decimal or a thousands separator,
 * depending on the language. One table holds the expected result for both conventions, and every
 * text is read in all seven languages.
 */
#include "ui/text/TypedNumber.h"

#include <gtest/gtest.h>

namespace
{
struct TypedCase
{
    const char* typed;
    std::optional<double> withDecimalPoint;   // en, jp
    std::optional<double> withDecimalComma;   // de, fr, es, pt, ru
};

// An empty result means the text is refused. A comma before exactly three digits is the ambiguous
// case: "1,000" is 1000 or 1.0 depending on the language, while "1,5" and "12,3456" are decimals
// in both. Reading stops at the first character that cannot continue the number, so "3e" gives 3
// and "1-2" gives 1. "1e400" is refused because it overflows a double.
const TypedCase typedCases[] = {
    { "1,5", 1.5, 1.5 },
    { "-3,25 dB", -3.25, -3.25 },
    { "1.5", 1.5, 1.5 },
    { "3.5 dB", 3.5, 3.5 },
    { "1,000", 1000.0, 1.0 },
    { "1,000.5", 1000.5, std::nullopt },
    { "1.000,5", std::nullopt, std::nullopt },
    { "1,5,3", std::nullopt, std::nullopt },
    { "12,3456", 12.3456, 12.3456 },
    { ",5", 0.5, 0.5 },
    { ".5", 0.5, 0.5 },
    { "5.", 5.0, 5.0 },
    { "1e3", 1000.0, 1000.0 },
    { "2,5e1", 25.0, 25.0 },
    { "3e", 3.0, 3.0 },
    { "  -2", -2.0, -2.0 },
    { "+7ms", 7.0, 7.0 },
    { "1-2", 1.0, 1.0 },
    { "9999", 9999.0, 9999.0 },
    { "1e400", std::nullopt, std::nullopt },
    { "", std::nullopt, std::nullopt },
    { "abc", std::nullopt, std::nullopt },
    { "-", std::nullopt, std::nullopt },
    { ".", std::nullopt, std::nullopt },
    { ",", std::nullopt, std::nullopt },
    { "dB 3", std::nullopt, std::nullopt },
};

const char* const languages[] = { "en", "jp", "de", "fr", "es", "pt", "ru" };

TEST (TypedNumber, ReadsEachTextInEveryLanguage)
{
    for (const auto* language : languages)
    {
        const auto comma = TypedNumber::languageWritesDecimalComma (language);

        for (const auto& c : typedCases)
        {
            const auto expected = comma ? c.withDecimalComma : c.withDecimalPoint;
            const auto read = TypedNumber::read (c.typed, language);
            // Must be an ASSERT: the value is dereferenced below whenever one is expected.
            ASSERT_EQ (read.has_value(), expected.has_value()) << language << " \"" << c.typed << "\"";

            if (expected)
            {
                EXPECT_DOUBLE_EQ (*read, *expected) << language << " \"" << c.typed << "\"";
            }
        }
    }
}

TEST (TypedNumber, TheDecimalCommaLanguages)
{
    // Upper case and a region after "_" or "-" make no difference.
    for (const auto* language : { "de", "fr", "es", "pt", "ru", "DE", "pt_BR", "fr-CA" })
        EXPECT_TRUE (TypedNumber::languageWritesDecimalComma (language)) << language;

    for (const auto* language : { "en", "jp", "", "ja" })
        EXPECT_FALSE (TypedNumber::languageWritesDecimalComma (language)) << language;
}
} // namespace
