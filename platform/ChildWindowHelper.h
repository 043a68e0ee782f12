#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>

// Keeps a detached window above the native window that holds the editor. On X11 the window is made
// transient for the window group of the editor's top-level window, so the window manager stacks it above
// that window and yet minimises it alone; where that cannot
// be done the window is kept always on top instead. A window or parent without a native peer is left as
// it is. Every change is remembered, so detaching undoes exactly what was set here and nothing else.
// Message thread only.
namespace ChildWindowHelper
{
// fallbackParent: used when parent has no native window (the most recently created editor).
void orderWindowAboveParent (juce::TopLevelWindow* window, juce::Component* parent, juce::Component* fallbackParent = nullptr);

// Removes the ordering this program set for windows above the parent's native window.
void detachChildWindowsForParent (juce::Component* parent);

// A window its user minimised. A window manager may minimise the window it is kept above along with it (the
// whole stack of windows above one another): while it stays minimised, the window is kept above nothing,
// and that window, when minimised, is shown again. Shown again, the window is kept above it once more.
void windowMinimisedByItsUser (juce::TopLevelWindow* window);
void windowShownAgain (juce::TopLevelWindow* window);

// Native window (an X11 window id) that holds a component, 0 when it has none.
uint64_t nativeWindowOf (juce::Component* component);

// The window a window is transient for, as the X server holds it (for a window transient for its group, the
// group's leader); 0 when none or off X11.
uint64_t transientParentOf (juce::Component* window);

// Whether the window was kept on top because no native ordering was possible.
bool isKeptOnTopByHelper (juce::Component* window);
} // namespace ChildWindowHelper
