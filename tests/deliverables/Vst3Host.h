#pragma once

#include "deliverables/ChildHost.h"

#include <juce_graphics/juce_graphics.h>

#include <optional>
#include <vector>

namespace brisolan::test
{
class SilentServer;

// The test's side of a conversation with tools/vst3host, the project's host on the framework's VST3 hosting,
// running the built bundle in a process of its own: its answers to `sync`, with the most CPU time, the most
// blocked time (its waits on the disk among it) and the most wait on the disk one dispatch call took on the host's message thread and the
// longest call on the wall clock.
class Vst3Host
{
public:
    // A dispatch call that takes more CPU time than this on the host's message thread after a click keeps
    // the host's loop from its own work. The walk's costliest calls (a drawer's slide, a graph's window
    // opening) take 20 to 40 ms of CPU time, on an idle machine and one loaded with other work alike.
    static constexpr double mostCpuPerDispatchMs = 150.0;
    // A dispatch call blocked longer than this (off the CPU and not waiting for one: on a lock, another thread, a
    // sleep, the disk) held the host's loop however idle the machine. An idle call sleeps up to its own 20 ms
    // between messages; the walk's calls wait on the display server besides, a few milliseconds on a loaded
    // machine. The editor's saves flush to the disk on a thread of their own, never in a dispatch call.
    static constexpr double mostBlockedPerDispatchMs = 120.0;
    // A starvation net, not a figure the loop is held to: no load of a machine keeps a 20 ms dispatch call
    // (ten of them for an answer) from coming back this long; a host that has not answered by then hung.
    static constexpr int hungAfterMs = 30000;

    // The host reaches the sign-in server at `server` and opens addresses with the programs in `openerFolder`.
    Vst3Host (const SilentServer& server, const juce::File& errorLog, const juce::File& openerFolder);

    static juce::File bundle();

    // The line starting with `prefix`, read within the time; "slow dispatch" lines on the way are kept.
    std::optional<juce::String> waitFor (const juce::String& prefix, int timeoutMs);

    // The lines from `prefix` up to the one starting with `end` (both prefixes left out), or nothing when the
    // host answered "<prefix> failed" or stopped answering.
    std::optional<juce::StringArray> linesUpTo (const juce::String& prefix, const juce::String& end);

    // Empty when no dispatch call since the last sync took more CPU time than `cpuBoundMs` nor was blocked
    // longer than `blockedBoundMs` (its waits on the disk counted), and the host could read both, else what
    // went wrong. A host that does not
    // come back at all is given up (and killed with this object), with its stacks in the message.
    juce::String sync (const juce::String& step, double cpuBoundMs = mostCpuPerDispatchMs, int timeoutMs = hungAfterMs,
                       double blockedBoundMs = mostBlockedPerDispatchMs);

    // One line per step synced so far, in order: the most CPU time, blocked time and disk wait and the longest
    // wall-clock time of a dispatch call after it (a step synced several times in a row counts once, with its
    // largest figures).
    juce::String stepFigures() const;

    // Gives the host up: what went wrong, with its stacks while it runs and its last lines.
    juce::String stop (const juce::String& what);

    // The first editor's area on screen, once the host's window shows it.
    std::optional<juce::Rectangle<int>> firstEditorArea();
    // Another instance's editor's area on screen, once `open <index>` has shown it.
    std::optional<juce::Rectangle<int>> openEditor (int index);

    ChildHost child;
    juce::String lastSlowReport;
    double lastSyncLongestMs = 0.0, lastSyncMostCpuMs = 0.0, lastSyncMostBlockedMs = 0.0, lastSyncMostDiskWaitMs = 0.0;
    double mostCpuOfWalkMs = 0.0, mostBlockedOfWalkMs = 0.0;
    juce::String mostCpuOfWalkStep, mostBlockedOfWalkStep;
    bool stopped = false;

private:
    struct StepFigures
    {
        juce::String step;
        double mostCpuMs = 0.0, mostBlockedMs = 0.0, mostDiskWaitMs = 0.0, longestMs = 0.0;
    };
    std::vector<StepFigures> steps;
};
} // namespace brisolan::test
