#include "platform/text/BoundedJson.h"

#include "fakes/HostileJson.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

namespace
{
juce::String bracketsNested (int depth)
{
    return juce::String::repeatedString ("[", depth) + juce::String::repeatedString ("]", depth);
}
} // namespace

TEST (BoundedJson, OnlyStrictJsonObjectsAndArraysAreRead)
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
        { R"({"\u0000": 1})", false },
        { R"({"a\u0000": 1})", false },
        { R"({"a": 1, "\u0000b": 2})", false },
        { R"({"a": {"\u0000": 1}})", false },
        { R"({"a": "b\u0000c"})", false },
        { R"(["\u0000"])", false },
        { R"({"a\u0001": "b\u0001"})", true },
        { R"("just a string")", false },
        { "42", false },
        { "", false },
        { "   ", false },
    };
    for (const auto& c : cases)
        EXPECT_EQ (! BoundedJson::parse (juce::String::fromUTF8 (c.text)).isVoid(), c.read) << c.text;
}

TEST (BoundedJson, ValuesComeOutAsTheFrameworkReaderGaveThem)
{
    const auto v = BoundedJson::parse (R"({"small": 7, "large": 8589934592, "huge": 18446744073709551615, "real": 0.25,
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
    EXPECT_EQ (BoundedJson::parse (R"({"name": "\u00e9\u6f22"})")["name"].toString(), juce::String::fromUTF8 ("\xc3\xa9\xe6\xbc\xa2"));
}

TEST (BoundedJson, TextsNestedTooDeepOrLargerThanTheirLimitAreRefused)
{
    EXPECT_TRUE (BoundedJson::parse (bracketsNested (BoundedJson::maxDepth)).isArray());
    EXPECT_TRUE (BoundedJson::parse (bracketsNested (BoundedJson::maxDepth + 1)).isVoid());

    const auto large = "{\"detail\": \"" + juce::String::repeatedString ("x", (int) BoundedJson::maxBytes) + "\"}";
    EXPECT_TRUE (BoundedJson::parse (large).isVoid());
    EXPECT_EQ (BoundedJson::parse (large, BoundedJson::maxBytes + 16)["detail"].toString().length(), (int) BoundedJson::maxBytes);
    EXPECT_TRUE (BoundedJson::parse (R"({"a": 1})", 7).isVoid());
    EXPECT_EQ ((int) BoundedJson::parse (R"({"a": 1})", 8)["a"], 1);
}

TEST (BoundedJson, AFileIsReadAsCheckedTextWithinItsLimit)
{
    const auto folder = brisolan::test::makeTemporaryFolder ("bounded-json");
    const auto file = folder.getChildFile ("a.json");

    EXPECT_TRUE (BoundedJson::parseFile (file).isVoid()) << "missing";
    EXPECT_TRUE (BoundedJson::parseFile (folder).isVoid()) << "a folder";

    ASSERT_TRUE (file.replaceWithText (R"({"a": "caf)" + juce::String::fromUTF8 ("\xc3\xa9") + "\"}"));
    EXPECT_EQ (BoundedJson::parseFile (file)["a"].toString(), juce::String::fromUTF8 ("caf\xc3\xa9"));
    EXPECT_TRUE (BoundedJson::parseFile (file, (size_t) file.getSize() - 1).isVoid());

    // UTF-16 with its mark, as some editors save a file.
    const char utf16[] = "\xff\xfe{\0\"\0a\0\"\0:\0""1\0}\0";
    ASSERT_TRUE (file.replaceWithData (utf16, sizeof (utf16) - 1));
    EXPECT_EQ ((int) BoundedJson::parseFile (file)["a"], 1);
}

// Every hostile text, as a string where it is one and as a file's bytes, is refused whole.
TEST (BoundedJson, EveryHostileTextIsRefused)
{
    const auto file = brisolan::test::makeTemporaryFolder ("bounded-json").getChildFile ("hostile.json");

    for (const auto& hostile : brisolan::test::hostileJsonTexts())
    {
        SCOPED_TRACE (hostile.name);

        if (const auto text = hostile.asText())
        {
            EXPECT_TRUE (BoundedJson::parse (*text).isVoid());
        }

        ASSERT_TRUE (hostile.writeTo (file));
        EXPECT_TRUE (BoundedJson::parseFile (file).isVoid());
    }
}
