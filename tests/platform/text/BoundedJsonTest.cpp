/*
 * Checks BoundedJson from both ends: which texts parse turns into a value, and whether what toText
 * writes comes back unchanged through parse. A refused text shows up as a void var, so the refusal
 * checks all rest on isVoid(). The round-trip tests build a value with object(), write it, read
 * it, and write it again to compare the two texts. The depth and byte limits are tried on both
 * sides of their boundary, and the last test sends hostile bytes through TextFile::parseJson as
 * well.
 */
#include "platform/text/BoundedJson.h"

#include "platform/files/TextFile.h"

#include "fakes/HostileJson.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>

namespace
{
// Depth 3 gives "[[[]]]": well-formed at any depth above zero, so nothing but the nesting can get
// it refused.
juce::String bracketsNested (int depth)
{
    return juce::String::repeatedString ("[", depth) + juce::String::repeatedString ("]", depth);
}
} // namespace

TEST (BoundedJson, OnlyStrictJsonObjectsAndArraysAreRead)
{
    // read is true when parse must give something other than a void var.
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

// A string made of outside bytes may hold what decodes as a zero or breaks the decoding: the reader sees
// every byte up to the string's end, and what follows the value is never dropped unseen.
TEST (BoundedJson, BytesAfterTheValueAreReadNotCut)
{
    // In the first text a reader that took the two bytes after "[]" for a zero would stop there,
    // see a complete array and accept it.
    for (const auto* raw : { "[]\xc0\x80x", "{\"a\": 1}\x80zz", "{\"a\": 1}\xc0\x80", "[\"\xc0\x80\"]", "[\"\xed\xa0\x80\"]" })
    {
        // The bytes are traced as hex because they are not valid UTF-8 to print.
        SCOPED_TRACE (juce::String::toHexString (raw, (int) std::strlen (raw)));
        EXPECT_TRUE (BoundedJson::parse (juce::String (juce::CharPointer_UTF8 (raw))).isVoid());
        EXPECT_TRUE (BoundedJson::parse (juce::String::fromUTF8 (raw)).isVoid());
    }
}

namespace
{
// Members keep the order given, which the round-trip tests rely on when they ask for entry 0. The
// raw pointer is owned from the return on: the juce::var made from it holds a counted reference.
juce::var object (std::initializer_list<std::pair<juce::String, juce::var>> members)
{
    auto* made = new juce::DynamicObject();
    for (const auto& [name, value] : members)
        made->setProperty (name, value);
    return made;
}
} // namespace

// Whatever the writer gets, the reader takes back equal, and writing that again gives the same text; the
// layout is the framework's.
TEST (BoundedJson, WhatTheWriterWritesIsReadBackEqual)
{
    // Starts at 1, since a zero would end the string.
    juce::String everyControl;
    for (juce::juce_wchar c = 1; c < 0x20; ++c)
        everyControl += juce::String::charToString (c);

    const juce::var strings[] = {
        juce::String::charToString (7), everyControl, juce::String::charToString (0x7f), "\\a \\u0007 \" ' / < > &",
        juce::String (juce::CharPointer_UTF8 ("\xc4\xb2 \xf0\x90\x80\x80 \xef\xbf\xbf \xef\xbf\xbe \xe2\x80\xa8 \xd7\x90")),
        juce::String(), " \r\n\t ",
    };

    for (const auto& text : strings)
    {
        for (const auto oneLine : { false, true })
        {
            SCOPED_TRACE (juce::String::toHexString (text.toString().toRawUTF8(), (int) text.toString().getNumBytesAsUTF8()));
            // Each text is tried in three places: as a member name, as an array element and as a
            // value in a nested object. The empty one is named "x" instead, because parse refuses
            // an empty name.
            const auto value = object ({ { text.toString().isEmpty() ? "x" : text.toString(), juce::Array<juce::var> { text, object ({ { "k", text } }) } } });
            const auto written = BoundedJson::toText (value, oneLine);
            const auto read = BoundedJson::parse (written);
            // Has to stop the test here: getDynamicObject() is null for anything but an object,
            // and the next lines use it.
            ASSERT_TRUE (read.isObject()) << written;
            EXPECT_EQ (read.getDynamicObject()->getProperties().getName (0).toString(), value.getDynamicObject()->getProperties().getName (0).toString());
            EXPECT_EQ (read.getDynamicObject()->getProperties().getValueAt (0)[0].toString(), text.toString());
            EXPECT_EQ (BoundedJson::toText (read, oneLine), written);
        }
    }

    // 8589934592 is 2 to the power 33, too large for a 32-bit int, so it must travel as int64.
    // JSON has no form for a NaN; it comes back as void, yet the second text still has to match
    // the first.
    const auto mixed = object ({ { "int", 7 }, { "large", (juce::int64) 8589934592LL }, { "real", 0.1 }, { "huge", 1.0e300 },
                                 { "negative", -2.5 }, { "yes", true }, { "none", juce::var() }, { "empty", juce::Array<juce::var>() },
                                 { "nothing", object ({}) }, { "notANumber", std::numeric_limits<double>::quiet_NaN() } });
    const auto written = BoundedJson::toText (mixed);
    EXPECT_EQ (written, juce::JSON::toString (mixed));
    const auto read = BoundedJson::parse (written);
    ASSERT_TRUE (read.isObject()) << written;
    EXPECT_EQ (BoundedJson::toText (read), written);
    EXPECT_EQ (BoundedJson::toText (read, true), juce::JSON::toString (read, true));
    EXPECT_DOUBLE_EQ ((double) read["real"], 0.1);
    EXPECT_TRUE (read["notANumber"].isVoid());
    EXPECT_EQ (BoundedJson::toText (object ({ { "bell", juce::String::charToString (7) } }), true), "{\"bell\": \"\\u0007\"}");
}

// A saved double reads back as the very same double, save after save: no value moves by an ulp.
TEST (BoundedJson, EveryDoubleReadsBackExactlyAndStaysADouble)
{
    // The first two are neighbouring doubles that a short form would merge. 0.1 + 0.2 is
    // 0.30000000000000004 and needs all 17 digits. 9007199254740993 is 2 to the power 53 plus one,
    // which the compiler already rounds to ...992. The list also holds the smallest and largest
    // magnitudes a double can have.
    const double numbers[] = { 1.0000000000000001e23, 1.0e23, 0.1 + 0.2, 0.1, 3.0, -2.5, 123456.0, 1234567.5, 1.0e-5, 0.0001,
                               5.0e-324, 2.2250738585072014e-308, 1.7976931348623157e308, -0.0, 0.0, 9007199254740993.0,
                               -7.0e-7, 4.35, 1.0 / 3.0 };

    for (const auto number : numbers)
    {
        const auto written = BoundedJson::toText (object ({ { "v", number } }), true);
        const auto read = BoundedJson::parse (written);
        ASSERT_TRUE (read.isObject()) << written;
        // A whole number such as 3.0 must keep a sign of being real in the text; written as plain
        // 3 it would come back as an int.
        EXPECT_TRUE (read["v"].isDouble()) << written;
        // Exact comparison on purpose: EXPECT_DOUBLE_EQ would let a value drift by up to four
        // ulps.
        EXPECT_EQ ((double) read["v"], number) << written;
        EXPECT_EQ (BoundedJson::toText (read, true), written);
    }
}

TEST (BoundedJson, ValuesComeOutAsTheFrameworkReaderGaveThem)
{
    // 18446744073709551615 is beyond the largest int64, 9223372036854775807, so it falls back to a
    // double. Of the two members named "twice" the later one wins.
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
    // Inside a document a void var stands for null; only as the result of parse itself does it
    // mean refusal.
    EXPECT_TRUE (v["list"][3].isVoid());
    EXPECT_EQ (v["object"]["k"].toString(), "v");
    EXPECT_EQ ((int) v["twice"], 2);
    EXPECT_EQ (BoundedJson::parse (R"({"name": "\u00e9\u6f22"})")["name"].toString(), juce::String::fromUTF8 ("\xc3\xa9\xe6\xbc\xa2"));
}

TEST (BoundedJson, TextsNestedTooDeepOrLargerThanTheirLimitAreRefused)
{
    EXPECT_TRUE (BoundedJson::parse (bracketsNested (BoundedJson::maxDepth)).isArray());
    EXPECT_TRUE (BoundedJson::parse (bracketsNested (BoundedJson::maxDepth + 1)).isVoid());

    // The text is 14 bytes longer than maxBytes: 12 before the repeated letter and 2 after it. The
    // default limit therefore refuses it, while maxBytes + 16 lets it through.
    const auto large = "{\"detail\": \"" + juce::String::repeatedString ("x", (int) BoundedJson::maxBytes) + "\"}";
    EXPECT_TRUE (BoundedJson::parse (large).isVoid());
    EXPECT_EQ (BoundedJson::parse (large, BoundedJson::maxBytes + 16)["detail"].toString().length(), (int) BoundedJson::maxBytes);
    // The text is 8 bytes long, so it fails at a limit of 7 and passes at 8: the limit itself is
    // still allowed.
    EXPECT_TRUE (BoundedJson::parse (R"({"a": 1})", 7).isVoid());
    EXPECT_EQ ((int) BoundedJson::parse (R"({"a": 1})", 8)["a"], 1);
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

        // One file is overwritten for each text. Going on after a failed write would test the
        // previous text again under the wrong name.
        ASSERT_TRUE (hostile.writeTo (file));
        EXPECT_TRUE (TextFile::parseJson (file).isVoid());
    }
}
