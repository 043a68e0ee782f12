// The built VST3 in a Linux host's loop: tools/vst3host loads the bundle through the framework's hosting in a
// process of its own, builds the instance and the editor before its loop first calls in (so the plug-in's
// message thread moves to the host's thread after every owner in the plug-in was built), shows the editor in
// a window and runs its loop in 20 ms dispatch calls. The test clicks through the editor, then has the host
// automate every parameter with audio running. What is judged is what the editor costs the host's loop: the
// CPU time each dispatch call takes on the host's message thread, after each click and under automation, and the
// time it spends blocked there (on a lock, another thread, a sleep), which no load of the machine changes. How
// long the calls took on the wall clock is printed beside it, a figure of the machine's load.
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

constexpr double mostCpuPerDispatchMs = Vst3Host::mostCpuPerDispatchMs;
// While a host automates every parameter the editor repaints nearly whole each frame: its costliest call
// takes some 70 ms of CPU time. A style change or a batch of window openings done in one message fails it.
constexpr double mostCpuPerDispatchUnderAutomationMs = 250.0;
// A starvation net, no verdict on the machine's speed: the automation's thread ends after its 20 s, and a
// loop that has not reported that within a minute more, however loaded the machine, hung.
constexpr int automationEndsWithinMs = 80000;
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
    if (const auto failure = host.sync ("opening the editor", mostCpuPerDispatchMs, 60000); host.stopped)
        FAIL() << failure;

    const auto hostWindows = brisolan::test::topLevelWindowsOf (host.child.pid());
    brisolan::test::WalkedHost walked;
    walked.pid = host.child.pid();
    walked.answers = [&] (const juce::String& step) { auto failure = host.sync (step); walked.stopped = host.stopped; return failure; };
    walked.closeEditorWindows = [&] { return brisolan::test::closeWindowsBesides (host.child.pid(), hostWindows); };
    walked.openedAddresses = openedAddresses;
    host.mostCpuOfWalkMs = 0.0;
    brisolan::test::walkEditor (*editor, folder, walked);
    folder.getChildFile ("dispatch.txt").replaceWithText (host.stepFigures());
    std::cout << host.stepFigures();
    if (host.stopped)
        return;
    std::cout << "most CPU of a dispatch call in the walk: " << host.mostCpuOfWalkMs << " ms, after \"" << host.mostCpuOfWalkStep << "\"\n";
    std::cout << "most blocked time of a dispatch call in the walk: " << host.mostBlockedOfWalkMs << " ms, after \"" << host.mostBlockedOfWalkStep << "\"\n";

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
    for (int wait = 0; wait < automationEndsWithinMs / 2000 && ! automated.has_value() && ! host.child.hasExited(); ++wait)
    {
        if (keptBy.isEmpty() && host.lastSlowReport.fromFirstOccurrenceOf ("slow dispatch ", false, false).getIntValue() >= 2000)
            keptBy = brisolan::test::backtraceOf (host.child.pid());
        automated = host.waitFor ("automated", 2000);
    }
    if (! automated.has_value())
        FAIL() << host.stop ("the host's loop did not come back from the automation run");
    const auto figures = juce::StringArray::fromTokens (automated->fromFirstOccurrenceOf ("automated ", false, false), " ", {});
    EXPECT_GT (figures[0].getIntValue(), 0);
    std::cout << "the host's loop came back " << figures[1] << " ms after the automation had stopped\n";
    EXPECT_EQ (host.sync ("20 s of automation", mostCpuPerDispatchUnderAutomationMs), "") << "the host's stacks during the automation:\n" << keptBy;
    std::cout << "dispatch calls of the automation run: most CPU " << host.lastSyncMostCpuMs << " ms, most blocked " << host.lastSyncMostBlockedMs
              << " ms, most disk wait " << host.lastSyncMostDiskWaitMs << " ms, longest " << host.lastSyncLongestMs << " ms\n";
    if (host.stopped)
        return;
    brisolan::test::grabScreen (*editor, folder.getChildFile ("after-automation.png"));

    host.child.send ("quit");
    EXPECT_EQ (host.child.waitForExit (60000), std::optional<int> (0)) << "the host did not close the editor and end";
}
