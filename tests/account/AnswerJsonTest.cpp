#include "account/AnswerJson.h"
#include "account/LoginUtilities.h"

#include <gtest/gtest.h>

namespace
{
juce::String bracketsNested (int depth)
{
    return juce::String::repeatedString ("[", depth) + juce::String::repeatedString ("]", depth);
}

juce::String jwtPart (const juce::String& text)
{
    return juce::Base64::toBase64 (text.toRawUTF8(), text.getNumBytesAsUTF8()).replace ("+", "-").replace ("/", "_").replace ("=", "");
}
} // namespace

TEST (AnswerJson, NestingIsCountedOutsideStringsOnly)
{
    struct Case
    {
        const char* text;
        int maxLevels;
        bool within;
    };
    const Case cases[] = {
        { "[[[]]]", 3, true },
        { "[[[]]]", 2, false },
        { R"({"a": [1, {"b": [2]}]})", 4, true },
        { R"({"a": [1, {"b": [2]}]})", 3, false },
        { R"({"a": "[[[[[[[[[[{{{{{{"})", 1, true },
        { R"({"a": "\"[[[[", "b": 1})", 1, true },
        { R"({"a": "\\", "b": [[1]]})", 2, false },
        { "", 0, true },
    };
    for (const auto& c : cases)
        EXPECT_EQ (AnswerJson::nestingWithin (c.text, c.maxLevels), c.within) << c.text << " within " << c.maxLevels;
}

TEST (AnswerJson, TextsNestedTooDeepOrTooLargeAreRefusedBeforeParsing)
{
    EXPECT_TRUE (AnswerJson::parse (bracketsNested (AnswerJson::maxDepth)).isArray());
    EXPECT_TRUE (AnswerJson::parse (bracketsNested (AnswerJson::maxDepth + 1)).isVoid());
    EXPECT_TRUE (AnswerJson::parse ("{\"detail\":" + bracketsNested (50000) + "}").isVoid()) << "would overflow the parser's stack";

    const auto large = "{\"detail\": \"" + juce::String::repeatedString ("x", AnswerJson::maxBytes) + "\"}";
    EXPECT_TRUE (AnswerJson::parse (large).isVoid());
    EXPECT_EQ (AnswerJson::parse (R"({"detail": {"email": ["Taken"]}})")["detail"]["email"][0].toString(), "Taken");
}

TEST (AnswerJson, ATokenWhosePayloadNestsDeeplyHasNoExpiry)
{
    juce::Time expiry;
    for (const auto depth : { 2000, 50000 })
    {
        const auto token = jwtPart (R"({"alg":"HS256"})") + "." + jwtPart ("{\"exp\":" + bracketsNested (depth) + "}") + ".sig";
        EXPECT_FALSE (LoginUtilities::readJwtExpiry (token, expiry)) << depth;
    }
    EXPECT_TRUE (LoginUtilities::readJwtExpiry (jwtPart (R"({"alg":"HS256"})") + "." + jwtPart (R"({"exp":1700000000})") + ".sig", expiry));
}
