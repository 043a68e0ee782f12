#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cstdlib>

namespace BenchShots
{
// With BRISOLAN_BENCH_SHOTS set to a folder, a benchmark leaves its last frame there as <name>.png, laid
// over a dark backdrop, so that its picture can be compared between builds.
inline void save (const juce::Image& frame, const juce::String& name)
{
    const auto* folder = std::getenv ("BRISOLAN_BENCH_SHOTS");
    if (folder == nullptr || *folder == 0 || ! frame.isValid())
        return;
    juce::Image shot (juce::Image::RGB, frame.getWidth(), frame.getHeight(), false);
    {
        juce::Graphics g (shot);
        g.fillAll (juce::Colour (0xFF0B0B12));
        g.drawImageAt (frame, 0, 0);
    }
    const auto file = juce::File (folder).getChildFile (name + ".png");
    file.getParentDirectory().createDirectory();
    file.deleteFile();
    juce::FileOutputStream out (file);
    juce::PNGImageFormat().writeImageToStream (shot, out);
}
} // namespace BenchShots
