#pragma once

#include "ui/theme/ThemeSeeds.h"

#include <juce_graphics/juce_graphics.h>

namespace HeroBackground
{
// The canvas every hero picture is designed on, in canvas units.
constexpr float canvasWidth = 3508.0f;
constexpr float canvasHeight = 2481.0f;

// One embedded wave artwork and where it sits on the canvas.
struct WaveArt
{
    const void* imageData = nullptr;
    int imageSize = 0;
    float widthScale = 1.0f;     // automatic placement: the artwork's width in canvas widths
    float offsetX = 0.0f;        // automatic placement: left edge
    float bottomOverhang = 0.0f; // automatic placement: how far the bottom edge sinks below the canvas
    float fixedScale = 0.0f;     // above 0: fixed placement, canvas units per artwork pixel
    float fixedX = 0.0f, fixedY = 0.0f;
    bool keepUpright = false;    // drawn unmirrored on a mirrored canvas
    bool preserveAspect = false; // keeps the on-screen aspect ratio whatever the component's aspect

    // The four embedded artworks of the hero styles.
    static WaveArt waveBand();
    static WaveArt ripples();
    static WaveArt terrain();
    static WaveArt pulse();

    // The artwork decoded on the calling thread, any thread: the framework's image cache runs a timer of
    // the message thread's, which only that thread may start.
    juce::Image decode() const;
};

// Everything theme-dependent about a hero picture, derived from the theme seeds.
struct Style
{
    Theme::ThemeSeeds seeds;
    juce::Colour baseColour { 0xFF060010u };
    juce::Colour glowColour { 0xFF650175u };
    float glowStrength = 1.0f;
    juce::Colour markColourStart { 0xFF511CE3u };
    juce::Colour markColourEnd { 0xFFD116EAu };
    float markAlpha = 10.0f / 255.0f;
    WaveArt art = WaveArt::waveBand();
    float brightness = 1.0f;
    float lift = 0.0f; // how far dark artwork pixels are lifted towards the base colour (light themes)
    bool mirrored = true;

    static Style fromTheme (const Theme::ThemeSeeds& seeds, bool mirrored, float brightness);

    // True when the raw artwork is not already the themed image.
    bool waveNeedsRetint() const noexcept;

    // Equal as far as the themed artwork image is concerned.
    bool waveLayerEquals (const Style& other) const noexcept;
};
} // namespace HeroBackground
