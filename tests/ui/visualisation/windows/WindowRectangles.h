#pragma once

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace window_test
{
// Whether a 32 x 32 square of `under` stays uncovered by `over` lying on top of it.
inline bool showsPast (juce::Rectangle<int> under, juce::Rectangle<int> over)
{
    juce::RectangleList<int> uncovered (under);
    uncovered.subtract (over);
    for (const auto& part : uncovered)
        if (part.getWidth() >= 32 && part.getHeight() >= 32)
            return true;
    return false;
}

// The windows' bounds in the order they were opened: whichever of two lies on top, the other still shows.
inline ::testing::AssertionResult noneHidesAnother (const std::vector<juce::Rectangle<int>>& windows)
{
    for (size_t a = 0; a < windows.size(); ++a)
        for (size_t b = a + 1; b < windows.size(); ++b)
            if (! showsPast (windows[a], windows[b]) || ! showsPast (windows[b], windows[a]))
                return ::testing::AssertionFailure() << "window " << a << " (" << windows[a].toString() << ") and window " << b << " ("
                                                     << windows[b].toString() << ") hide each other";
    return ::testing::AssertionSuccess();
}
} // namespace window_test
