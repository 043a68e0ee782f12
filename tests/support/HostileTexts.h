#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <ostream>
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

// The piece `times` times over, made by doubling: a test of the sanitizer tree, unoptimised, spent minutes
// appending the sixty-four megabyte texts a piece at a time.
inline std::string repeated (const std::string& piece, size_t times)
{
    const auto size = piece.size() * times;
    std::string text;
    text.reserve (size);
    text = times > 0 ? piece : std::string();

    while (text.size() < size)
        text.append (text, 0, std::min (text.size(), size - text.size()));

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

// How deep the hostile texts nest, and the deepest nesting a reader takes.
inline constexpr size_t hostileDepth = 300000;
inline constexpr size_t deepestTaken = 64;

// What one hostile text is, apart from its name.
struct HostileXml
{
    std::string bytes;
    std::optional<std::string> parsedAs = std::nullopt;
};

// A hostile text's name and how to make it. A test process lists the parameters of every test its
// executable holds before it runs one, and the texts together are some hundred megabytes: a test takes
// shapes as its parameters and makes its own text when it runs.
struct HostileXmlShape
{
    const char* name;
    HostileXml (*make)();

    HostileText text() const
    {
        auto made = make();
        return { name, std::move (made.bytes), std::move (made.parsedAs) };
    }
};

inline void PrintTo (const HostileXmlShape& shape, std::ostream* out)
{
    *out << shape.name;
}

inline const std::vector<HostileXmlShape>& hostileXmlShapes()
{
    constexpr auto deep = hostileDepth;
    static const std::vector<HostileXmlShape> shapes {
        { "instruction_inside_an_element_then_text", [] { return HostileXml { "<a><?x?>b</a>", "<a>b</a>" }; } },
        { "comment_hiding_deep_nesting", [] { return HostileXml { "<a><!--" + repeated ("<b>", deep) + "--></a>", "<a/>" }; } },
        { "cdata_hiding_deep_nesting", [] { return HostileXml { "<a><![CDATA[" + repeated ("<b>", deep) + "]]></a>",
                                                                "<a>" + repeated ("&lt;b&gt;", deep) + "</a>" }; } },
        { "single_and_mixed_quotes", [] { return HostileXml { "<a x='\"' y=\"'\"><b z='&lt;c&gt;'/></a>",
                                                              "<a x=\"&quot;\" y=\"'\"><b z=\"&lt;c&gt;\"/></a>" }; } },
        { "as_deep_as_taken", [] { return HostileXml { repeated ("<a>", deepestTaken) + repeated ("</a>", deepestTaken),
                                                       repeated ("<a>", deepestTaken - 1) + "<a/>" + repeated ("</a>", deepestTaken - 1) }; } },
        { "one_level_deeper", [] { return HostileXml { repeated ("<a>", deepestTaken + 1) + repeated ("</a>", deepestTaken + 1) }; } },
        { "deep_closed", [] { return HostileXml { repeated ("<a>", deep) + repeated ("</a>", deep) }; } },
        { "deep_left_open", [] { return HostileXml { repeated ("<a>", deep) }; } },
        { "open_ended", [] { return HostileXml { "<a><b x=\"1\"><c>" }; } },
        { "single_quoted_attribute_hiding_deep_nesting", [] { return HostileXml { "<a x='\"'>" + repeated ("<b>", deep) }; } },
        { "mixed_quotes_hiding_a_tag", [] { return HostileXml { "<a x=\"'<b>'\" y='\"'>" + repeated ("<c>", deep) + "</a>" }; } },
        { "comment_closing_early_before_deep_nesting", [] { return HostileXml { "<a><!-- -- -->" + repeated ("<b>", deep) + "</a>" }; } },
        { "cdata_left_open_over_deep_nesting", [] { return HostileXml { "<a><![CDATA[" + repeated ("<b>", deep) }; } },
        { "instruction_inside_deep_nesting", [] { return HostileXml { repeated ("<a><?x?>b", deep) }; } },
        { "invalid_utf8", [] { return HostileXml { "<a>\x80</a>" }; } },
        { "truncated_utf8", [] { return HostileXml { "<a x=\"1\"/>\xe2\x82" }; } },
        { "truncated_utf8_inside_an_attribute", [] { return HostileXml { "<a x=\"\xf0\x9f\x98" }; } },
        { "binary_garbage", [] { return HostileXml { binaryGarbage (1 << 16) }; } },
        { "binary_after_a_root", [] { return HostileXml { "<a/>" + binaryGarbage (4096) }; } },
        { "document_type_with_expanding_entities",
          [] { return HostileXml { "<!DOCTYPE a [<!ENTITY x \"xxxxxxxxxx\"><!ENTITY y \"&x;&x;&x;&x;&x;&x;&x;&x;\">]><a>&y;&y;&y;&y;</a>" }; } },
        { "64_MB", [] { return HostileXml { "<a>" + std::string (64u << 20, 'x') + "</a>" }; } },
        { "too_many_siblings", [] { return HostileXml { "<a>" + repeated ("<b/>", 200000) + "</a>" }; } },
    };
    return shapes;
}

// Every hostile text, made.
inline std::vector<HostileText> hostileXmlTexts()
{
    std::vector<HostileText> texts;

    for (const auto& shape : hostileXmlShapes())
        texts.push_back (shape.text());

    return texts;
}
} // namespace brisolan::test
