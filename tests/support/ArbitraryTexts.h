#pragma once

#include <juce_core/juce_core.h>

#include <ostream>
#include <string>
#include <vector>

// Names and values a host, a server or another editor may hand the product, each of a kind one of its
// writers once wrote in a form its own reader refused: names no XML name can be, control characters,
// characters beyond the basic plane, markup and escapes. The round-trip tests of every reader and writer
// pair drive the same texts through write, read and write again.
namespace brisolan::test
{
struct ArbitraryText
{
    const char* label;
    std::string utf8;

    juce::String text() const { return juce::String (juce::CharPointer_UTF8 (utf8.c_str())); }
};

inline void PrintTo (const ArbitraryText& text, std::ostream* out) { *out << text.label; }

inline std::string everyControlCharacter()
{
    std::string text;
    for (char c = 1; c < 0x20; ++c)
        text += c;
    return text;
}

// The text as an XML file carries it back: each character XML cannot hold (a control character but tab,
// line feed and carriage return, U+FFFE, U+FFFF) reads back as the replacement character.
inline juce::String asXmlCarriesIt (const juce::String& text)
{
    juce::String carried;

    for (auto c : text)
        carried += (c < 0x20 && c != '\t' && c != '\n' && c != '\r') || c == 0xfffe || c == 0xffff ? (juce::juce_wchar) 0xfffd : c;

    return carried;
}

inline const std::vector<ArbitraryText>& arbitraryTexts()
{
    static const std::vector<ArbitraryText> texts {
        { "plain", "threshold" },
        { "space", "a b" },
        { "space_between_words", "x y" },
        { "latin_ligature", "\xc4\xb2" },
        { "beyond_the_basic_plane", "a\xf0\x90\x80\x80" },
        { "accented", "\xc3\xa9t\xc3\xa9" },
        { "bell", "\x07" },
        { "every_control_character", everyControlCharacter() },
        { "delete", "\x7f" },
        { "markup", "<a href=\"x\">&amp;</a>" },
        { "quotes", "\"'" },
        { "escapes_as_text", "\\a \\u0007 \\n \\" },
        { "cdata_end", "]]>" },
        { "numeric_reference", "&#1;&#x41;" },
        { "noncharacters", "\xef\xbf\xbe\xef\xbf\xbf" },
        { "line_breaks", "\r\n\t  " },
        { "line_separators", "\xe2\x80\xa8\xe2\x80\xa9" },
        { "right_to_left", "\xd7\xa9\xd7\x9c\xd7\x95\xd7\x9d" },
        { "leading_digit", "1abc" },
        { "prefixed", "ns:tag" },
        { "empty", "" },
        { "long", std::string (5000, 'x') },
    };
    return texts;
}
} // namespace brisolan::test
