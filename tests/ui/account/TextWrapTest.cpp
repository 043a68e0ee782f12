#include "ui/account/TextWrap.h"
#include "ui/locale/LocaleTypeface.h"

#include <gtest/gtest.h>

// Lines of texts the framework's layout cannot wrap by itself: every line fits, none starts with closing
// punctuation, and nothing is lost but the spaces at the breaks.

namespace
{
struct WrapCase
{
    const char* label;
    const char* text;
    float width;
    int minimumLines;
};

class TextWrapLines : public ::testing::TestWithParam<WrapCase>
{
};

TEST_P (TextWrapLines, FitTheWidthAndKeepEveryCharacter)
{
    LocaleTypeface::installAsDefault();
    const auto& c = GetParam();
    const juce::Font font (14.0f);
    const auto text = juce::String (juce::CharPointer_UTF8 (c.text));
    const auto broken = TextWrap::breakLines (text, font, c.width);
    const auto lines = juce::StringArray::fromLines (broken);

    EXPECT_GE (lines.size(), c.minimumLines);
    for (const auto& line : lines)
    {
        EXPECT_FALSE (line.isEmpty());
        if (line.length() > 1)
        {
            EXPECT_LE (font.getStringWidthFloat (line), c.width) << line;
        }
        EXPECT_FALSE (TextWrap::mayNotStartLine (line[0])) << line;
    }
    EXPECT_EQ (broken.removeCharacters (" \n"), text.removeCharacters (" \n"));
}

INSTANTIATE_TEST_SUITE_P (Texts, TextWrapLines, ::testing::Values (
    WrapCase { "short_text_stays_whole", "Continue", 300.0f, 1 },
    WrapCase { "english_breaks_at_spaces", "Before you continue, please review the Terms of Service, Privacy Policy, and software license terms.", 200.0f, 3 },
    WrapCase { "japanese_without_spaces",
               "\xe7\xb6\x9a\xe8\xa1\x8c\xe3\x81\x99\xe3\x82\x8b\xe5\x89\x8d\xe3\x81\xab\xe3\x80\x81\xe5\x88\xa9\xe7\x94\xa8\xe8\xa6\x8f\xe7\xb4\x84\xe3\x80\x81"
               "\xe3\x83\x97\xe3\x83\xa9\xe3\x82\xa4\xe3\x83\x90\xe3\x82\xb7\xe3\x83\xbc\xe3\x83\x9d\xe3\x83\xaa\xe3\x82\xb7\xe3\x83\xbc\xe3\x80\x81"
               "\xe3\x82\xbd\xe3\x83\x95\xe3\x83\x88\xe3\x82\xa6\xe3\x82\xa7\xe3\x82\xa2\xe4\xbd\xbf\xe7\x94\xa8\xe8\xa8\xb1\xe8\xab\xbe\xe6\x9d\xa1\xe4\xbb\xb6"
               "\xe3\x82\x92\xe3\x81\x94\xe7\xa2\xba\xe8\xaa\x8d\xe3\x81\x8f\xe3\x81\xa0\xe3\x81\x95\xe3\x81\x84\xe3\x80\x82",
               160.0f, 3 },
    WrapCase { "explicit_breaks_kept", "first line\nsecond line", 400.0f, 2 }),
    [] (const auto& testInfo) { return std::string (testInfo.param.label); });
} // namespace
