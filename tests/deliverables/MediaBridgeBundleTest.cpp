#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace
{
// Where each deliverable carries the now-playing bridge, the places the program searches beside itself.
juce::Array<juce::File> bundledBridges()
{
    const auto name = "MediaBridge/ixen-media-bridge";
    return { juce::File (BRISOLAN_STANDALONE_PATH).getSiblingFile (name),
             juce::File (BRISOLAN_VST3_BINARY_DIR).getSiblingFile ("Resources").getChildFile (name),
             juce::File (BRISOLAN_LV2_DIR).getChildFile (name) };
}

// What the helper writes in its first second, run without any session bus (and so without a player).
juce::StringArray firstLines (const juce::File& helper)
{
    juce::ChildProcess child;
    if (! child.start (juce::StringArray { "timeout", "1", "env", "-i", helper.getFullPathName(), "stream" }, juce::ChildProcess::wantStdOut))
        return {};
    return juce::StringArray::fromLines (child.readAllProcessOutput().trimEnd());
}
} // namespace

TEST (Deliverables, EachDeliverableCarriesTheNowPlayingBridgeWhereTheProgramLooks)
{
    for (const auto& helper : bundledBridges())
    {
        SCOPED_TRACE (helper.getFullPathName().toStdString());
        ASSERT_TRUE (helper.existsAsFile());

        // The program refuses a helper that anybody but its owner can change.
        struct stat fileInfo {}, folderInfo {};
        ASSERT_EQ (stat (helper.getFullPathName().toRawUTF8(), &fileInfo), 0);
        ASSERT_EQ (stat (helper.getParentDirectory().getFullPathName().toRawUTF8(), &folderInfo), 0);
        EXPECT_EQ (fileInfo.st_mode & 0777, 0755u);
        EXPECT_EQ (folderInfo.st_mode & 0777, 0755u);

        const auto lines = firstLines (helper);
        ASSERT_EQ (lines.size(), 2);
        EXPECT_TRUE (lines[0].startsWith ("__IXEN_BRIDGE_PID__")) << lines[0];
        EXPECT_GT (lines[0].fromFirstOccurrenceOf ("__IXEN_BRIDGE_PID__", false, false).getIntValue(), 0);
        EXPECT_EQ (lines[1], "{}");
    }
}
