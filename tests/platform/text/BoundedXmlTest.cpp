#include "platform/text/BoundedXml.h"

#include "support/HostileTexts.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

namespace
{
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

class BoundedXmlHostile : public ::testing::TestWithParam<brisolan::test::HostileText>
{
};
} // namespace

TEST_P (BoundedXmlHostile, IsRefusedWithAReasonOrReadAsTheDocumentItIs)
{
    const auto& c = GetParam();
    const auto file = brisolan::test::makeTemporaryFolder ("xml").getChildFile ("hostile.xml");
    ASSERT_TRUE (file.replaceWithData (c.bytes.data(), c.bytes.size()));

    for (const auto& read : { BoundedXml::read (rawString (c.bytes), BoundedXml::Text::kept),
                              BoundedXml::read (file, BoundedXml::Text::kept) })
    {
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

INSTANTIATE_TEST_SUITE_P (Texts, BoundedXmlHostile, ::testing::ValuesIn (brisolan::test::hostileXmlTexts()),
                          [] (const auto& param) { return std::string (param.param.name); });

TEST (BoundedXml, TheProcessorStateDropsTextAndTheFilesKeepIt)
{
    const juce::String text ("<a>one<b>two</b>\n  <c/>\n</a>");

    EXPECT_EQ (oneLine (*BoundedXml::parse (text)), "<a><b/><c/></a>");
    EXPECT_EQ (oneLine (*BoundedXml::parse (text, BoundedXml::Text::kept)), "<a>one<b>two</b><c/></a>");
}

TEST (BoundedXml, ReadsTheTextAFileHoldsInItsOwnEncoding)
{
    const auto folder = brisolan::test::makeTemporaryFolder ("xml");
    const auto utf16 = folder.getChildFile ("utf16.xml");
    const std::string bytes ("\xff\xfe<\0a\0 \0x\0=\0\"\0\xe9\0\"\0/\0>\0", 22);
    ASSERT_TRUE (utf16.replaceWithData (bytes.data(), bytes.size()));

    const auto read = BoundedXml::read (utf16);
    ASSERT_NE (read.root, nullptr) << read.problem;
    EXPECT_EQ (read.root->getStringAttribute ("x"), juce::String (juce::CharPointer_UTF8 ("\xc3\xa9")));

    // The declaration names the encoding the file was in; the text given to the parser is UTF-8 by then.
    EXPECT_NE (BoundedXml::parse (juce::String ("<?xml version=\"1.0\" encoding=\"UTF-16\"?><a/>")), nullptr);

    EXPECT_EQ (BoundedXml::read (folder.getChildFile ("missing.xml")).root, nullptr);
    EXPECT_TRUE (BoundedXml::read (folder.getChildFile ("missing.xml")).problem.isNotEmpty());
}

TEST (BoundedXml, ADocumentTheProductWritesReadsBackAsItWas)
{
    juce::XmlElement root ("PRESET");
    root.setAttribute ("name", juce::String (juce::CharPointer_UTF8 ("Warm \xe2\x80\x93 <loud> & \"wide\"\nline")));
    auto* child = root.createNewChildElement ("PARAM");
    child->setAttribute ("id", "threshold");
    child->setAttribute ("value", -6.5);
    child->addTextElement ("note");

    const auto read = BoundedXml::parse (root.toString(), BoundedXml::Text::kept);
    ASSERT_NE (read, nullptr);
    EXPECT_TRUE (read->isEquivalentTo (&root, false));
}

TEST (BoundedXml, AControlCharacterTheFrameworkWroteCostsThatCharacterOnly)
{
    juce::XmlElement root ("STATE");
    root.setAttribute ("name", juce::String ("a") + juce::String::charToString (1) + "b");
    root.setAttribute ("other", "kept &#1; as text");

    const auto written = root.toString();
    ASSERT_TRUE (written.contains ("&#1;"));

    const auto read = BoundedXml::parse (written);
    ASSERT_NE (read, nullptr);
    EXPECT_EQ (read->getStringAttribute ("name"), juce::String ("a") + juce::String::charToString (0xfffd) + "b");
    EXPECT_EQ (read->getStringAttribute ("other"), "kept &#1; as text");
}
