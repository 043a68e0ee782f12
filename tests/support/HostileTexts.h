#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Texts a damaged or malicious file, host project or clipboard may hold, each in the shape that once broke
// a reader: nesting that exhausts a recursive parser, quotes, comments and character data that hide or
// fake nesting from a scan, an instruction that stalls the framework's parser, bytes that end mid-sequence.
// The tests of each reader and of each place that reads outside text take the same shapes from here.
namespace brisolan::test
{
struct HostileText
{
    const char* name;
    std::string bytes;
    // What a sound reader makes of it, keeping text, on one line without a declaration; nothing when it
    // must refuse it.
    std::optional<std::string> parsedAs = std::nullopt;
};

inline std::string repeated (const std::string& piece, size_t times)
{
    std::string text;
    text.reserve (piece.size() * times);

    for (size_t i = 0; i < times; ++i)
        text += piece;

    return text;
}

inline std::string binaryGarbage (size_t numBytes)
{
    std::string bytes (numBytes, '\0');
    uint32_t state = 0x9e3779b9u;

    for (auto& byte : bytes)
    {
        state = state * 1664525u + 1013904223u;
        byte = (char) (state >> 24);
    }

    return bytes;
}

inline std::vector<HostileText> hostileXmlTexts()
{
    constexpr size_t deep = 300000;
    constexpr size_t deepestTaken = 64;

    return {
        { "instruction_inside_an_element_then_text", "<a><?x?>b</a>", "<a>b</a>" },
        { "comment_hiding_deep_nesting", "<a><!--" + repeated ("<b>", deep) + "--></a>", "<a/>" },
        { "cdata_hiding_deep_nesting", "<a><![CDATA[" + repeated ("<b>", deep) + "]]></a>",
          "<a>" + repeated ("&lt;b&gt;", deep) + "</a>" },
        { "single_and_mixed_quotes", "<a x='\"' y=\"'\"><b z='&lt;c&gt;'/></a>",
          "<a x=\"&quot;\" y=\"'\"><b z=\"&lt;c&gt;\"/></a>" },
        { "as_deep_as_taken", repeated ("<a>", deepestTaken) + repeated ("</a>", deepestTaken),
          repeated ("<a>", deepestTaken - 1) + "<a/>" + repeated ("</a>", deepestTaken - 1) },
        { "one_level_deeper", repeated ("<a>", deepestTaken + 1) + repeated ("</a>", deepestTaken + 1) },
        { "deep_closed", repeated ("<a>", deep) + repeated ("</a>", deep) },
        { "deep_left_open", repeated ("<a>", deep) },
        { "open_ended", "<a><b x=\"1\"><c>" },
        { "single_quoted_attribute_hiding_deep_nesting", "<a x='\"'>" + repeated ("<b>", deep) },
        { "mixed_quotes_hiding_a_tag", "<a x=\"'<b>'\" y='\"'>" + repeated ("<c>", deep) + "</a>" },
        { "comment_closing_early_before_deep_nesting", "<a><!-- -- -->" + repeated ("<b>", deep) + "</a>" },
        { "cdata_left_open_over_deep_nesting", "<a><![CDATA[" + repeated ("<b>", deep) },
        { "instruction_inside_deep_nesting", repeated ("<a><?x?>b", deep) },
        { "invalid_utf8", "<a>\x80</a>" },
        { "truncated_utf8", "<a x=\"1\"/>\xe2\x82" },
        { "truncated_utf8_inside_an_attribute", "<a x=\"\xf0\x9f\x98" },
        { "binary_garbage", binaryGarbage (1 << 16) },
        { "binary_after_a_root", "<a/>" + binaryGarbage (4096) },
        { "document_type_with_expanding_entities",
          "<!DOCTYPE a [<!ENTITY x \"xxxxxxxxxx\"><!ENTITY y \"&x;&x;&x;&x;&x;&x;&x;&x;\">]><a>&y;&y;&y;&y;</a>" },
        { "64_MB", "<a>" + std::string (64u << 20, 'x') + "</a>" },
        { "too_many_siblings", "<a>" + repeated ("<b/>", 200000) + "</a>" },
    };
}
} // namespace brisolan::test
