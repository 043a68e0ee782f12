#pragma once

#include "ui/backgrounds/BackgroundStyleBase.h"
#include "ui/backgrounds/HeroBackgroundPainter.h"

// Background styles "Vendrasol", "Sound Ripples", "Synth Terrain" and "Vulk Hearing Pulse": one still
// hero picture on the 3508 x 2481 design canvas (the theme's base colour, a wave artwork recoloured to the
// theme, two soft glows and a faint large logo mark), differing only in their artwork. Always still: the
// container's pause and resume do nothing to it.
class VendrasolHeroBackground : public BackgroundStyleBase
{
public:
    explicit VendrasolHeroBackground (HeroBackground::WaveArt art);
    ~VendrasolHeroBackground() override;

    void paint (juce::Graphics&) override;
    void resized() override { repaint(); }
    void visibilityChanged() override;

    const HeroBackground::Painter& getPainter() const noexcept { return painter; }

private:
    HeroBackground::Painter painter;
};
