#pragma once

#include <juce_graphics/juce_graphics.h>

// Draws an image at (x, y), the same pixels as Graphics::drawImageAt at full opacity, but as a fill of the
// repainted rectangles: for drawImageAt the software renderer builds a
// coverage table over the whole image and cuts the repainted area out of it, which makes a small repaint
// over a large cached picture cost nearly as much as a full one. The graphics' own fill is left as it was.
namespace ImageInClip
{
void drawAt (juce::Graphics& g, const juce::Image& image, int x, int y);
}
