#pragma once

#include <juce_graphics/juce_graphics.h>

// Draws an image stretched over an area, handing the renderer only the part that the context's clip
// shows. The framework's software renderer walks an image row by row over its whole height whatever the
// clip, so a full-window picture drawn for a small repaint would cost as much as a full one.
class VisibleImagePart
{
public:
    static void draw (juce::Graphics& g, const juce::Image& picture, juce::Rectangle<float> area);
    // At its own size with its top left at (x, y): the same pixels as Graphics::drawImageAt.
    static void drawAt (juce::Graphics& g, const juce::Image& picture, int x, int y);
};
