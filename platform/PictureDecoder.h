#pragma once

#include <juce_graphics/juce_graphics.h>

// Decodes a picture that comes from outside the process (a cover another program names). A file cut short
// or damaged while it was written is no picture: the framework's own loaders do not survive every such file.
class PictureDecoder
{
public:
    // PNG and JPEG through their libraries, GIF through the framework; anything else is no picture.
    static juce::Image decode (const void* data, size_t size);

    // Larger pictures are refused rather than allocated.
    static constexpr int maximumSide = 8192;
};
