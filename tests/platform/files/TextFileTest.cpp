/*
 * Holds the readers of TextFile to the same refusals and then checks their limits and encodings. A
 * table reduces each reader's own sign of failure to one bool, and the parameterized test runs the
 * whole table against each kind from notFiles(). The later tests call the readers directly, with
 * files whose size sits exactly at a limit or one byte past it.
 */
#include "platform/files/TextFile.h"

#include "support/NotFiles.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using brisolan::test::NotFile;

namespace
{
// Each reader, as whether it took what stands at the path.
struct Reader
{
    const char* name;
    std::function<bool (const juce::File&)> takes;
};

// Failure looks different in each: an empty optional, a void var, a null root or a null pointer. A
// reader added here is covered by the refusal test, which picks its sample file by whether the
// name contains "xml".
const Reader readers[] = {
    { "text", [] (const juce::File& f) { return TextFile::read (f).has_value(); } },
    { "json", [] (const juce::File& f) { return ! TextFile::parseJson (f).isVoid(); } },
    { "xml", [] (const juce::File& f) { return TextFile::readXml (f).root != nullptr; } },
    { "parsed_xml", [] (const juce::File& f) { return TextFile::parseXml (f) != nullptr; } },
};

class TextFileNotAFile : public ::testing::TestWithParam<NotFile> {};
} // namespace

// What stands where a file is expected is refused by every reader before it is read, so none of them can
// block on a pipe or read a device without end; a file that holds text each takes is read by all of them.
TEST_P (TextFileNotAFile, IsRefusedByEveryReader)
{
    const auto folder = brisolan::test::makeTemporaryFolder ("text-file");
    const auto path = folder.getChildFile ("in-place.json");
    ASSERT_TRUE (GetParam().make (path));

    const auto regular = folder.getChildFile ("regular");
    ASSERT_TRUE (regular.replaceWithText ("{\"a\": 1}"));
    const auto xml = folder.getChildFile ("regular.xml");
    ASSERT_TRUE (xml.replaceWithText ("<a x=\"1\"/>"));

    for (const auto& reader : readers)
    {
        SCOPED_TRACE (reader.name);
        EXPECT_FALSE (reader.takes (path));
        EXPECT_FALSE (reader.takes (folder)) << "a folder";
        EXPECT_FALSE (reader.takes (folder.getChildFile ("missing"))) << "missing";
        // The counter-check: a reader that refused everything would pass the three lines above.
        // "xml" and "parsed_xml" get the XML file, "text" and "json" the other.
        EXPECT_TRUE (reader.takes (std::string (reader.name).find ("xml") != std::string::npos ? xml : regular));
    }
}

INSTANTIATE_TEST_SUITE_P (Kinds, TextFileNotAFile, ::testing::ValuesIn (brisolan::test::notFiles()),
                          [] (const auto& testInfo) { return std::string (testInfo.param.name); });

TEST (TextFile, AFileLargerThanItsLimitIsRefused)
{
    const juce::TemporaryFile temporary;
    const auto file = temporary.getFile();
    // Written without a byte-order mark or changed line ends, so the file is exactly 10 bytes: a
    // limit of 10 takes it, 9 does not.
    ASSERT_TRUE (file.replaceWithText ("0123456789", false, false, nullptr));

    EXPECT_EQ (TextFile::read (file, 10), juce::String ("0123456789"));
    EXPECT_FALSE (TextFile::read (file, 9).has_value());
    EXPECT_FALSE (TextFile::read (file.getSiblingFile ("missing")).has_value());

    const auto xml = brisolan::test::makeTemporaryFolder ("text-file").getChildFile ("large.xml");
    // The 4 bytes of "<a/>" and maxBytes - 4 spaces make exactly maxBytes. White space after the
    // root element is legal XML, so only the size can decide the outcome.
    ASSERT_TRUE (xml.replaceWithText ("<a/>" + juce::String::repeatedString (" ", (int) BoundedXml::maxBytes - 4)));
    EXPECT_NE (TextFile::readXml (xml).root, nullptr) << "at the limit";
    ASSERT_TRUE (xml.appendText (" "));
    const auto over = TextFile::readXml (xml);
    EXPECT_EQ (over.root, nullptr) << "a byte over";
    EXPECT_TRUE (over.problem.isNotEmpty());
}

TEST (TextFile, JsonIsReadAsCheckedTextWithinItsLimit)
{
    const auto folder = brisolan::test::makeTemporaryFolder ("bounded-json");
    const auto file = folder.getChildFile ("a.json");

    EXPECT_TRUE (TextFile::parseJson (file).isVoid()) << "missing";
    EXPECT_TRUE (TextFile::parseJson (folder).isVoid()) << "a folder";

    ASSERT_TRUE (file.replaceWithText (R"({"a": "caf)" + juce::String::fromUTF8 ("\xc3\xa9") + "\"}"));
    EXPECT_EQ (TextFile::parseJson (file)["a"].toString(), juce::String::fromUTF8 ("caf\xc3\xa9"));
    // The limit counts bytes, not characters: é takes two bytes, so this text has 13 characters
    // but 14 bytes, and a limit of 13 refuses it.
    EXPECT_TRUE (TextFile::parseJson (file, (size_t) file.getSize() - 1).isVoid());

    // UTF-16 with its mark, as some editors save a file.
    const char utf16[] = "\xff\xfe{\0\"\0a\0\"\0:\0""1\0}\0";
    // The text is full of zero bytes, so its length comes from sizeof, less the literal's own
    // closing zero: 2 bytes of mark and 7 characters of 2 bytes make 16. The literal is split
    // before the 1 because \01 would be read as a single octal escape.
    ASSERT_TRUE (file.replaceWithData (utf16, sizeof (utf16) - 1));
    EXPECT_EQ ((int) TextFile::parseJson (file)["a"], 1);
}
