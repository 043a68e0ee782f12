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
