// The built VST3 in a Linux host's loop: tools/vst3host loads the bundle through the framework's hosting in a
// process of its own, builds the instance and the editor before its loop first calls in (so the plug-in's
// message thread moves to the host's thread after every owner in the plug-in was built), shows the editor in
// a window and runs its loop in 20 ms dispatch calls. The test clicks through the editor, then has the host
// automate every parameter with audio running: after each click every dispatch call comes back within 250 ms,
// and under automation the loop keeps coming back.
#include "deliverables/ChildHost.h"
#include "deliverables/DesktopActions.h"
#include "deliverables/EditorWalk.h"
#include "support/SilentServer.h"
#include "support/TestEnvironment.h"
#include "support/TestFolders.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>

namespace
{
using brisolan::test::ChildHost;

constexpr double longestDispatchMs = 250.0;
// While a host automates every parameter the editor repaints nearly whole each frame; on a free or a
// two-core machine its longest call stays near 200 ms, and a machine busy with other work gets room to
// twice the clicks' bound. A style change or a batch of window openings done in one message fails it.
constexpr double longestDispatchUnderAutomationMs = 2.0 * longestDispatchMs;
// A dispatch call still running after this long has not come back at all.
constexpr int hungAfterMs = 10000;

// The host's side of the conversation: its answers to `sync`, with any dispatch call that ran long.
class Vst3Host
{
public:
    Vst3Host (const brisolan::test::SilentServer& server, const juce::File& errorLog, const juce::File& openerFolder)
        : child ({ brisolan::test::vst3HostToolPath(), bundle().getFullPathName().toStdString() },
                 { "BRISOLAN_API_BASE_URL=https://127.0.0.1:" + std::to_string (server.getPort()) + "/",
                   "PATH=" + openerFolder.getFullPathName().toStdString() + ":" + std::getenv ("PATH") },
                 errorLog)
    {
    }

    static juce::File bundle()
    {
        return juce::File (brisolan::test::vst3BinaryDirectory()).getParentDirectory().getParentDirectory();
    }

    // The line starting with `prefix`, read within the time; "slow dispatch" lines on the way are kept.
    std::optional<juce::String> waitFor (const juce::String& prefix, int timeoutMs)
    {
        const auto end = juce::Time::getMillisecondCounterHiRes() + timeoutMs;
        for (;;)
        {
            const auto left = (int) (end - juce::Time::getMillisecondCounterHiRes());
            const auto line = child.readLine (std::max (left, 0));
            if (! line.has_value())
                return std::nullopt;
            if (line->startsWith ("slow dispatch"))
                lastSlowReport = *line;
            if (line->startsWith (prefix))
                return line;
        }
    }

    // Empty when the host came back from its dispatch calls in time, else what went wrong. A host that
    // does not come back at all is given up (and killed with this object), with its stacks in the message.
    juce::String sync (const juce::String& step, double boundMs = longestDispatchMs, int timeoutMs = hungAfterMs)
    {
        lastSlowReport.clear();
        child.send ("sync 10");
        const auto synced = waitFor ("synced", timeoutMs);
        if (! synced.has_value())
            return stop ("the host's dispatch call did not come back after \"" + step + "\"");
        const auto longest = synced->fromFirstOccurrenceOf ("synced ", false, false).getDoubleValue();
        lastSyncLongestMs = longest;
        if (longest > longestOfWalkMs)
        {
            longestOfWalkMs = longest;
            longestOfWalkStep = step;
        }
        if (longest > boundMs)
            return "after \"" + step + "\" a dispatch call of the host took " + juce::String (longest, 1) + " ms";
        return {};
    }

    juce::String stop (const juce::String& what)
    {
        stopped = true;
        auto message = what + " (" + (lastSlowReport.isNotEmpty() ? lastSlowReport + " ms when given up" : juce::String ("no report")) + ")";
        if (! child.hasExited())
            message << "\nthe host's stacks:\n" << brisolan::test::backtraceOf (child.pid());
        message << "\nthe host's last lines:\n" << child.transcript().joinIntoString ("\n").getLastCharacters (2000);
        return message;
    }

    ChildHost child;
    juce::String lastSlowReport;
    double lastSyncLongestMs = 0.0, longestOfWalkMs = 0.0;
    juce::String longestOfWalkStep;
    bool stopped = false;
};

// The editor's area on screen, once the host's window shows it.
std::optional<juce::Rectangle<int>> editorArea (Vst3Host& host)
{
    const auto window = host.waitFor ("window", 120000);
    if (! window.has_value() || ! host.waitFor ("ready", 10000).has_value())
        return std::nullopt;
    const auto numbers = juce::StringArray::fromTokens (window->fromFirstOccurrenceOf ("window ", false, false), " ", {});
    return juce::Rectangle<int> (numbers[0].getIntValue(), numbers[1].getIntValue(), numbers[2].getIntValue(), numbers[3].getIntValue());
}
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

    const auto editor = editorArea (host);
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
