#pragma once

#include <juce_graphics/juce_graphics.h>

// The integer stack blur: every row, then every column, each channel of the stored four-channel pixels
// blurred alike. Fast enough for the frosted card's quarter-size snapshots.
namespace StackBlur
{
// Leaves a null or empty image unchanged; radii above 254 count as 254. The image must hold four
// channels per pixel (the caller converts other formats first).
void apply (juce::Image& image, int radius);

// The multiplier and shift that stand in for dividing by (radius + 1) squared.
int multiplier (int radius) noexcept;
int shift (int radius) noexcept;
} // namespace StackBlur
