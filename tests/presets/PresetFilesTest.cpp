#include "platform/text/BoundedXml.h"
#include "presets/library/PresetFiles.h"
#include "support/ArbitraryTexts.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

namespace
{
class PresetFilesArbitraryText : public ::testing::TestWithParam<brisolan::test::ArbitraryText>
{
protected:
    juce::File file = brisolan::test::makeTemporaryFolder ("preset-files").getChildFile ("preset.xml");

    juce::MemoryBlock bytesOfFile() const
    {
        juce::MemoryBlock bytes;
        file.loadFileAsData (bytes);
        return bytes;
    }
};
} // namespace

// A preset holding the text as a value, an attribute's name and a child's text is written, read, written
// again to the same bytes and read again equal. A name the reader would refuse is not written at all: the
// file keeps what it held.
TEST_P (PresetFilesArbitraryText, WhatIsWrittenReadsBackAndWritesTheSameBytes)
{
    const auto text = GetParam().text();
    juce::XmlElement root ("PARAMETERS");
    root.setAttribute ("name", text);
    auto* child = root.createNewChildElement ("PARAM");
    child->setAttribute ("id", "threshold");
    child->setAttribute ("value", text);
    child->addTextElement (text);

    const auto nameIsWritable = text.isNotEmpty() && BoundedXml::isName (text);
    if (text.isNotEmpty())
        root.setAttribute (text, text);

    ASSERT_TRUE (file.replaceWithText ("<KEPT/>"));
    const auto written = PresetFiles::writeXml (file, root);

    if (text.isNotEmpty() && ! nameIsWritable)
    {
        EXPECT_TRUE (written.failed());
        EXPECT_EQ (file.loadFileAsString(), "<KEPT/>");
        return;
    }

    ASSERT_TRUE (written.wasOk()) << written.getErrorMessage();
    const auto first = PresetFiles::parseXml (file);
    ASSERT_NE (first, nullptr);
    EXPECT_EQ (first->getStringAttribute ("name").isEmpty(), text.isEmpty());

    ASSERT_TRUE (PresetFiles::writeXml (file, *first).wasOk());
    const auto bytes = bytesOfFile();
    const auto second = PresetFiles::parseXml (file);
    ASSERT_NE (second, nullptr);
    EXPECT_TRUE (second->isEquivalentTo (first.get(), false));

    ASSERT_TRUE (PresetFiles::writeXml (file, *second).wasOk());
    EXPECT_EQ (bytesOfFile(), bytes);
}

INSTANTIATE_TEST_SUITE_P (Texts, PresetFilesArbitraryText, ::testing::ValuesIn (brisolan::test::arbitraryTexts()),
                          [] (const auto& instance) { return std::string (instance.param.label); });

namespace
{
struct Latin1Preset
{
    const char* label;
    std::string body; // after the declaration, in ISO-8859-1
    bool readable;
};

class PresetFilesLatin1 : public ::testing::TestWithParam<Latin1Preset>
{
protected:
    juce::File file = brisolan::test::makeTemporaryFolder ("preset-latin1").getChildFile ("preset.xml");
};
} // namespace

// A preset another editor saved in ISO-8859-1 is either refused as it is read, and left as it is, or read,
// written back as UTF-8 and read again equal: the reader takes no name the writer cannot put out.
TEST_P (PresetFilesLatin1, WhatIsReadIsWrittenBackAndReadAgainEqual)
{
    const auto& c = GetParam();
    const auto bytes = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>" + c.body;
    ASSERT_TRUE (file.replaceWithData (bytes.data(), bytes.size()));

    const auto read = PresetFiles::parseXml (file);
    ASSERT_EQ (read != nullptr, c.readable);

    if (read == nullptr)
        return;

    const auto written = PresetFiles::writeXml (file, *read);
    ASSERT_TRUE (written.wasOk()) << written.getErrorMessage();
    const auto again = PresetFiles::parseXml (file);
    ASSERT_NE (again, nullptr);
    EXPECT_TRUE (again->isEquivalentTo (read.get(), false));
}

INSTANTIATE_TEST_SUITE_P (Presets, PresetFilesLatin1, ::testing::Values (
    Latin1Preset { "letters_as_the_name", "<PARAMETERS name=\"\xaa\xb5\xba \xe9\xff\"/>", true },
    Latin1Preset { "letters_in_a_text", "<PARAMETERS name=\"x\">\xaa\xb5\xba</PARAMETERS>", true },
    Latin1Preset { "accented_attribute_name", "<PARAMETERS name=\"x\" \xe9t\xe9=\"1\"/>", true },
    Latin1Preset { "middle_dot_in_a_name", "<PARAMETERS name=\"x\" a\xb7=\"1\"/>", true },
    Latin1Preset { "feminine_ordinal_in_an_attribute_name", "<PARAMETERS name=\"x\" n\xaa=\"1\"/>", false },
    Latin1Preset { "micro_sign_in_an_attribute_name", "<PARAMETERS name=\"x\" \xb5s=\"1\"/>", false },
    Latin1Preset { "masculine_ordinal_in_an_element_name", "<PARAMETERS name=\"x\"><P\xba/></PARAMETERS>", false }),
    [] (const auto& instance) { return std::string (instance.param.label); });
