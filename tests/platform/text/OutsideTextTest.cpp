/*
 * Checks that OutsideText::fromBytes turns UTF-8 or marked UTF-16 bytes into text without the
 * mark, and gives nothing at all when some part is malformed. isValid asks the same of a
 * juce::String that already exists.
 */
#include "platform/text/OutsideText.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// Input and expected output are std::string because some rows contain zero bytes, which count as
// content here.
struct BytesCase
{
    const char* name;
    std::string bytes;
    // nullopt means refused. That differs from an empty string: empty input is valid and gives
    // empty text.
    std::optional<std::string> expectedUtf8;
};

// Limits are tried from both sides, with the lowest and highest valid forms of each length next to
// overlong and too large ones. Rows with zero bytes state their length: in the odd-length row 2
// bytes of mark and 2 for "a" leave a single byte that cannot form a unit.
const BytesCase bytesCases[] = {
    { "plain ASCII", "<a/>", "<a/>" },
    { "UTF-8 with its mark dropped", "\xef\xbb\xbf" "caf\xc3\xa9", "caf\xc3\xa9" },
    { "UTF-16 little-endian", std::string ("\xff\xfe" "a\0\xe9\0", 6), "a\xc3\xa9" },
    { "UTF-16 big-endian with a pair", std::string ("\xfe\xff\xd8\x3d\xde\x00", 6), "\xf0\x9f\x98\x80" },
    { "empty", "", "" },
    { "a sequence cut at the end", "<a>\xe2\x82", std::nullopt },
    { "a lone continuation byte", "<a>\x80</a>", std::nullopt },
    { "a lead byte followed by ASCII", "\xc3(", std::nullopt },
    { "a zero byte inside", std::string ("<a>\0</a>", 8), std::nullopt },
    { "UTF-16 of an odd length", std::string ("\xff\xfe" "a\0b", 5), std::nullopt },
    { "UTF-16 with a lone low surrogate", std::string ("\xff\xfe\x00\xdc", 4), std::nullopt },
    { "UTF-16 with a high surrogate at the end", std::string ("\xff\xfe\x3d\xd8", 4), std::nullopt },
    { "the highest of each length", "\x7f\xdf\xbf\xef\xbf\xbf\xf4\x8f\xbf\xbf", "\x7f\xdf\xbf\xef\xbf\xbf\xf4\x8f\xbf\xbf" },
    { "the lowest of each length", "\xc2\x80\xe0\xa0\x80\xf0\x90\x80\x80", "\xc2\x80\xe0\xa0\x80\xf0\x90\x80\x80" },
    { "around the surrogates", "\xed\x9f\xbf\xee\x80\x80", "\xed\x9f\xbf\xee\x80\x80" },
    { "an overlong zero", "[]\xc0\x80x", std::nullopt },
    { "an overlong two-byte form", "\xc1\x81", std::nullopt },
    { "an overlong three-byte form", "\xe0\x80\xaf", std::nullopt },
    { "an overlong four-byte form", "\xf0\x8f\xbf\xbf", std::nullopt },
    { "a high surrogate", "\xed\xa0\x80", std::nullopt },
    { "a low surrogate", "\xed\xbf\xbf", std::nullopt },
    { "a surrogate pair in UTF-8", "\xed\xa0\xbd\xed\xb8\x80", std::nullopt },
    { "past U+10FFFF", "\xf4\x90\x80\x80", std::nullopt },
    { "a lead byte no sequence has", "\xf5\x80\x80\x80", std::nullopt },
    { "a four-byte form cut short", "\xf0\x9f\x98", std::nullopt },
};
} // namespace

TEST (OutsideText, BytesAreTakenOnlyAsWholeValidText)
{
    for (const auto& c : bytesCases)
    {
        SCOPED_TRACE (c.name);
        const auto text = OutsideText::fromBytes (c.bytes.data(), c.bytes.size());
        // Once both sides agree, a text that is present guarantees an expected value to
        // dereference below.
        ASSERT_EQ (text.has_value(), c.expectedUtf8.has_value());

        if (text.has_value())
        {
            EXPECT_EQ (text->toStdString(), *c.expectedUtf8);
        }
    }
}

TEST (OutsideText, AStringHoldingInvalidBytesIsNotValid)
{
    EXPECT_TRUE (OutsideText::isValid (juce::String::fromUTF8 ("caf\xc3\xa9")));
    // The last byte announces a second one that is missing.
    EXPECT_FALSE (OutsideText::isValid (juce::String::fromUTF8 ("caf\xc3")));
    EXPECT_FALSE (OutsideText::isValid (juce::String (juce::CharPointer_UTF8 ("\xed\xa0\x80"))));
}
