#pragma once

#include <juce_graphics/juce_graphics.h>

#include <optional>

// What the hosted-editor tests do on the X display as a user and a desktop would, through the command-line
// tools scripts/setup.sh installs (xdotool, xwininfo, ImageMagick's import, gdb).
namespace brisolan::test
{
void movePointerTo (juce::Point<int> screen);
void clickAt (juce::Point<int> screen);
// Presses the left button at one point, moves the pointer to the other in one motion and lets go there.
void dragBetween (juce::Point<int> from, juce::Point<int> to);
// The screen's area as a PNG file.
bool grabScreen (juce::Rectangle<int> area, const juce::File& file);
// How many pixels of a screen area two pictures of one format (of the screen areas `firstShows` and
// `secondShows`) differ in by more than `tolerance` in a colour channel; the part of the area one of them does
// not show counts as differing.
int differingPixelsIn (juce::Rectangle<int> screenArea, const juce::Image& first, juce::Rectangle<int> firstShows, const juce::Image& second,
                       juce::Rectangle<int> secondShows, int tolerance);
// How many pixels of the picture differ from its most common colour by more than `tolerance` in a channel: a
// window that shows nothing yet is one colour.
int pixelsUnlikeTheBackground (const juce::Image& picture, int tolerance);
// The visible top-level windows a process owns, as the X server's ids.
juce::StringArray topLevelWindowsOf (int pid);
// A window's area on screen.
std::optional<juce::Rectangle<int>> windowArea (const juce::String& window);
// Moves a top-level window's top left corner to the point on screen.
void moveWindow (const juce::String& window, juce::Point<int> topLeft);
// Asks every top-level window of the process but the kept ones to close, as their close buttons do, and
// waits for them to go; empty when they went, else what went wrong.
juce::String closeWindowsBesides (int pid, const juce::StringArray& kept);
// The screen area of a window of the given size below a top-level window (a plug-in's editor in its host).
std::optional<juce::Rectangle<int>> findChildWindowArea (const juce::String& topLevel, juce::Point<int> size);
// Writes a stand-in xdg-open into the folder that appends each address it is handed to
// <folder>/opened.txt: a program with the folder first on its search path opens nothing on the machine.
// Returns that record.
juce::File writeStandInOpener (const juce::File& folder);
// The stacks of a running process's threads, a few samples of the main thread's first, for a failure's message.
juce::String backtraceOf (int pid);
// An emptied folder for a test's screenshots: BRISOLAN_SCREENSHOTS_DIR/<name> when the variable is set,
// the build folder's screenshots/<name> otherwise.
juce::File emptyScreenshotFolder (const juce::String& name);
} // namespace brisolan::test
