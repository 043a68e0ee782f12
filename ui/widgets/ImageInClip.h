#pragma once

#include <juce_graphics/juce_graphics.h>

// Draws an image at (x, y), the same pixels as Graphics::drawImageAt, but hands the renderer only the part
// inside the clip: the software renderer sets its clip up over the whole image it is given, which makes a
// small repaint over a large cached picture cost nearly as much as a full one.
namespace ImageInClip
{
void drawAt (juce::Graphics& g, const juce::Image& image, int x, int y);
}
