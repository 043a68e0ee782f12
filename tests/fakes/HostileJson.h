#pragma once

#include <juce_core/juce_core.h>

#include <vector>

namespace brisolan::test
{
// JSON texts a hostile server may send: deep nesting behind quotes a lax reader takes for strings, plain
// deep nesting, and a text over the size cap. "$nest" in the text stands for `depth` openings and then as
// many closings; the fake server expands it itself (its "nest" option), so a script stays small.
struct HostileJson
{
    const char* name;
    const char* text;
    const char* opening;
    const char* closing;
    int depth;

    juce::String expanded() const
    {
        return juce::String::fromUTF8 (text).replace ("$nest", juce::String::repeatedString (opening, depth) + juce::String::repeatedString (closing, depth));
    }

    // The fake server's answer sending this text with the given status.
    juce::String answer (int status) const
    {
        return "{\"status\": " + juce::String (status) + ", \"text\": " + juce::JSON::toString (juce::String::fromUTF8 (text))
             + ", \"nest\": [" + juce::JSON::toString (juce::String (opening)) + ", " + juce::JSON::toString (juce::String (closing)) + ", "
             + juce::String (depth) + "]}";
    }
};

inline const std::vector<HostileJson>& hostileJsonTexts()
{
    static const std::vector<HostileJson> texts {
        { "double_quote_in_single_quotes", R"({"detail":['"',$nest]})", "[", "]", 300000 },
        { "single_quoted_string", R"({"detail":['x',$nest]})", "[", "]", 300000 },
        { "mixed_quotes", R"({"detail":"it's","more":['say "hi"',$nest]})", "[", "]", 300000 },
        { "unterminated_single_quoted_string", R"({"detail":'"$nest)", "[", "]", 300000 },
        { "unterminated_double_quoted_string", R"({"detail":"\"$nest)", "[", "]", 300000 },
        { "deep_arrays", R"({"detail":$nest})", "[", "]", 300000 },
        { "deep_objects", R"($nest)", R"({"a":)", "}", 100000 },
        { "over_the_size_cap", R"({"detail":"$nest"})", "x", "", 1100000 },
    };
    return texts;
}
} // namespace brisolan::test
