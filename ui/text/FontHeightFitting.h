#pragma once

#include <juce_graphics/juce_graphics.h>

// The height of a bold one-line label that fits the available width: the stored height lowered in steps of
// 0.5, never below 9, so a label too wide even at 9 keeps 9 and is left to its drawer to cut.
float fitFontHeight (const juce::String& text, float storedHeight, float availableWidth);

// The smallest face a fitted label takes.
constexpr float smallestFittedFontHeight = 9.0f;
