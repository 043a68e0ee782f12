#include "account/AnswerJson.h"
#include "account/LoginUtilities.h"
#include "account/TempSession.h"
#include "account/TokenFile.h"
#include "fakes/HostileJson.h"
#include "platform/PathConstants.h"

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

TEST (AnswerJson, OnlyStrictJsonObjectsAndArraysAreRead)
{
    struct Case
    {
        const char* text;
        bool read;
    };
    const Case cases[] = {
        { R"({"a": [1, {"b": [2]}], "c": null, "d": true, "e": -1.5e3, "f": "\u00e9\"[{"})", true },
        { "[]", true },
        { R"({'a': 1})", false },
        { R"({"a": 'x'})", false },
        { R"({"a": "x",})", false },
        { R"([1, 2,])", false },
        { R"({"a": 1} // note)", false },
        { R"({"a": 1} {"b": 2})", false },
        { R"({"a": "unterminated)", false },
        { R"({"a": "\x41"})", false },
        { R"({"": 1})", false },
        { R"("just a string")", false },
        { "42", false },
        { "", false },
        { "   ", false },
    };
    for (const auto& c : cases)
        EXPECT_EQ (! AnswerJson::parse (juce::String::fromUTF8 (c.text)).isVoid(), c.read) << c.text;
}

TEST (AnswerJson, ValuesComeOutAsTheFrameworkReaderGaveThem)
{
    const auto v = AnswerJson::parse (R"({"small": 7, "large": 8589934592, "huge": 18446744073709551615, "real": 0.25,
        "list": [1, "two", false, null], "object": {"k": "v"}, "twice": 1, "twice": 2})");
    EXPECT_TRUE (v["small"].isInt());
    EXPECT_EQ ((int) v["small"], 7);
    EXPECT_TRUE (v["large"].isInt64());
    EXPECT_EQ ((juce::int64) v["large"], 8589934592LL);
    EXPECT_TRUE (v["huge"].isDouble());
    EXPECT_DOUBLE_EQ ((double) v["real"], 0.25);
    ASSERT_TRUE (v["list"].isArray());
    EXPECT_EQ (v["list"].size(), 4);
    EXPECT_EQ (v["list"][1].toString(), "two");
    EXPECT_TRUE (v["list"][2].isBool());
    EXPECT_TRUE (v["list"][3].isVoid());
    EXPECT_EQ (v["object"]["k"].toString(), "v");
    EXPECT_EQ ((int) v["twice"], 2);
    EXPECT_EQ (AnswerJson::parse (R"({"name": "\u00e9\u6f22"})")["name"].toString(), juce::String::fromUTF8 ("\xc3\xa9\xe6\xbc\xa2"));
}

TEST (AnswerJson, TextsNestedTooDeepOrTooLargeAreRefused)
{
    EXPECT_TRUE (AnswerJson::parse (bracketsNested (AnswerJson::maxDepth)).isArray());
    EXPECT_TRUE (AnswerJson::parse (bracketsNested (AnswerJson::maxDepth + 1)).isVoid());
    EXPECT_TRUE (AnswerJson::parse ("{\"detail\":" + bracketsNested (50000) + "}").isVoid()) << "would overflow a recursive reader's stack";
    // Quotes a reader that knows only double-quoted strings would take for the start of a string.
    for (const auto* before : { "'\"'", "\"'", "'", "\"\\\"", "\"unterminated" })
        EXPECT_TRUE (AnswerJson::parse (juce::String ("{\"detail\":[") + before + "," + bracketsNested (300000) + "]}").isVoid()) << before;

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

    // As deep as a token's length allows, behind a quote that hides the brackets from a scan for strings.
    const auto hidden = jwtPart (R"({"alg":"HS256"})") + "." + jwtPart ("{\"exp\":1700000000,\"x\":['\"'," + bracketsNested (2000) + "]}") + ".sig";
    EXPECT_FALSE (LoginUtilities::readJwtExpiry (hidden, expiry));
}

TEST (AnswerJson, EveryHostileTextInTheTokenFileLeavesNoSession)
{
    const auto file = PathConstants::getPaidTokenDataFile();
    for (const auto& hostile : brisolan::test::hostileJsonTexts())
    {
        SCOPED_TRACE (hostile.name);
        ASSERT_TRUE (file.getParentDirectory().createDirectory());
        ASSERT_TRUE (file.replaceWithText (hostile.expanded()));
        EXPECT_TRUE (TokenFile::read (file).isVoid());
        LoginUtilities session;
        EXPECT_FALSE (session.loadTokenData());
        EXPECT_TRUE (TempSession::getToken().isEmpty());
    }
}

TEST (AnswerJson, ASignInWhoseTokenPairTextIsHostileStoresNothing)
{
    for (const auto& hostile : brisolan::test::hostileJsonTexts())
    {
        SCOPED_TRACE (hostile.name);
        LoginUtilities session;
        EXPECT_FALSE (session.storeSignIn (hostile.expanded()));
        EXPECT_FALSE (PathConstants::getPaidTokenDataFile().exists());
    }
}
