#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>
#include <functional>

// The pure parts of the adaptive timeline's control strip: the grid its bands are laid out on, the
// panel's place in the view, and each slider row's display range, mapping and value text.
namespace AdaptControlStrip
{
using Grid = std::array<juce::Rectangle<int>, 6>;

// Six columns with 8 px gaps; the last takes what remains.
Grid splitStripColumns (int x, int y, int w, int h);

// The basic band's six columns: the grid above, unless its first or last column is narrower than what that
// column holds needs (firstNeed, lastNeed). Then those two get their need, the four between share what is
// left (at least 1 px each) and the gaps close to 4 px; the last column still takes what remains.
Grid splitBasicBand (int x, int y, int w, int h, int firstNeed, int lastNeed);

// Five rows centred on the grid of the area.
std::array<juce::Rectangle<int>, 5> layoutFiveRows (juce::Rectangle<int> area);

// The strip panel inside a view of W x H: 50 px high, 170 with the advanced rows, at the bottom of the
// lower half of the plot.
juce::Rectangle<int> panelBounds (int viewWidth, int viewHeight, bool advancedRowsShown);

struct SliderRowSpec
{
    const char* parameterId;
    const char* labelKey;
    double minimum, maximum, step;
    std::function<double (double)> toDisplay, fromDisplay;
    std::function<juce::String (double)> formatValue;
};

// The fourteen slider rows in band order: target, bend, GR count, max drive, GR threshold, peak threshold,
// ramp, evaluation interval, velocity floor, then the five lane weights.
const std::array<SliderRowSpec, 14>& sliderRows();

// What a row shows for a parameter value. Never written back: only a user's edit writes the parameter.
double displayValueFor (const SliderRowSpec& row, double parameterValue);
} // namespace AdaptControlStrip
