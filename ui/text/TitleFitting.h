#pragma once

#include <juce_graphics/juce_graphics.h>

// How the knob and the toggle with label fit their upper-case titles to a box: one line at the largest size
// that fits, else two lines broken between words (one line for a title without a break) at a smaller one,
// then the size snapped to a short ladder so that neighbouring controls share a few sizes. Only a title too
// wide at the smallest size is cut, and what is cut ends in an ellipsis.
namespace TitleFitting
{
struct Settings
{
    float startSize;
    float oneLineStep;
    float smallestOneLine;
    float twoLineStep;
    float smallestTwoLine;
    bool toggleLadder; // the toggle's ladder has a 16-pixel top step
};

Settings knobSettings (float scale);
Settings toggleSettings (float scale);

struct Result
{
    bool twoLines = false;
    float fittedSize = 0.0f;  // the size at which the text fitted (or the smallest two-line size)
    float appliedSize = 0.0f; // snapped to the ladder; after a two-line or small one-line fit, every line fits at it
    juce::String line1, line2;

    juce::String text() const { return twoLines ? line1 + "\n" + line2 : line1; }
};

// The two lines a title breaks into when one line does not fit: at the space or after the hyphen that leaves
// the wider line narrowest. Line 1 is empty when the title has no such break.
std::pair<juce::String, juce::String> splitIntoTwoLines (const juce::String& title);

float snapToLadder (float size, bool toggleLadder);
float ladderStepAtOrBelow (float size, bool toggleLadder);

// Fits the title (already upper-cased) into a box of the given size; an empty result (appliedSize 0) when
// the box is smaller than one pixel either way or the title is empty. The label must draw without borders,
// in the width the title was fitted to.
Result fit (const juce::String& title, int boxWidth, int boxHeight, const Settings& settings);

bool fitsWidth (const juce::String& text, float size, int boxWidth);
} // namespace TitleFitting
