#include "platform/files/QueuedFileWriter.h"
#include "support/ArbitraryTexts.h"
#include "ui/visualisation/graphs/GraphLayoutStore.h"

#include <gtest/gtest.h>

using namespace GraphLayout;

namespace
{
class GraphLayoutSettingsRoundTrip : public ::testing::TestWithParam<brisolan::test::ArbitraryText>
{
protected:
    // The file once the saves queued so far are made.
    static juce::MemoryBlock settingsBytes()
    {
        QueuedFileWriter::flush();
        juce::MemoryBlock bytes;
        Store::getSettingsFile().loadFileAsData (bytes);
        return bytes;
    }
};
} // namespace

// Each text as a user default beside the other mode's and the new-instance choice: saved and read back as XML
// carries it; written from what was read, read again equal and written again to the same bytes; the other
// keys survive every save.
TEST_P (GraphLayoutSettingsRoundTrip, WhatIsSavedReadsBackAndWritesTheSameBytes)
{
    const auto text = GetParam().text();
    Store::saveUserDefault (full, "<GraphLayout kept=\"1\"/>");
    Store::setNewInstanceLayout (Store::empty);
    Store::saveUserDefault (split, text);

    const auto first = Store::loadUserDefault (split);
    EXPECT_EQ (first, brisolan::test::asXmlCarriesIt (text));

    // Each change rewrites the whole file from what it read.
    Store::setNewInstanceLayout (Store::lastUsed);
    const auto bytes = settingsBytes();
    Store::setNewInstanceLayout (Store::empty);
    Store::setNewInstanceLayout (Store::lastUsed);
    EXPECT_EQ (settingsBytes(), bytes);
    EXPECT_EQ (Store::loadUserDefault (split), first);
    EXPECT_EQ (Store::loadUserDefault (full), "<GraphLayout kept=\"1\"/>");
    EXPECT_EQ (Store::getNewInstanceLayout(), Store::lastUsed);
    EXPECT_FALSE (Store::getSettingsFile().getSiblingFile (Store::getSettingsFile().getFileName() + ".unreadable").exists());
}

INSTANTIATE_TEST_SUITE_P (Texts, GraphLayoutSettingsRoundTrip, ::testing::ValuesIn (brisolan::test::arbitraryTexts()),
                          [] (const auto& instance) { return std::string (instance.param.label); });
