#pragma once

#include "platform/text/OutsideText.h"
#include "support/HostileTexts.h"

#include <juce_core/juce_core.h>

#include <optional>
#include <string>
#include <vector>

namespace brisolan::test
{
// JSON texts a hostile server, file or process may hand over: deep nesting (closed, open-ended, behind
// quotes and escapes a lax reader takes for strings), member names holding a zero, bytes that are no
// valid UTF-8, binary garbage, and texts over the size caps. "$nest" in the text stands for `depth`
// openings and then as many closings; the fake server expands it itself (its "nest" option), so a
// script stays small.
struct HostileJson
{
    const char* name;
    std::string text;
    const char* opening = "";
    const char* closing = "";
    int depth = 0;

    std::string bytes() const
    {
        const auto nest = repeated (opening, (size_t) depth) + repeated (closing, (size_t) depth);

        auto result = text;
        if (const auto at = result.find ("$nest"); at != std::string::npos)
            result.replace (at, 5, nest);
        return result;
    }

    // The text as a string, for the paths that take one; nothing for bytes that are no valid text, which
    // never get that far.
    std::optional<juce::String> asText() const
    {
        const auto all = bytes();
        return OutsideText::fromBytes (all.data(), all.size());
    }

    juce::MemoryBlock asData() const
    {
        const auto all = bytes();
        return { all.data(), all.size() };
    }

    bool writeTo (const juce::File& file) const
    {
        const auto all = bytes();
        return file.getParentDirectory().createDirectory().wasOk() && file.replaceWithData (all.data(), all.size());
    }

    // The fake server's answer sending this text with the given status.
    juce::String answer (int status) const
    {
        if (! OutsideText::fromBytes (text.data(), text.size()).has_value())
            return "{\"status\": " + juce::String (status) + ", \"base64\": \"" + juce::Base64::toBase64 (text.data(), text.size()) + "\"}";

        return "{\"status\": " + juce::String (status) + ", \"text\": " + juce::JSON::toString (juce::String::fromUTF8 (text.data(), (int) text.size()))
             + ", \"nest\": [" + juce::JSON::toString (juce::String (opening)) + ", " + juce::JSON::toString (juce::String (closing)) + ", "
             + juce::String (depth) + "]}";
    }
};

inline std::string binaryGarbage()
{
    std::string bytes;
    for (int i = 0; i < 4096; ++i)
        bytes += (char) ((i * 7 + 3) % 251);
    return bytes;
}

inline const std::vector<HostileJson>& hostileJsonTexts()
{
    static const std::vector<HostileJson> texts {
        { "deep_arrays_bare", "$nest", "[", "]", 300000 },
        { "deep_arrays", R"({"detail":$nest})", "[", "]", 300000 },
        { "deep_objects", "$nest", R"({"a":)", "}", 100000 },
        { "open_ended_arrays", "$nest", "[", "", 300000 },
        { "open_ended_objects", R"({"token":"abc","x":$nest)", R"({"a":)", "", 100000 },
        { "double_quote_in_single_quotes", R"({"detail":['"',$nest]})", "[", "]", 300000 },
        { "single_quoted_string", R"({"detail":['x',$nest]})", "[", "]", 300000 },
        { "mixed_quotes", R"({"detail":"it's","more":['say "hi"',$nest]})", "[", "]", 300000 },
        { "escapes_hiding_brackets", R"({"detail":["\\\"[{","\u005b\"",$nest]})", "[", "]", 300000 },
        { "unterminated_single_quoted_string", R"({"detail":'"$nest)", "[", "]", 300000 },
        { "unterminated_double_quoted_string", R"({"detail":"\"$nest)", "[", "]", 300000 },
        { "zero_member_name", R"({"\u0000":1,"token":"abc","expirationTime":99999999999999})" },
        { "member_name_ending_in_zero", R"({"token":"abc","token\u0000":"xyz","expirationTime":99999999999999})" },
        { "invalid_utf8", "{\"token\":\"abc\xc3(\",\"expirationTime\":99999999999999}" },
        { "truncated_utf8_at_the_end", "{\"token\":\"abc\",\"expirationTime\":99999999999999}\xe2\x82" },
        { "binary_garbage", binaryGarbage() },
        { "over_the_size_cap", R"({"detail":"$nest"})", "x", "", 1100000 },
        { "sixty_four_megabytes", R"({"detail":"$nest"})", "x", "", 64 * 1024 * 1024 },
    };
    return texts;
}
} // namespace brisolan::test
