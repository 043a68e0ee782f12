#pragma once

#include "processor/visualisation/SharedVisualization.h"
#include "support/MessagePump.h"
#include "support/ParameterValues.h"
#include "support/SamePixels.h"
#include "support/TreeProcessor.h"
#include "ui/backgrounds/BackgroundStyles.h"
#include "ui/theme/ThemeManager.h"
#include "support/TestFolders.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <cmath>
#include <memory>
#include <set>

namespace background_test
{
using brisolan::test::pumpFor;
using brisolan::test::pumpMessages;
using brisolan::test::pumpUntil;
using brisolan::test::samePixels;

inline juce::StringArray styleNames()
{
    return { "Orbs", "Diamonds", "Scanlines", "Starburst", "Aurora", "Matrix", "Rings", "Hexagons", "Stripes", "Bokeh", "Grain",
             "Orbs B", "Diamonds B", "Scanlines B", "Starburst B", "Aurora B", "Matrix B", "Rings B", "Hexagons B", "Stripes B",
             "Bokeh B", "Grain B", "Crossfeed", "Vendrasol", "Sound Ripples", "Synth Terrain", "Vulk Hearing Pulse" };
}

// A parameter tree with the two background parameters as the processor declares them; either can be left out.
class BackgroundTree
{
public:
    explicit BackgroundTree (bool withStyle = true, bool withPaused = true)
        : state (processor, nullptr, "state", layout (withStyle, withPaused))
    {
    }

    void setStyle (int index) { brisolan::test::setPlain (state, "backgroundStyle", (float) index); }
    void setPaused (bool paused) { state.getParameter ("bgAnimationPaused")->setValueNotifyingHost (paused ? 1.0f : 0.0f); }

    brisolan::test::TreeProcessor processor;
    juce::AudioProcessorValueTreeState state;

private:
    static juce::AudioProcessorValueTreeState::ParameterLayout layout (bool withStyle, bool withPaused)
    {
        juce::AudioProcessorValueTreeState::ParameterLayout parameters;

        if (withStyle)
            parameters.add (std::make_unique<juce::AudioParameterChoice> (juce::ParameterID { "backgroundStyle", 1 }, "Background Style",
                                                                          styleNames(), 0));
        if (withPaused)
            parameters.add (std::make_unique<juce::AudioParameterBool> (juce::ParameterID { "bgAnimationPaused", 1 },
                                                                        "Background Animation Paused", true));
        return parameters;
    }
};

// Seeds of a light theme (a background seed bright enough for the light scheme).
inline Theme::ThemeSeeds lightSeeds()
{
    Theme::ThemeSeeds seeds;
    seeds.backgroundBase = juce::Colour (0xFFF0EDF5u);
    return seeds;
}

// Switches the process's theme and delivers the change message.
inline void applyTheme (const Theme::ThemeSeeds& seeds)
{
    Theme::ThemeManager::getInstance().setSeeds (seeds);
    pumpMessages();
}

// Delivers messages until a background container has carried out every change it was given and drawn
// its snapshot in full.
template <typename Container>
inline bool settle (Container& container)
{
    pumpMessages();
    return pumpUntil ([&container] { return ! container.hasPendingWork(); });
}

inline juce::Image render (juce::Component& component)
{
    juce::Image image (juce::Image::ARGB, std::max (1, component.getWidth()), std::max (1, component.getHeight()), true);
    juce::Graphics g (image);
    component.paintEntireComponent (g, true);
    return image;
}

// The number of distinct colours on a coarse grid: a blank or flat picture has one or two.
inline int distinctColours (const juce::Image& image)
{
    std::set<juce::uint32> seen;

    for (int y = 0; y < image.getHeight(); y += 7)
        for (int x = 0; x < image.getWidth(); x += 7)
            seen.insert (image.getPixelAt (x, y).getARGB());

    return (int) seen.size();
}

// Writes frames of a chord into the FFT ring, as the audio thread does.
inline void writeChord (SharedVisualization::SharedFFTBuffer& ring, int frames, float gain, int& phase)
{
    for (int i = 0; i < frames; ++i, ++phase)
    {
        const auto t = (double) phase / 48000.0;
        auto x = 0.0;

        for (const auto hz : { 110.0, 440.0, 1760.0, 5200.0 })
            x += std::sin (juce::MathConstants<double>::twoPi * hz * t);

        const auto sample = gain * (float) (x / 4.0);
        ring.push ({ sample, sample });
    }
}

inline juce::File screenshotFolder()
{
    return juce::File (brisolan::test::buildDirectory()).getChildFile ("screenshots").getChildFile ("backgrounds");
}

inline void savePng (const juce::Image& image, const juce::File& file)
{
    file.getParentDirectory().createDirectory();
    file.deleteFile();
    juce::FileOutputStream out (file);
    juce::PNGImageFormat().writeImageToStream (image, out);
}
} // namespace background_test
