// The built VST3 in a Linux host's loop: tools/vst3host loads the bundle through the framework's hosting in a
// process of its own, builds the instance and the editor before its loop first calls in (so the plug-in's
// message thread moves to the host's thread after every owner in the plug-in was built), shows the editor in
// a window and runs its loop in 20 ms dispatch calls. The test clicks through the editor, then has the host
// automate every parameter with audio running: after each click every dispatch call comes back within 250 ms,
// and under automation the loop keeps coming back.
#include "deliverables/DesktopActions.h"
#include "deliverables/EditorWalk.h"
#include "deliverables/Vst3Host.h"
#include "support/SilentServer.h"
#include "support/TestEnvironment.h"
#include "support/TestFolders.h"

#include <gtest/gtest.h>

#include <iostream>

namespace
{
using brisolan::test::Vst3Host;

constexpr double longestDispatchMs = Vst3Host::longestDispatchMs;
// While a host automates every parameter the editor repaints nearly whole each frame; on a free or a
// two-core machine its longest call stays near 200 ms, and a machine busy with other work gets room to
// twice the clicks' bound. A style change or a batch of window openings done in one message fails it.
constexpr double longestDispatchUnderAutomationMs = 2.0 * longestDispatchMs;
} // namespace

TEST (HostedEditor, TheVst3EditorLeavesTheHostsLoopFreeThroughEveryClickAndAnAutomationRun)
{
    ASSERT_TRUE (brisolan::test::hasDisplay());
    const brisolan::test::SilentServer server;
    ASSERT_TRUE (server.isRunning());
    const auto folder = brisolan::test::emptyScreenshotFolder ("hosted-vst3");
    const auto openerFolder = brisolan::test::makeTemporaryFolder ("opener");
    const auto openedAddresses = brisolan::test::writeStandInOpener (openerFolder);
    Vst3Host host (server, folder.getChildFile ("host-errors.txt"), openerFolder);
    ASSERT_TRUE (host.child.started());

    const auto editor = host.firstEditorArea();
    if (! editor.has_value())
        FAIL() << host.stop ("the host's window did not show the editor");
    ASSERT_EQ (editor->getWidth(), 960);
    ASSERT_EQ (editor->getHeight(), 780);
    // The host's first calls build and paint everything; the walk begins once they came back.
    if (const auto failure = host.sync ("opening the editor", longestDispatchMs, 60000); host.stopped)
        FAIL() << failure;

    const auto hostWindows = brisolan::test::topLevelWindowsOf (host.child.pid());
    brisolan::test::WalkedHost walked;
    walked.pid = host.child.pid();
    walked.answers = [&] (const juce::String& step) { auto failure = host.sync (step); walked.stopped = host.stopped; return failure; };
    walked.closeEditorWindows = [&] { return brisolan::test::closeWindowsBesides (host.child.pid(), hostWindows); };
    walked.openedAddresses = openedAddresses;
    host.longestOfWalkMs = 0.0;
    brisolan::test::walkEditor (*editor, folder, walked);
    if (host.stopped)
        return;
    std::cout << "longest dispatch call of the walk: " << host.longestOfWalkMs << " ms, after \"" << host.longestOfWalkStep << "\"\n";

    // A playing host automating every parameter with the editor open; the host reports the longest
    // dispatch call of the whole run with its next answer.
    host.child.send ("play");
    EXPECT_EQ (host.sync ("starting audio"), "");
    if (host.stopped)
        return;
    host.child.send ("automate 20000");
    // The stacks of a dispatch call that keeps running meanwhile show what keeps it.
    juce::String keptBy;
    auto automated = host.waitFor ("automated", 2000);
    for (int wait = 0; wait < 40 && ! automated.has_value() && ! host.child.hasExited(); ++wait)
    {
        if (keptBy.isEmpty() && host.lastSlowReport.fromFirstOccurrenceOf ("slow dispatch ", false, false).getIntValue() >= 2000)
            keptBy = brisolan::test::backtraceOf (host.child.pid());
        automated = host.waitFor ("automated", 2000);
    }
    if (! automated.has_value())
        FAIL() << host.stop ("the host's loop did not come back from the automation run");
    const auto figures = juce::StringArray::fromTokens (automated->fromFirstOccurrenceOf ("automated ", false, false), " ", {});
    EXPECT_GT (figures[0].getIntValue(), 0);
    EXPECT_LE (figures[1].getDoubleValue(), longestDispatchUnderAutomationMs) << "the host's loop came back this long after the automation had stopped";
    EXPECT_EQ (host.sync ("20 s of automation", longestDispatchUnderAutomationMs), "") << "the host's stacks during the automation:\n" << keptBy;
    std::cout << "longest dispatch call of the automation run: " << host.lastSyncLongestMs << " ms\n";
    if (host.stopped)
        return;
    brisolan::test::grabScreen (*editor, folder.getChildFile ("after-automation.png"));

    host.child.send ("quit");
    EXPECT_EQ (host.child.waitForExit (60000), std::optional<int> (0)) << "the host did not close the editor and end";
}
