#pragma once

#include "deliverables/ChildHost.h"

#include <juce_graphics/juce_graphics.h>

#include <optional>

namespace brisolan::test
{
class SilentServer;

// The test's side of a conversation with tools/vst3host, the project's host on the framework's VST3 hosting,
// running the built bundle in a process of its own: its answers to `sync`, with any dispatch call that ran long.
class Vst3Host
{
public:
    // A dispatch call of the host's that runs longer than this after a click leaves the host's loop stuck.
    static constexpr double longestDispatchMs = 250.0;
    // A dispatch call still running after this long has not come back at all.
    static constexpr int hungAfterMs = 10000;

    // The host reaches the sign-in server at `server` and opens addresses with the programs in `openerFolder`.
    Vst3Host (const SilentServer& server, const juce::File& errorLog, const juce::File& openerFolder);

    static juce::File bundle();

    // The line starting with `prefix`, read within the time; "slow dispatch" lines on the way are kept.
    std::optional<juce::String> waitFor (const juce::String& prefix, int timeoutMs);

    // The lines from `prefix` up to the one starting with `end` (both prefixes left out), or nothing when the
    // host answered "<prefix> failed" or stopped answering.
    std::optional<juce::StringArray> linesUpTo (const juce::String& prefix, const juce::String& end);

    // Empty when the host came back from its dispatch calls in time, else what went wrong. A host that
    // does not come back at all is given up (and killed with this object), with its stacks in the message.
    juce::String sync (const juce::String& step, double boundMs = longestDispatchMs, int timeoutMs = hungAfterMs);

    // Gives the host up: what went wrong, with its stacks while it runs and its last lines.
    juce::String stop (const juce::String& what);

    // The first editor's area on screen, once the host's window shows it.
    std::optional<juce::Rectangle<int>> firstEditorArea();
    // Another instance's editor's area on screen, once `open <index>` has shown it.
    std::optional<juce::Rectangle<int>> openEditor (int index);

    ChildHost child;
    juce::String lastSlowReport;
    double lastSyncLongestMs = 0.0, longestOfWalkMs = 0.0;
    juce::String longestOfWalkStep;
    bool stopped = false;
};
} // namespace brisolan::test
