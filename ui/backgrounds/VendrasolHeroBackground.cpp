/*
 * Connects the hero painter to the background style interface, asking for the wave layer both on
 * becoming visible and before each paint.
 */
#include "ui/backgrounds/VendrasolHeroBackground.h"

VendrasolHeroBackground::VendrasolHeroBackground (HeroBackground::WaveArt art)
    : BackgroundStyleBase (true), painter (*this, art)
{
    painter.onRepaint = [this]
    {
        // Checked at call time, so the owner may set it late or not at all.
        if (onContentChanged)
            onContentChanged();
    };
}

VendrasolHeroBackground::~VendrasolHeroBackground() = default;

void VendrasolHeroBackground::visibilityChanged()
{
    if (isShowing())
        painter.ensureWaveLayer();
}

void VendrasolHeroBackground::paint (juce::Graphics& g)
{
    applyRoundedClipIfEnabled (g);
    painter.ensureWaveLayer();
    painter.paint (g, getWidth(), getHeight());
}
