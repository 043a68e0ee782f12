#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

// Which labels of an axis a small plot draws when it has no room for all of them. The two ends of the axis
// come first, then the labels of the lowest rank, each rank in axis order; a label whose box would run into
// one already kept is left out, so no two drawn labels ever touch.
class AxisLabelThinning
{
public:
    struct Label
    {
        juce::Rectangle<float> box;     // the text's own extent, not a fixed cell around it
        int rank = 0;                   // lower ranks are kept first; the axis ends are always tried first
    };

    // Labels in axis order; the result says for each whether it is drawn.
    static std::vector<bool> choose (const std::vector<Label>& labels, float minimumGap = 2.0f);

    // The box a single line of text takes when drawn in `cell` with the given justification and font.
    static juce::Rectangle<float> textBox (const juce::Font& font, const juce::String& text,
                                           juce::Rectangle<float> cell, juce::Justification justification);
};
