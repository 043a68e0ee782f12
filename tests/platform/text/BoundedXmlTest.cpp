/*
 * Checks which XML BoundedXml and TextFile::readXml accept, which they refuse with a reason, and
 * that written documents read back the same. read and readXml give a root and a problem, of which
 * one is empty; parse gives the root alone, null when refused. Hostile shapes run as a
 * parameterised suite, each as a string and as a file, and a table of encoded files covers
 * declarations against byte-order marks. The other tests cover text content, control characters
 * and the rule for names.
 */
#include "platform/text/BoundedXml.h"

#include "platform/files/TextFile.h"

#include "support/HostileTexts.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

namespace
{
// Puts the whole tree on one line without the XML header, so that an expected document can be
// written as a short literal and line breaks added by the framework play no part.
std::string oneLine (const juce::XmlElement& element)
{
    return element.toString (juce::XmlElement::TextFormat().singleLine().withoutHeader()).toStdString();
}

// The bytes as the framework turns another program's bytes into a string (the system clipboard's): decoded
// unchecked, up to a zero.
juce::String rawString (const std::string& bytes)
{
    return juce::String::fromUTF8 (bytes.data(), (int) bytes.size());
}

// Holds no state of its own; it ties the test body to the shapes supplied further down, so each
// shape runs and fails as a separate test.
class BoundedXmlHostile : public ::testing::TestWithParam<brisolan::test::HostileXmlShape>
{
};
} // namespace

TEST_P (BoundedXmlHostile, IsRefusedWithAReasonOrReadAsTheDocumentItIs)
{
    const auto c = GetParam().text();
    const auto file = brisolan::test::makeTemporaryFolder ("xml").getChildFile ("hostile.xml");
    ASSERT_TRUE (file.replaceWithData (c.bytes.data(), c.bytes.size()));

    // Both readings are made before the loop body first runs, and both must end the same way. Text
    // is kept so that parsedAs can be compared with the text content included.
    for (const auto& read : { BoundedXml::read (rawString (c.bytes), BoundedXml::Text::kept),
                              TextFile::readXml (file, BoundedXml::Text::kept) })
    {
        // A shape with parsedAs is odd but well-formed: it must be read, and as exactly that
        // document. Without it the only right result is a null root together with a reason.
        if (c.parsedAs.has_value())
        {
            ASSERT_NE (read.root, nullptr) << read.problem;
            EXPECT_EQ (oneLine (*read.root), *c.parsedAs);
            EXPECT_TRUE (read.problem.isEmpty());
        }
        else
        {
            EXPECT_EQ (read.root, nullptr);
            EXPECT_TRUE (read.problem.isNotEmpty());
        }
    }
}

// The shape's name becomes part of the test's name, so it must be unique and made of letters,
// digits and underscores, as GoogleTest demands.
INSTANTIATE_TEST_SUITE_P (Texts, BoundedXmlHostile, ::testing::ValuesIn (brisolan::test::hostileXmlShapes()),
                          [] (const auto& param) { return std::string (param.param.name); });

TEST (BoundedXml, TheProcessorStateDropsTextAndTheFilesKeepIt)
{
    // Holds three kinds of text: "one" beside elements, "two" as an element's only content, and
    // runs of nothing but whitespace.
    const juce::String text ("<a>one<b>two</b>\n  <c/>\n</a>");

    // By default "one" and "two" are dropped, which leaves b an empty element.
    EXPECT_EQ (oneLine (*BoundedXml::parse (text)), "<a><b/><c/></a>");
    // Even when text is kept, the whitespace between b and c does not become a text element.
    EXPECT_EQ (oneLine (*BoundedXml::parse (text, BoundedXml::Text::kept)), "<a>one<b>two</b><c/></a>");
}

TEST (BoundedXml, ReadsTheTextAFileHoldsInItsOwnEncoding)
{
    const auto folder = brisolan::test::makeTemporaryFolder ("xml");
    const auto utf16 = folder.getChildFile ("utf16.xml");
    // The length is given because a plain literal would end at its first zero byte: 2 bytes of
    // mark plus 10 characters of 2 bytes make 22.
    const std::string bytes ("\xff\xfe<\0a\0 \0x\0=\0\"\0\xe9\0\"\0/\0>\0", 22);
    ASSERT_TRUE (utf16.replaceWithData (bytes.data(), bytes.size()));

    const auto read = TextFile::readXml (utf16);
    ASSERT_NE (read.root, nullptr) << read.problem;
    EXPECT_EQ (read.root->getStringAttribute ("x"), juce::String (juce::CharPointer_UTF8 ("\xc3\xa9")));

    // The declaration names the encoding the file was in; the text given to the parser is UTF-8 by then.
    EXPECT_NE (BoundedXml::parse (juce::String ("<?xml version=\"1.0\" encoding=\"UTF-16\"?><a/>")), nullptr);

    // A file that is not there is reported in the same way as a refused one, with a null root and
    // a reason, so callers need only one check.
    EXPECT_EQ (TextFile::readXml (folder.getChildFile ("missing.xml")).root, nullptr);
    EXPECT_TRUE (TextFile::readXml (folder.getChildFile ("missing.xml")).problem.isNotEmpty());
}

TEST (BoundedXml, ADocumentTheProductWritesReadsBackAsItWas)
{
    juce::XmlElement root ("PRESET");
    // The value mixes characters that have to be escaped within a quoted attribute with a newline
    // and a character outside ASCII; each must come back as it was.
    root.setAttribute ("name", juce::String (juce::CharPointer_UTF8 ("Warm \xe2\x80\x93 <loud> & \"wide\"\nline")));
    auto* child = root.createNewChildElement ("PARAM");
    child->setAttribute ("id", "threshold");
    child->setAttribute ("value", -6.5);
    child->addTextElement ("note");

    // Without Text::kept the "note" inside PARAM would be dropped and the comparison would fail.
    const auto read = BoundedXml::parse (root.toString(), BoundedXml::Text::kept);
    ASSERT_NE (read, nullptr);
    // The false makes the order of attributes count as well.
    EXPECT_TRUE (read->isEquivalentTo (&root, false));
}

TEST (BoundedXml, AControlCharacterTheFrameworkWroteCostsThatCharacterOnly)
{
    juce::XmlElement root ("STATE");
    root.setAttribute ("name", juce::String ("a") + juce::String::charToString (1) + "b");
    // Here the ampersand is an ordinary character. The writer escapes it as "&amp;#1;", and a
    // reader replacing references must not take that for one.
    root.setAttribute ("other", "kept &#1; as text");

    const auto written = root.toString();
    // Makes sure the case really arises: only the name attribute can put "&#1;" into the text, as
    // the other one has its ampersand escaped.
    ASSERT_TRUE (written.contains ("&#1;"));

    const auto read = BoundedXml::parse (written);
    ASSERT_NE (read, nullptr);
    // The replacement character U+FFFD takes the control character's place, so the value is still
    // three characters long and its neighbours are untouched.
    EXPECT_EQ (read->getStringAttribute ("name"), juce::String ("a") + juce::String::charToString (0xfffd) + "b");
    EXPECT_EQ (read->getStringAttribute ("other"), "kept &#1; as text");

    // The product's writer puts out the character as it is read, so its text is well-formed and reads back as written.
    root.setAttribute ("more", juce::String::charToString (0xfffe) + juce::String::charToString (0xffff) + "\t\r\n");
    const auto text = BoundedXml::toText (root);
    EXPECT_FALSE (text.contains ("&#1;"));
    const auto back = BoundedXml::parse (text);
    ASSERT_NE (back, nullptr);
    // Replacement happens on the first writing, so a second round has nothing left to change and
    // gives the same text.
    EXPECT_EQ (BoundedXml::toText (*back), text);
    EXPECT_EQ (back->getStringAttribute ("name"), read->getStringAttribute ("name"));
    // U+FFFE and U+FFFF are not allowed in XML and become one U+FFFD each, while tab, carriage
    // return and line feed are allowed and survive.
    EXPECT_EQ (back->getStringAttribute ("more"), juce::String::charToString (0xfffd) + juce::String::charToString (0xfffd) + "\t\r\n");
    EXPECT_EQ (back->getStringAttribute ("other"), "kept &#1; as text");
}

namespace
{
// The Latin-1 text as UTF-16, little end first, after its byte-order mark.
std::string utf16le (const std::string& latin1)
{
    // The first 256 Unicode code points are those of Latin-1, so each byte becomes its own value
    // followed by a zero byte: "<" turns into 3C 00. The pair is appended as a list because a C
    // string would end at the zero.
    std::string bytes ("\xff\xfe");
    for (const auto c : latin1)
        bytes += { c, '\0' };
    return bytes;
}

// Compared in full with the reader's problem text, so both must change together.
const char* const markContradicted = "declares an encoding its byte-order mark contradicts";

// One file and its outcome. Exactly one of expectedValue and problem is set in each row;
// expectedValue is what the root's name attribute must hold.
struct EncodedFile
{
    const char* name;
    std::string bytes;
    const char* expectedValue;   // UTF-8; nullptr: refused
    const char* problem;         // the reason given when refused
};

// A mark outranks nothing by itself: a declaration that disagrees with it gets the file refused,
// even when the content is plain ASCII. Declared names match in either case, and a UTF-16 mark
// accepts both "UTF-16" and the name of its own byte order. Some Latin-1 letters are fine in
// values yet refused in the names of elements and attributes. The "a" in "S\xc3\xa9\x61nce" is
// spelt as \x61 because a plain "a" after \xa9 would be read as one more hex digit.
const EncodedFile encodedFiles[] = {
    { "ISO-8859-1 as declared", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><p name=\"Caf\xe9 \xbd\"/>", "Caf\xc3\xa9 \xc2\xbd", nullptr },
    { "Latin-1 in lower case", "<?xml version='1.0' encoding='iso-8859-1'?><p name=\"\xc4\xd6\xdc\"/>", "\xc3\x84\xc3\x96\xc3\x9c", nullptr },
    { "US-ASCII as declared", "<?xml version=\"1.0\" encoding=\"US-ASCII\"?><p name=\"plain\"/>", "plain", nullptr },
    { "UTF-8 as declared", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><p name=\"Caf\xc3\xa9\"/>", "Caf\xc3\xa9", nullptr },
    { "UTF-8 with its mark", "\xef\xbb\xbf<p name=\"Caf\xc3\xa9\"/>", "Caf\xc3\xa9", nullptr },
    { "UTF-16 with its mark", std::string ("\xff\xfe<\0p\0 \0n\0a\0m\0e\0=\0\"\0\xe9\0\"\0/\0>\0", 28), "\xc3\xa9", nullptr },
    { "Latin-1 bytes with no declaration", "<p name=\"Caf\xe9\"/>", nullptr, BoundedXml::notWellFormed },
    { "US-ASCII holding a byte above 127", "<?xml version=\"1.0\" encoding=\"US-ASCII\"?><p name=\"Caf\xe9\"/>", nullptr, BoundedXml::notWellFormed },
    { "an encoding the reader does not know", "<?xml version=\"1.0\" encoding=\"x-unknown\"?><p/>", nullptr, "declares an encoding that cannot be read" },
    { "UTF-8 holding an overlong form", "<p name=\"\xc0\x80\"/>", nullptr, BoundedXml::notWellFormed },
    { "UTF-8 holding a surrogate", "<p name=\"\xed\xa0\x80\"/>", nullptr, BoundedXml::notWellFormed },
    { "Latin-1 holding a control character", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><p name=\"\x01\"/>", nullptr, BoundedXml::notWellFormed },
    { "a reference to a control character in Latin-1", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><p name=\"a&#1;\xe9\"/>", "a\xef\xbf\xbd\xc3\xa9", nullptr },
    { "Latin-1 letters no XML name holds, as values", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><p name=\"\xaa\xb5\xba\"/>", "\xc2\xaa\xc2\xb5\xc2\xba", nullptr },
    { "Latin-1 letter no XML name holds, in an element's name", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><p\xaa name=\"x\"/>", nullptr, "holds a name XML does not allow" },
    { "Latin-1 letter no XML name holds, in an attribute's name", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><p name=\"x\" a\xb5=\"y\"/>", nullptr, "holds a name XML does not allow" },
    { "Latin-1 letter no XML name holds, in a child's name", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><p name=\"x\"><\xba/></p>", nullptr, "holds a name XML does not allow" },
    { "Latin-1 letters XML names hold", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><p\xe9\xb7 name=\"x\" \xc0=\"y\"/>", "x", nullptr },
    { "UTF-8 mark declaring utf-8", "\xef\xbb\xbf<?xml version=\"1.0\" encoding=\"utf-8\"?><p name=\"S\xc3\xa9\x61nce\"/>", "S\xc3\xa9\x61nce", nullptr },
    { "UTF-8 mark declaring ISO-8859-1", "\xef\xbb\xbf<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><p name=\"S\xc3\xa9\x61nce\"/>", nullptr, markContradicted },
    { "UTF-8 mark declaring US-ASCII", "\xef\xbb\xbf<?xml version=\"1.0\" encoding=\"US-ASCII\"?><p name=\"plain\"/>", nullptr, markContradicted },
    { "UTF-8 mark declaring UTF-16", "\xef\xbb\xbf<?xml version=\"1.0\" encoding=\"UTF-16\"?><p name=\"plain\"/>", nullptr, markContradicted },
    { "UTF-16 mark declaring UTF-16", utf16le ("<?xml version=\"1.0\" encoding=\"UTF-16\"?><p name=\"\xe9\"/>"), "\xc3\xa9", nullptr },
    { "UTF-16 mark declaring its own byte order", utf16le ("<?xml version=\"1.0\" encoding=\"utf-16le\"?><p name=\"\xe9\"/>"), "\xc3\xa9", nullptr },
    { "UTF-16 mark declaring the other byte order", utf16le ("<?xml version=\"1.0\" encoding=\"UTF-16BE\"?><p name=\"\xe9\"/>"), nullptr, markContradicted },
    { "UTF-16 mark declaring UTF-8", utf16le ("<?xml version=\"1.0\" encoding=\"UTF-8\"?><p name=\"\xe9\"/>"), nullptr, markContradicted },
    { "UTF-16 mark declaring ISO-8859-1", utf16le ("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><p name=\"\xe9\"/>"), nullptr, markContradicted },
};
} // namespace

// A file is read in the encoding its declaration names, as a file saved by another editor may be; what it
// holds comes out as the same characters, and the product writes them back as UTF-8 it reads again.
TEST (BoundedXml, AFileIsReadInTheEncodingItDeclares)
{
    const auto folder = brisolan::test::makeTemporaryFolder ("xml-encodings");
    // Used for all rows: each overwrites it with its own bytes, and accepted rows then overwrite
    // it again with what the framework writes.
    const auto file = folder.getChildFile ("preset.xml");

    for (const auto& c : encodedFiles)
    {
        SCOPED_TRACE (c.name);
        ASSERT_TRUE (file.replaceWithData (c.bytes.data(), c.bytes.size()));
        const auto read = TextFile::readXml (file);

        // A refused row ends here, as there is no root to write back. The reason must match word
        // for word, which tells a contradicted mark from malformed content.
        if (c.expectedValue == nullptr)
        {
            EXPECT_EQ (read.root, nullptr);
            EXPECT_EQ (read.problem, c.problem);
            continue;
        }

        ASSERT_NE (read.root, nullptr) << read.problem;
        EXPECT_EQ (read.root->getStringAttribute ("name").toStdString(), c.expectedValue);

        // From here the original encoding no longer matters: the tree is written out and read
        // again, and has to be equivalent with its attributes in the same order.
        ASSERT_TRUE (read.root->writeTo (file));
        const auto again = TextFile::readXml (file);
        ASSERT_NE (again.root, nullptr) << again.problem;
        EXPECT_TRUE (again.root->isEquivalentTo (read.root.get(), false));
    }
}

// The names the reader takes are those it takes in a document: a name the framework would write but the
// reader refuse makes a whole document unreadable.
TEST (BoundedXml, ANameIsWhatTheReaderTakesAsOne)
{
    // isName is the expected answer for the name taken alone, without a document around it.
    struct Case
    {
        const char* name;
        bool isName;
    };
    // A digit or a hyphen may not come first, though a hyphen is accepted later, as in "a-b.c". An
    // accented Latin letter passes, but not every letter beyond ASCII does. The row with a good
    // "a" before a refused character shows that checking the first character is not enough.
    const Case cases[] = {
        { "PARAM", true },          { "graph_layout_split", true }, { "a-b.c", true },         { "ns:tag", true },
        { "\xc3\xa9t\xc3\xa9", true }, { "_x", true },              { "", false },             { "a b", false },
        { "x y", false },           { "1abc", false },            { "a/b", false },          { "a>b", false },
        { "a=b", false },           { "a\"b", false },            { "a&b", false },          { "a<b", false },
        { "\xc4\xb2", false },      { "a\xf0\x90\x80\x80", false }, { "-a", false },         { "a\tb", false },
    };

    for (const auto& c : cases)
        EXPECT_EQ (BoundedXml::isName (juce::String (juce::CharPointer_UTF8 (c.name))), c.isName) << c.name;
}
