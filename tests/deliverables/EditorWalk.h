#pragma once

#include <juce_graphics/juce_graphics.h>

#include <functional>
#include <vector>

namespace brisolan::test
{
// One step of a user's walk through the editor at its default 960 x 780: a click at a point of the editor,
// or closing the windows the editor opened beside itself (a graph's window), as a user does with their
// title bars' close buttons. A plug-in's manual opens in the system's browser: the hosts' tests put a
// stand-in opener in its place.
struct EditorStep
{
    enum class Action { click, clickForManual, closeEditorWindows };

    const char* name;
    juce::Point<int> at;
    Action action = Action::click;
};

// Every navigation card, toggle, limiter tab, drawer, menu, the graph picker and the detached windows, in an
// order where each step's target is on screen.
const std::vector<EditorStep>& editorWalk();

// What the walk asks of the host that shows the editor.
struct WalkedHost
{
    // The process whose windows show the editor and the windows it opens.
    int pid = 0;
    // Returns once the host has handled what came before; an empty answer, or what went wrong (a host that
    // never answers ends the walk).
    std::function<juce::String (const juce::String& step)> answers;
    // Closes every window of the host's process but its own; an empty answer, or what went wrong.
    std::function<juce::String()> closeEditorWindows;
    // Where the host's stand-in opener records the addresses it was handed.
    juce::File openedAddresses;
    bool stopped = false;
};

// Walks the editor shown at `editor` (screen) with synthesized mouse events. Before each step the pointer
// rests on an empty spot of the bottom bar; after it the host must answer, a click must change the
// editor's picture, and the screen around the editor and the windows it opened is saved as
// <folder>/NN-<step>.png. Each failure is a test failure.
void walkEditor (juce::Rectangle<int> editor, const juce::File& folder, WalkedHost& host);
} // namespace brisolan::test
