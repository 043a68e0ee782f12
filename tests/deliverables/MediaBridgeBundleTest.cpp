#include "support/TestFolders.h"

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <thread>

namespace
{
// Where each deliverable carries the now-playing bridge, the places the program searches beside itself.
juce::Array<juce::File> bundledBridges()
{
    const auto name = "MediaBridge/ixen-media-bridge";
    return { juce::File (brisolan::test::standaloneAppPath()).getSiblingFile (name),
             juce::File (brisolan::test::vst3BinaryDirectory()).getSiblingFile ("Resources").getChildFile (name),
             juce::File (brisolan::test::lv2BundleDirectory()).getChildFile (name) };
}

// The first lines the helper writes, run without any session bus (and so without a player). It keeps
// running, so it is stopped once they are in; a helper that writes nothing is stopped after 20 s.
juce::StringArray firstLines (const juce::File& helper, int count)
{
    juce::ChildProcess child;
    if (! child.start (juce::StringArray { "env", "-i", helper.getFullPathName(), "stream" }, juce::ChildProcess::wantStdOut))
        return {};

    juce::WaitableEvent done;
    std::thread watchdog ([&child, &done]
    {
        done.wait (20000);
        child.kill();
    });

    juce::String output;
    char buffer[256];
    while (output.retainCharacters ("\n").length() < count)
    {
        const auto received = child.readProcessOutput (buffer, (int) sizeof (buffer));
        if (received <= 0)
            break;
        output += juce::String::fromUTF8 (buffer, received);
    }

    done.signal();
    watchdog.join();
    return juce::StringArray::fromLines (output.trimEnd());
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

        const auto lines = firstLines (helper, 2);
        ASSERT_EQ (lines.size(), 2);
        EXPECT_TRUE (lines[0].startsWith ("__IXEN_BRIDGE_PID__")) << lines[0];
        EXPECT_GT (lines[0].fromFirstOccurrenceOf ("__IXEN_BRIDGE_PID__", false, false).getIntValue(), 0);
        EXPECT_EQ (lines[1], "{}");
    }
}
