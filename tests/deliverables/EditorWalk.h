#pragma once

#include <juce_graphics/juce_graphics.h>

#include <functional>
#include <vector>

namespace brisolan::test
{
// One step of a user's walk through the editor at its default 960 x 780: a click at a point of the editor, a
// turn of the mouse wheel there, or closing the windows the editor opened beside itself (a graph's window),
// as a user does with their title bars' close buttons. A plug-in's manual opens in the system's browser: the
// hosts' tests put a stand-in opener in its place.
//
// Each step names what it must show: a part of the editor, away from what it clicks where it can, in which the
// panel, page, drawer or menu it opens or closes appears (or the switch it turns), and the share of that
// part's pixels that must change; and whether a window of the editor's own must open. The part is judged
// with the pointer back on the empty spot it rested on before the click, so that no hover counts. A step that
// slides a drawer names where its slide ends too: a strip that changes only once the drawer's edge has reached
// its resting place (or the last of it has gone), so the step is over when the drawer is, however its frames
// were held up, and the next step clicks the drawer where it rests.
struct EditorStep
{
    enum class Action { click, clickForManual, scrollDown, scrollUp, closeEditorWindows };
    enum class Window { unchanged, opens };

    const char* name;
    juce::Point<int> at;
    Action action = Action::click;
    juce::Rectangle<int> shows;
    float share = 0.0f;
    Window window = Window::unchanged;
    juce::Rectangle<int> slideEnds {};
};

// Every navigation card, toggle, limiter tab, drawer, menu, the help panel, the drive editor, the test panel,
// the graph picker, every graph's own window and a switch to another language and back, in an order where each
// step's target is on screen.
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
    // Told, where set, once a step has shown its effect and the editor has come to rest again (or the walk gave
    // up waiting for that): the whole step is over. An empty answer, or what went wrong in it.
    std::function<juce::String (const juce::String& step)> stepEnded;
    // Where the host's stand-in opener records the addresses it was handed.
    juce::File openedAddresses;
    bool stopped = false;
};

// Walks the editor shown at `editor` (screen) with synthesized mouse events. Before each step the pointer
// rests on an empty spot of the bottom bar and the picture holds still; after it the host must answer, the
// pointer goes back to that spot, and the step's effect must show (in two pictures in a row, within a bound
// for a hung editor); the step ends once the picture holds still again. The screen around the editor and the windows it opened is saved as
// <folder>/NN-<step>.png, and what each step changed as <folder>/walk.txt. Each failure is a test failure.
//
// BRISOLAN_WALK_DEAD_CLICK=<step name> sends that step's click to the empty spot instead, to show that a
// click which reaches nothing fails the walk.
void walkEditor (juce::Rectangle<int> editor, const juce::File& folder, WalkedHost& host);
} // namespace brisolan::test
