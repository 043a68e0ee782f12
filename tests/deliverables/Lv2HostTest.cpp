// The built LV2 and its editor in a real LV2 host: jalv.gtk3 against a JACK server of the test's own that
// runs on its dummy driver (no audio device). The test clicks through the editor in jalv's window. jalv runs
// the editor on its main thread, from its main loop: what each step costs that loop is judged as the CPU time
// the thread took from the step's click until the editor had come to rest again, and as the time the thread
// spent blocked (off the CPU and not waiting for one, its waits on the disk among them) while the window answered
// the window manager's pings, which no load of the machine changes: the editor's saves wait on the disk on a
// thread of their own. How long the pings took on the wall clock and the thread's waits on the disk are printed
// beside.
#include "deliverables/ChildHost.h"
#include "deliverables/DesktopActions.h"
#include "deliverables/EditorWalk.h"
#include "deliverables/X11Client.h"
#include "support/DiskWaitSampler.h"
#include "support/SilentServer.h"
#include "support/ThreadSchedule.h"
#include "support/TestEnvironment.h"
#include "support/TestFolders.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <optional>

namespace
{
using brisolan::test::ChildHost;

// A step that costs jalv's main thread more CPU time than this, from its click until the editor is at rest,
// keeps the host's loop from its other work; the costliest (a drawer's slide, a graph's window) take 100 to 140 ms.
constexpr double mostCpuPerStepMs = 250.0;
// A ping that finds jalv's main thread blocked longer than this (on a lock, another thread, a sleep, the disk)
// was held up by the editor however idle the machine: an answering loop is back in its
// wait for the next event within a millisecond or so, a little more on a loaded machine, where the test itself
// waits to run to read the answer. The first ping of a step goes out once the click's tool has ended, by when
// a wait the click set off has run for some 80 ms: it meets the rest of it.
constexpr double mostBlockedPerPingMs = 120.0;
// A starvation net, not a figure the loop is held to: no load of a machine keeps an answering window from a
// ping this long; one that has not answered by then is frozen.
constexpr int frozenAfterMs = 30000;

std::vector<std::string> jackEnvironment (const std::string& serverName, const juce::File& home)
{
    return { "JACK_DEFAULT_SERVER=" + serverName, "JACK_NO_START_SERVER=1", "HOME=" + home.getFullPathName().toStdString() };
}

// Whether this system lets a process give itself a /dev/shm of its own.
bool privateSharedMemoryAvailable()
{
    juce::ChildProcess probe;
    return probe.start (juce::StringArray { "unshare", "--mount", "--map-root-user", "sh", "-c", "mount -t tmpfs jack /dev/shm" })
        && probe.waitForProcessToFinish (20000) && probe.getExitCode() == 0;
}

// A JACK server on its dummy driver, of the test's own name. Where the system allows it, the server and
// its clients run with a /dev/shm of their own: JACK's registry of servers in the machine's /dev/shm
// holds eight, and a server that was killed keeps its entry there for good.
class DummyJackServer
{
public:
    DummyJackServer (const std::string& name, const juce::File& home, const juce::File& log)
        : isolated (privateSharedMemoryAvailable()),
          server (isolated ? withPrivateSharedMemory (command (name)) : command (name), jackEnvironment (name, home), log, ChildHost::Output::toLog)
    {
        // A client enters the server's namespaces once the server runs in them, its /dev/shm mounted.
        const auto command = juce::File ("/proc/" + juce::String (server.pid()) + "/comm");
        for (int attempt = 0; attempt < 400 && command.loadFileAsString().trim() != "jackd" && ! server.hasExited(); ++attempt)
            juce::Thread::sleep (25);
        ChildHost wait (client ({ "jack_wait", "--wait", "--timeout", "60" }), jackEnvironment (name, home), log.getSiblingFile ("jack-wait.txt"),
                        ChildHost::Output::toLog);
        ready = wait.waitForExit (90000) == std::optional<int> (0) && ! server.hasExited();
    }

    ~DummyJackServer() { server.terminate (10000); }

    // A client's command, run where it meets this server.
    std::vector<std::string> client (std::vector<std::string> command) const
    {
        if (! isolated)
            return command;
        std::vector<std::string> entered { "nsenter", "--target", std::to_string (server.pid()), "--user", "--mount" };
        entered.insert (entered.end(), command.begin(), command.end());
        return entered;
    }

    bool ready = false;

private:
    static std::vector<std::string> command (const std::string& name)
    {
        return { "jackd", "--no-realtime", "--name", name, "-d", "dummy", "-r", "48000", "-p", "512" };
    }

    static std::vector<std::string> withPrivateSharedMemory (std::vector<std::string> command)
    {
        std::vector<std::string> wrapped { "unshare", "--mount", "--map-root-user", "sh", "-c", "mount -t tmpfs jack /dev/shm && exec \"$@\"", "sh" };
        wrapped.insert (wrapped.end(), command.begin(), command.end());
        return wrapped;
    }

    bool isolated;
    ChildHost server;
};

class JalvHost
{
public:
    JalvHost (const DummyJackServer& jack, const std::vector<std::string>& environment, const juce::File& log)
        : child (jack.client ({ "jalv.gtk3", "--no-menu", BRISOLAN_LV2_URI }), environment, log, ChildHost::Output::toLog)
    {
    }

    // jalv's window and the editor's area in it, once the editor shows.
    bool waitForEditor()
    {
        for (int attempt = 0; attempt < 1200 && ! child.hasExited(); ++attempt)
        {
            const auto windows = brisolan::test::topLevelWindowsOf (child.pid());
            for (const auto& window : windows)
                if (const auto area = brisolan::test::findChildWindowArea (window, { 960, 780 }))
                {
                    topLevel = window;
                    editor = *area;
                    return true;
                }
            juce::Thread::sleep (100);
        }
        return false;
    }

    // Empty when jalv's window answered every ping of a few in a row, else what went wrong: a window that does
    // not answer at all is taken for frozen and given up (jalv is killed with this object), with its stacks in
    // the message. The first call named by a step (not "before ...") is the one after its click: the step's
    // figures count from the end of the call before, until `stepEnded`.
    juce::String answers (const juce::String& label)
    {
        if (! step.has_value() && ! label.startsWith ("before "))
            step = Step { label, cpuAtLastAnswerMs };
        return pings (label);
    }

    // Empty when jalv's window answered every ping of a few in a row; a step under way takes their figures.
    juce::String pings (const juce::String& label)
    {
        for (int ping = 0; ping < 5; ++ping)
        {
            const auto before = mainThread();
            const auto diskBefore = disk.diskWaitMs();
            const auto roundTrip = x11.ping ((unsigned long) topLevel.getLargeIntValue(), frozenAfterMs);
            const auto after = mainThread();
            const auto diskWait = disk.diskWaitMs() - diskBefore;
            if (! roundTrip.has_value())
            {
                stopped = true;
                auto message = "jalv's window did not answer after \"" + label + "\"";
                if (! child.hasExited())
                    message << "\njalv's stacks:\n" << brisolan::test::backtraceOf (child.pid());
                return message;
            }
            if (step.has_value())
            {
                step->longestPingMs = std::max (step->longestPingMs, *roundTrip);
                step->mostDiskWaitMs = std::max (step->mostDiskWaitMs, diskWait);
                if (before.has_value() && after.has_value())
                {
                    // The readings frame the ping with the test's own work, and on a busy machine the test may
                    // wait to run between them while jalv, with nothing to answer, waits for its next event:
                    // only what the blocked time exceeds that margin by fell within the ping.
                    const auto outsidePing = std::max (0.0, (after->wallMs - before->wallMs) - *roundTrip);
                    step->mostBlockedMs = std::max (step->mostBlockedMs, after->blockedMsSince (*before) - outsidePing);
                }
                else
                    step->blockedUnread = true;
            }
        }
        const auto now = mainThread();
        cpuAtLastAnswerMs = now.has_value() ? std::optional<double> (now->runMs) : std::nullopt;
        return {};
    }

    // The step's figures, once it has come to rest; empty when they are within their bounds.
    juce::String stepEnded (const juce::String& name)
    {
        if (! step.has_value() || step->name != name)
            return "the walk ended \"" + name + "\", which jalv's figures never saw begin";
        const auto ended = *step;
        step.reset();
        const auto cpuMs = ended.cpuAtClickMs.has_value() && cpuAtLastAnswerMs.has_value()
                               ? std::optional<double> (*cpuAtLastAnswerMs - *ended.cpuAtClickMs) : std::nullopt;
        const auto unread = juce::String ("unread");
        figures << "\"" << name << "\": main thread's CPU " << (cpuMs.has_value() ? juce::String (*cpuMs, 1) : unread) << " ms, most blocked in a ping "
                << (ended.blockedUnread ? unread : juce::String (ended.mostBlockedMs, 1)) << " ms, most disk wait in a ping "
                << juce::String (ended.mostDiskWaitMs, 1) << " ms, longest ping " << juce::String (ended.longestPingMs, 1) << " ms\n";
        const auto ping = " (its longest ping " + juce::String (ended.longestPingMs, 1) + " ms on the wall clock)";
        if (! cpuMs.has_value() || ended.blockedUnread)
            return "the kernel's count of jalv's main thread could not be read through \"" + name + "\"";
        if (*cpuMs > mostCpuPerStepMs)
            return "\"" + name + "\" took jalv's main thread " + juce::String (*cpuMs, 1) + " ms of CPU time" + ping;
        if (ended.mostBlockedMs > mostBlockedPerPingMs)
            return "in \"" + name + "\" a ping found jalv's main thread blocked for " + juce::String (ended.mostBlockedMs, 1)
                 + " ms, off the CPU and not waiting for one (the most a ping waited on the disk: "
                 + juce::String (ended.mostDiskWaitMs, 1) + " ms)" + ping;
        return {};
    }

    ChildHost child;
    brisolan::test::X11Client x11;
    juce::String topLevel;
    juce::Rectangle<int> editor;
    bool stopped = false;
    // A line per step: the main thread's CPU time through it, the most time it was blocked in one of its pings
    // and its longest ping.
    juce::String figures;

private:
    struct Step
    {
        juce::String name;
        std::optional<double> cpuAtClickMs;
        double mostBlockedMs = 0.0, mostDiskWaitMs = 0.0, longestPingMs = 0.0;
        bool blockedUnread = false;
    };

    std::optional<brisolan::test::ThreadSchedule> mainThread() const { return brisolan::test::ThreadSchedule::of (child.pid(), child.pid()); }

    brisolan::test::DiskWaitSampler disk { child.pid(), child.pid() };
    std::optional<Step> step;
    std::optional<double> cpuAtLastAnswerMs;
};
} // namespace

TEST (HostedEditor, TheLv2EditorKeepsJalvAnsweringThroughEveryClick)
{
    ASSERT_TRUE (brisolan::test::hasDisplay());
    const brisolan::test::SilentServer server;
    ASSERT_TRUE (server.isRunning());
    const auto folder = brisolan::test::emptyScreenshotFolder ("hosted-lv2");
    const auto home = brisolan::test::makeTemporaryFolder ("jalv-home");
    const auto serverName = "brisolan-test-" + std::to_string (getpid());

    const DummyJackServer jack (serverName, home, folder.getChildFile ("jackd.txt"));
    ASSERT_TRUE (jack.ready) << "the dummy JACK server did not start; its log: " << folder.getChildFile ("jackd.txt").loadFileAsString();

    const auto openerFolder = brisolan::test::makeTemporaryFolder ("opener");
    const auto openedAddresses = brisolan::test::writeStandInOpener (openerFolder);
    auto environment = jackEnvironment (serverName, home);
    environment.push_back ("LV2_PATH=" + juce::File (brisolan::test::lv2BundleDirectory()).getParentDirectory().getFullPathName().toStdString());
    environment.push_back ("BRISOLAN_API_BASE_URL=https://127.0.0.1:" + std::to_string (server.getPort()) + "/");
    environment.push_back ("PATH=" + openerFolder.getFullPathName().toStdString() + ":" + std::getenv ("PATH"));

    JalvHost jalv (jack, environment, folder.getChildFile ("jalv.txt"));
    ASSERT_TRUE (jalv.child.started());
    ASSERT_TRUE (jalv.x11.isOpen());
    ASSERT_TRUE (jalv.waitForEditor()) << "jalv showed no editor; its log: " << folder.getChildFile ("jalv.txt").loadFileAsString();
    if (const auto failure = jalv.pings ("opening the editor"); jalv.stopped)
        FAIL() << failure;

    const auto jalvWindows = brisolan::test::topLevelWindowsOf (jalv.child.pid());
    brisolan::test::WalkedHost walked;
    walked.pid = jalv.child.pid();
    walked.answers = [&] (const juce::String& step) { auto failure = jalv.answers (step); walked.stopped = jalv.stopped; return failure; };
    walked.closeEditorWindows = [&] { return brisolan::test::closeWindowsBesides (jalv.child.pid(), jalvWindows); };
    walked.stepEnded = [&] (const juce::String& step) { return jalv.stepEnded (step); };
    walked.openedAddresses = openedAddresses;
    brisolan::test::walkEditor (jalv.editor, folder, walked);
    folder.getChildFile ("steps.txt").replaceWithText (jalv.figures);
    std::cout << jalv.figures;
    if (jalv.stopped)
        return;

    // Ended as from its terminal: jalv frees the plug-in's editor and instance while its window stands.
    // Its window's own close is not used: there jalv's embedding of X11 interfaces lays out a window whose
    // plug it has already let go of, and crashes in about one close in ten with other plug-ins' X11
    // interfaces as well.
    jalv.child.interrupt();
    EXPECT_EQ (jalv.child.waitForExit (60000), std::optional<int> (0)) << "jalv did not end after an interrupt";
}
