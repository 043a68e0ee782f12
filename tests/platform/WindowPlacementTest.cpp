#include "platform/WindowPlacement.h"
#include "support/TestDisplays.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
using brisolan::test::makeDisplay;

// A second display left of the main one, and the main one with a panel along its top.
const WindowPlacement::DisplayList twoDisplays {
    makeDisplay ({ -1280, 0, 1280, 1024 }, { -1280, 0, 1280, 1024 }, false),
    makeDisplay ({ 0, 0, 1920, 1080 }, { 0, 30, 1920, 1050 }, true)
};

// A window of each kind of limits the program has: fixed aspect (the spectrum's), limits without one
// (the loudness window's), none at all (the meters').
const WindowPlacement::SizeLimits spectrumLimits { 320, 280, 1600, 1200, 532.0 / 400.0 };
const WindowPlacement::SizeLimits loudnessLimits { 580, 300, 750, 400, 0.0 };

bool hidesAny (juce::Rectangle<int> r, const std::vector<juce::Rectangle<int>>& others)
{
    for (auto& o : others)
        if (WindowPlacement::hideEachOther (r, o))
            return true;
    return false;
}
} // namespace

TEST (WindowPlacement, TheDisplayIsTheOwnersElseThePrimaryElseNone)
{
    EXPECT_EQ (WindowPlacement::userAreaFor (twoDisplays, { -900, 100, 400, 300 }), juce::Rectangle<int> (-1280, 0, 1280, 1024));
    EXPECT_EQ (WindowPlacement::userAreaFor (twoDisplays, { -100, 100, 400, 300 }), juce::Rectangle<int> (0, 30, 1920, 1050))
        << "the one it overlaps most";
    EXPECT_EQ (WindowPlacement::userAreaFor (twoDisplays, {}), juce::Rectangle<int> (0, 30, 1920, 1050)) << "no owner: the primary";
    EXPECT_EQ (WindowPlacement::userAreaFor (twoDisplays, { 5000, 5000, 400, 300 }), juce::Rectangle<int> (0, 30, 1920, 1050))
        << "an owner on no display: the primary";
    EXPECT_EQ (WindowPlacement::primary ({ makeDisplay ({ 0, 0, 800, 600 }, { 0, 0, 800, 600 }, false) })->totalArea.getWidth(), 800)
        << "a list without a main display: its first";
    EXPECT_FALSE (WindowPlacement::userAreaFor ({}, { 0, 0, 400, 300 }).has_value());
    EXPECT_EQ (WindowPlacement::primary ({}), nullptr);
    EXPECT_EQ (WindowPlacement::largestOverlap ({}, { 0, 0, 400, 300 }), nullptr);
}

TEST (WindowPlacement, SizesStayWithinTheWindowsLimitsAndTheArea)
{
    struct Case { const char* name; juce::Point<int> wanted; WindowPlacement::SizeLimits limits; std::optional<juce::Rectangle<int>> area; juce::Point<int> expected; };
    const Case cases[] = {
        { "fits as asked", { 532, 400 }, spectrumLimits, juce::Rectangle<int> (0, 0, 1920, 1050), { 532, 400 } },
        { "above the maximum", { 900, 500 }, loudnessLimits, juce::Rectangle<int> (0, 0, 1920, 1050), { 750, 400 } },
        { "below the minimum", { 100, 100 }, loudnessLimits, std::nullopt, { 580, 300 } },
        { "no display: the limits only", { 3000, 3000 }, spectrumLimits, std::nullopt, { 1596, 1200 } },
        { "a small display, the aspect kept", { 1600, 1200 }, spectrumLimits, juce::Rectangle<int> (0, 0, 1024, 600), { 798, 600 } },
        { "the minimum wins over the display", { 580, 300 }, loudnessLimits, juce::Rectangle<int> (0, 0, 400, 200), { 580, 300 } },
        { "no limits", { 335, 370 }, {}, juce::Rectangle<int> (0, 0, 1920, 1050), { 335, 370 } },
    };
    for (const auto& c : cases)
        EXPECT_EQ (WindowPlacement::fitSize (c.wanted, c.limits, c.area), c.expected) << c.name;
}

// With no display a window opens at the default place at a size within its limits; a second one steps
// down and to the right until it hides none.
TEST (WindowPlacement, WithoutADisplayWindowsOpenAtTheDefaultPlace)
{
    WindowPlacement::Request request;
    request.size = { 900, 500 };
    request.limits = loudnessLimits;
    request.owner = { 300, 300, 960, 780 };
    const auto first = WindowPlacement::place (request, {});
    EXPECT_EQ (first, juce::Rectangle<int> (WindowPlacement::defaultTopLeft.x, WindowPlacement::defaultTopLeft.y, 750, 400));

    request.openWindows = { first };
    const auto second = WindowPlacement::place (request, {});
    EXPECT_FALSE (WindowPlacement::hideEachOther (first, second));
    EXPECT_EQ (second.getPosition() - first.getPosition(), juce::Point<int> (WindowPlacement::cascadeStep, WindowPlacement::cascadeStep));

    request.remembered = juce::Point<int> (500, 500);
    EXPECT_EQ (WindowPlacement::place (request, {}).getPosition(), WindowPlacement::defaultTopLeft + juce::Point<int> (32, 32))
        << "a remembered place cannot be checked against a display";
}

// The windows a user opens one after another, each centred on the editor's window: the sizes
// (LOUD, WAVEFORM, METERING) and then the other five. Each stays on the editor's display and over the
// editor, and none hides another.
TEST (WindowPlacement, WindowsOpenedInTurnOverTheEditorHideNoneOfEachOther)
{
    const juce::Rectangle<int> editor (-1200, 40, 960, 780);
    const juce::Point<int> sizes[] = { { 580, 300 }, { 800, 400 }, { 335, 370 }, { 800, 600 }, { 800, 600 }, { 800, 600 }, { 532, 400 }, { 900, 560 } };
    std::vector<juce::Rectangle<int>> open;
    for (const auto size : sizes)
    {
        WindowPlacement::Request request;
        request.size = size;
        request.owner = editor;
        request.openWindows = open;
        const auto placed = WindowPlacement::place (request, twoDisplays);
        EXPECT_EQ (placed.getBottomRight() - placed.getPosition(), size);
        EXPECT_TRUE (juce::Rectangle<int> (-1280, 0, 1280, 1024).contains (placed)) << placed.toString();
        EXPECT_FALSE (hidesAny (placed, open)) << placed.toString();
        EXPECT_TRUE (editor.intersects (placed)) << placed.toString();
        open.push_back (placed);
    }
    EXPECT_EQ (open[0].getCentre(), editor.getCentre()) << "the first lies centred on the editor";
}

TEST (WindowPlacement, HidingIsJudgedByWhatShowsOfTheWindowUnderneath)
{
    const juce::Rectangle<int> loud (670, 450, 580, 300);
    EXPECT_TRUE (WindowPlacement::hideEachOther ({ 592, 432, 800, 400 }, loud)) << "the issue's waveform over the loudness window";
    EXPECT_TRUE (WindowPlacement::hideEachOther (loud, { 592, 432, 800, 400 }));
    EXPECT_TRUE (WindowPlacement::hideEachOther (loud, loud.translated (20, 20))) << "20 px showing is too little";
    EXPECT_FALSE (WindowPlacement::hideEachOther (loud, loud.translated (32, 32)));
    EXPECT_FALSE (WindowPlacement::hideEachOther (loud, loud.translated (580, 0))) << "side by side";
}

// A remembered place (the application's window) is kept, moved inside the display it then overlaps most.
TEST (WindowPlacement, ARememberedPlaceIsKeptInsideItsDisplay)
{
    WindowPlacement::Request request;
    request.size = { 800, 600 };
    request.remembered = juce::Point<int> (1500, -50);
    EXPECT_EQ (WindowPlacement::place (request, twoDisplays), juce::Rectangle<int> (1120, 30, 800, 600));
    request.remembered = juce::Point<int> (-1000, 100);
    EXPECT_EQ (WindowPlacement::place (request, twoDisplays), juce::Rectangle<int> (-1000, 100, 800, 600));
}

// A window manager's frame (a title bar above, borders around) lies within the user area with the window:
// a window centred, stepped aside or reopened at its frame's remembered place never has its title bar above
// the area's top nor its border beyond an edge.
TEST (WindowPlacement, TheWholeFrameLiesWithinTheUserArea)
{
    const juce::BorderSize<int> frame (20, 1, 5, 1);
    const juce::Rectangle<int> mainArea (0, 30, 1920, 1050);
    const auto framed = [&frame] (juce::Rectangle<int> r) { return frame.addedTo (r); };

    WindowPlacement::Request request;
    request.frame = frame;
    request.size = { 800, 600 };
    request.owner = { 0, 0, 1920, 1080 };
    std::vector<juce::Rectangle<int>> open;
    for (int k = 0; k < 6; ++k)
    {
        request.openWindows = open;
        const auto placed = WindowPlacement::place (request, twoDisplays);
        EXPECT_TRUE (mainArea.contains (framed (placed))) << "window " << k << ": " << framed (placed).toString();
        open.push_back (placed);
    }

    request.size = { 1900, 1040 };
    request.openWindows.clear();
    EXPECT_EQ (WindowPlacement::place (request, twoDisplays), juce::Rectangle<int> (10, 50, 1900, 1025)) << "cut to the area less the frame";

    request.size = { 800, 600 };
    request.remembered = juce::Point<int> (100, 0);
    EXPECT_EQ (WindowPlacement::place (request, twoDisplays), juce::Rectangle<int> (101, 50, 800, 600)) << "under the panel";
    request.remembered = juce::Point<int> (300, 200);
    EXPECT_EQ (WindowPlacement::place (request, twoDisplays), juce::Rectangle<int> (301, 220, 800, 600)) << "the frame where it was";
}

// A window the window manager has not framed yet is asked for its frame's place: the window manager puts the
// frame there. Without a frame the place is the window's own.
TEST (WindowPlacement, AWindowNotFramedYetIsAskedForItsFramesPlace)
{
    juce::Component window;
    const juce::Rectangle<int> bounds (301, 220, 800, 600);
    EXPECT_EQ (WindowPlacement::boundsToAskFor (window, bounds, juce::BorderSize<int> (20, 1, 5, 1)), juce::Rectangle<int> (300, 200, 800, 600));
    EXPECT_EQ (WindowPlacement::boundsToAskFor (window, bounds, {}), bounds);
}

// Graph windows stay above the editor's window: however many open over it, together they leave some of it
// showing, where a click brings it back to the user.
TEST (WindowPlacement, WindowsOpenedOverTheEditorLeaveSomeOfItShowing)
{
    const juce::Rectangle<int> editor (480, 150, 960, 780);
    const WindowPlacement::DisplayList one { makeDisplay ({ 0, 0, 1920, 1080 }, { 0, 0, 1920, 1080 }, true) };
    std::vector<juce::Rectangle<int>> open;
    for (const auto size : { juce::Point<int> (1000, 800), { 800, 600 }, { 800, 600 }, { 900, 560 }, { 800, 400 }, { 800, 600 } })
    {
        WindowPlacement::Request request;
        request.size = size;
        request.owner = editor;
        request.openWindows = open;
        const auto placed = WindowPlacement::place (request, one);
        EXPECT_FALSE (hidesAny (placed, open)) << placed.toString();
        open.push_back (placed);

        juce::RectangleList<int> showing (editor);
        for (const auto& window : open)
            showing.subtract (window);
        auto largest = 0;
        for (const auto& part : showing)
            largest = std::max (largest, std::min (part.getWidth(), part.getHeight()));
        EXPECT_GE (largest, WindowPlacement::cascadeStep) << "with " << open.size() << " windows open, the last at " << placed.toString();
    }
}
