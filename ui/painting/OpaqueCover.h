#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// What a component is about to paint that opaque components will hide. The framework leaves out of a
// component's paint only its own opaque children and its opaque later siblings, not the opaque children
// of those siblings or of its parents' later siblings: a backdrop under an opaque plot deep inside a page
// would be drawn at every frame of the plot, then drawn over.
class OpaqueCover
{
public:
    // Leaves out of `g`'s clip (in `painted`'s coordinates) every part of it that a visible, opaque,
    // untransformed component painted after `painted` covers whole.
    static void excludeCovered (juce::Graphics& g, const juce::Component& painted);

private:
    static void excludeOpaqueWithin (juce::Graphics& g, const juce::Component& component, juce::Point<int> parentOrigin,
                                     juce::Rectangle<int> visible);
};
