/*
 * Drives a host process by text lines: a method sends a command to the child, then reads its
 * output until a line with the expected prefix turns up. All reading goes through waitFor, which
 * drops the lines it passes over, so answers must be awaited in the order the host prints them.
 * Each sync turns the host's figures into per-step and whole-walk maxima and a verdict, where an
 * empty string means within bounds. Giving up goes through stop, whose flag callers check before
 * talking to the host again.
 */
#include "deliverables/Vst3Host.h"

#include "deliverables/DesktopActions.h"
#include "support/SilentServer.h"
#include "support/TestEnvironment.h"

#include <algorithm>
#include <cstdlib>

namespace brisolan::test
{
namespace
{
// Takes "x y width height": "10 20 960 780" is an area 960 wide and 780 high at (10, 20). Any
// other number of tokens gives nothing, but a token that is no number reads as 0.
std::optional<juce::Rectangle<int>> areaIn (const juce::String& numbersText)
{
    const auto numbers = juce::StringArray::fromTokens (numbersText, " ", {});
    if (numbers.size() != 4)
        return std::nullopt;
    return juce::Rectangle<int> (numbers[0].getIntValue(), numbers[1].getIntValue(), numbers[2].getIntValue(), numbers[3].getIntValue());
}
} // namespace

// The opener folder comes first in PATH, so its programs are found before the system's of the same
// name. The port is read once, here.
Vst3Host::Vst3Host (const SilentServer& server, const juce::File& errorLog, const juce::File& openerFolder)
    : child ({ vst3HostToolPath(), bundle().getFullPathName().toStdString() },
             { "BRISOLAN_API_BASE_URL=https://127.0.0.1:" + std::to_string (server.getPort()) + "/",
               "PATH=" + openerFolder.getFullPathName().toStdString() + ":" + std::getenv ("PATH") },
             errorLog)
{
}

// Two levels up from the binary's directory: from X.vst3/Contents/x86_64-linux this gives X.vst3.
juce::File Vst3Host::bundle()
{
    return juce::File (vst3BinaryDirectory()).getParentDirectory().getParentDirectory();
}

std::optional<juce::String> Vst3Host::waitFor (const juce::String& prefix, int timeoutMs)
{
    // Returns at the host's line; the deadline only ends a wait for a host that hung or died.
    const auto end = juce::Time::getMillisecondCounterHiRes() + timeoutMs;
    for (;;)
    {
        // Worked out anew for each line, so a host that keeps printing other lines cannot stretch
        // the wait.
        const auto left = (int) (end - juce::Time::getMillisecondCounterHiRes());
        const auto line = child.readLine (std::max (left, 0));
        if (! line.has_value())
            return std::nullopt;
        // Kept before the prefix is compared, so the report survives even when the wait then runs
        // out.
        if (line->startsWith ("slow dispatch"))
            lastSlowReport = *line;
        if (line->startsWith (prefix))
            return line;
    }
}

std::optional<juce::StringArray> Vst3Host::linesUpTo (const juce::String& prefix, const juce::String& end)
{
    juce::StringArray lines;
    for (;;)
    {
        // The minute applies to each line, not to the whole answer. `end` must itself begin with
        // `prefix`, or waitFor would skip the closing line: "values" closes a run of "value"
        // lines.
        const auto line = waitFor (prefix, 60000);
        if (! line.has_value() || line->startsWith (prefix + " failed"))
            return std::nullopt;
        if (line->startsWith (end))
            return lines;
        // "value 12 0.5" is stored as "12 0.5".
        lines.add (line->fromFirstOccurrenceOf (prefix + " ", false, false));
    }
}

juce::String Vst3Host::sync (const juce::String& step, double cpuBoundMs, int timeoutMs, double blockedBoundMs)
{
    // Cleared so that a message from stop quotes only a slow call reported since this sync began.
    lastSlowReport.clear();
    child.send ("sync 10");
    const auto synced = waitFor ("synced", timeoutMs);
    if (! synced.has_value())
        return stop ("the host's dispatch call did not come back after \"" + step + "\"");
    const auto figures = juce::StringArray::fromTokens (synced->fromFirstOccurrenceOf ("synced ", false, false), " ", {});
    // A negative blocked time counts as unreadable. This returns before any figure is stored, so
    // the last sync's figures stay, and the host is not given up.
    if (figures.size() != 5 || figures[3].getDoubleValue() < 0.0)
        return "after \"" + step + "\" the host could not tell what its dispatch calls cost: \"" + *synced + "\"";
    lastSyncLongestMs = figures[0].getDoubleValue();
    lastSyncMostCpuMs = figures[2].getDoubleValue();
    lastSyncMostBlockedMs = figures[3].getDoubleValue();
    lastSyncMostDiskWaitMs = figures[4].getDoubleValue();
    // Only the latest entry is compared: syncs of A, A, B, A leave three entries, A, B and A.
    if (steps.empty() || steps.back().step != step)
        steps.push_back ({ step });
    steps.back().mostCpuMs = std::max (steps.back().mostCpuMs, lastSyncMostCpuMs);
    steps.back().mostBlockedMs = std::max (steps.back().mostBlockedMs, lastSyncMostBlockedMs);
    steps.back().mostDiskWaitMs = std::max (steps.back().mostDiskWaitMs, lastSyncMostDiskWaitMs);
    steps.back().longestMs = std::max (steps.back().longestMs, lastSyncLongestMs);
    // Strictly greater, so on a tie the earlier step keeps its name. A caller may zero this
    // maximum to start a new stretch; the per-step entries are unaffected.
    if (lastSyncMostCpuMs > mostCpuOfWalkMs)
    {
        mostCpuOfWalkMs = lastSyncMostCpuMs;
        mostCpuOfWalkStep = step;
    }
    if (lastSyncMostBlockedMs > mostBlockedOfWalkMs)
    {
        mostBlockedOfWalkMs = lastSyncMostBlockedMs;
        mostBlockedOfWalkStep = step;
    }
    const auto callFigures = " (" + juce::String (lastSyncLongestMs, 1) + " ms on the wall clock, the longest call)";
    // CPU time is judged first, so a call over both bounds is reported for its CPU time alone.
    if (lastSyncMostCpuMs > cpuBoundMs)
        return "after \"" + step + "\" a dispatch call of the host took " + juce::String (lastSyncMostCpuMs, 1) + " ms of CPU time" + callFigures;
    if (lastSyncMostBlockedMs > blockedBoundMs)
        return "after \"" + step + "\" a dispatch call of the host was blocked for " + juce::String (lastSyncMostBlockedMs, 1)
             + " ms, off the CPU and not waiting for one (the most a call waited on the disk: "
             + juce::String (lastSyncMostDiskWaitMs, 1) + " ms)" + callFigures;
    return {};
}

juce::String Vst3Host::stepFigures() const
{
    juce::String text;
    for (const auto& figures : steps)
        text << "dispatch after \"" << figures.step << "\": most CPU " << juce::String (figures.mostCpuMs, 1) << " ms, most blocked "
             << juce::String (figures.mostBlockedMs, 1) << " ms, most disk wait " << juce::String (figures.mostDiskWaitMs, 1) << " ms, longest "
             << juce::String (figures.longestMs, 1) << " ms\n";
    return text;
}

juce::String Vst3Host::stop (const juce::String& what)
{
    // Only marks the host as given up; the process is not ended here.
    stopped = true;
    auto message = what + " (" + (lastSlowReport.isNotEmpty() ? lastSlowReport + " ms when given up" : juce::String ("no report")) + ")";
    if (! child.hasExited())
        message << "\nthe host's stacks:\n" << backtraceOf (child.pid());
    message << "\nthe host's last lines:\n" << child.transcript().joinIntoString ("\n").getLastCharacters (2000);
    return message;
}

std::optional<juce::Rectangle<int>> Vst3Host::firstEditorArea()
{
    const auto window = waitFor ("window", 120000);
    // "ready" is awaited after "window", since waiting for it first would discard the line holding
    // the area.
    if (! window.has_value() || ! waitFor ("ready", 10000).has_value())
        return std::nullopt;
    return areaIn (window->fromFirstOccurrenceOf ("window ", false, false));
}

std::optional<juce::Rectangle<int>> Vst3Host::openEditor (int index)
{
    child.send ("open " + juce::String (index));
    // The trailing space keeps index 1 from matching the answer for index 12.
    const auto prefix = "shown " + juce::String (index) + " ";
    const auto shown = waitFor (prefix, 120000);
    if (! shown.has_value())
        return std::nullopt;
    return areaIn (shown->fromFirstOccurrenceOf (prefix, false, false));
}
} // namespace brisolan::test
