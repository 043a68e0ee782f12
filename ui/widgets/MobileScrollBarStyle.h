#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Scrolling without a visible scroll bar: the viewport still scrolls vertically (mouse wheel, drag), but
// neither bar is ever drawn or clickable.
class MobileScrollBarStyle
{
public:
    static void applyToViewport (juce::Viewport& viewport);
};
