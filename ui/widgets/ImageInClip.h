#pragma once

#include <juce_graphics/juce_graphics.h>

// Draws an image at (x, y) as Graphics::drawImageAt does, the same pixels, but hands the renderer only the
// part inside the clip: the software renderer builds its coverage for the whole image area otherwise,
// which makes a small repaint over a large cached picture cost as much as a large one.
namespace ImageInClip
{
void drawAt (juce::Graphics& g, const juce::Image& image, int x, int y);
}
