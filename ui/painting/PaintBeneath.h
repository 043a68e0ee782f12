#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// What the window paints beneath a component, painted in the component's coordinates: each ancestor's own
// paint within its bounds and its parent's, and at each level the siblings before the way down, from their
// cached images where they keep one. Lets an opaque child keep a copy of what it covers.
class PaintBeneath
{
public:
    // False when the component has no parent, so that nothing lies beneath it.
    static bool paint (const juce::Component& above, juce::Graphics& g);
};
