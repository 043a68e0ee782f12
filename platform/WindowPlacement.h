#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>
#include <vector>

// Where the program's own desktop windows open. A window opens on the display of the window it belongs
// to (the editor's), else on the primary display, sized within its own limits and that display's user
// area. The desktop can report no display at all (the framework found none when it last looked); a window
// then opens at a fixed place, sized within its own limits only. Nothing here reads a display the list
// does not hold. Message thread only.
namespace WindowPlacement
{
using DisplayList = juce::Array<juce::Displays::Display>;

// Where a window opens when there is no display to place it on.
inline constexpr juce::Point<int> defaultTopLeft { 64, 64 };

// Windows that would hide one another open this far apart; each keeps at least this much of itself, along
// one whole side, uncovered by any other one it was placed beside.
inline constexpr int cascadeStep = 32;

struct SizeLimits
{
    int minWidth = 1, minHeight = 1;
    int maxWidth = 1 << 15, maxHeight = 1 << 15;
    double aspectRatio = 0.0;   // width / height kept while fitting; 0 keeps none
};

// The limits a window's constrainer sets; the loosest ones without a constrainer.
SizeLimits limitsOf (const juce::ComponentBoundsConstrainer* constrainer);

// The framework's list of displays as it stands (it may be empty).
const DisplayList& desktopDisplays();

// The display whose total area the bounds overlap most, the later one on equal terms; null for no display.
const juce::Displays::Display* largestOverlap (const DisplayList& displays, juce::Rectangle<int> bounds);

// The main display, else the first one; null for no display.
const juce::Displays::Display* primary (const DisplayList& displays);

// The user area a window belonging to `owner` (that window's screen bounds, empty for none) opens in: the
// area of the display the owner overlaps most, else (no owner, or one on no display) the primary display's;
// nothing when there is no display.
std::optional<juce::Rectangle<int>> userAreaFor (const DisplayList& displays, juce::Rectangle<int> owner);

// The wanted size within the limits and, as far as the minimum allows, within the area; a size cut down to
// fit keeps the limits' aspect ratio.
juce::Point<int> fitSize (juce::Point<int> wanted, const SizeLimits& limits, std::optional<juce::Rectangle<int>> area);

// Whether one of the two windows, lying over the other, would leave less than a cascade step of it showing
// along every side.
bool hideEachOther (juce::Rectangle<int> a, juce::Rectangle<int> b);

struct Request
{
    juce::Point<int> size;
    SizeLimits limits;
    juce::Rectangle<int> owner;                      // screen bounds of the window it belongs to; empty for none
    std::vector<juce::Rectangle<int>> openWindows;   // showing windows it must not hide nor be hidden by
    std::optional<juce::Point<int>> remembered;      // a top-left of the frame to reopen at, instead of centring
    juce::BorderSize<int> frame;                     // the window manager's frame around the window
};

// The new window's bounds, without its frame; the whole frame lies within the user area. Its size is fitted
// (fitSize) to the user area (userAreaFor) less the frame. A remembered top-left (the frame's) is kept, moved into the user area of the display the window then overlaps most. Otherwise the
// window is centred on its owner, else on the area, and kept inside the area; where it would lie over an
// open window, or it and the open windows together would leave no cascade step square of the owner showing,
// it moves by whole cascade steps to the nearest place that hides no open window and is not hidden by one,
// leaves some of the owner showing, still over its owner, and covers the least of the open windows. Without any display the
// window opens at defaultTopLeft, stepped down and to the right until it hides none of the open windows.
juce::Rectangle<int> place (const Request& request, const DisplayList& displays);

// The screen bounds of the desktop window holding the component; empty when it is not on the desktop.
juce::Rectangle<int> ownerBoundsOf (const juce::Component* component);

// The frame the window manager puts around the program's windows with a title bar: that of a window that
// has one already, the component's own first; none without a window manager (or before it framed one).
juce::BorderSize<int> knownFrame (const juce::Component* component = nullptr);

// Where to ask for a window's bounds: a window the window manager has not framed yet gets its frame put at
// the place asked, so it is asked for the frame's top-left.
juce::Rectangle<int> boundsToAskFor (const juce::Component& window, juce::Rectangle<int> bounds, juce::BorderSize<int> frame);

// Sets a desktop window's bounds by place() on the desktop's displays.
void apply (juce::Component& window, const Request& request);
} // namespace WindowPlacement
