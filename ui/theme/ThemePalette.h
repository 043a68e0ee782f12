/*
 * Holds one full set of derived colours by value, so a copied palette shares nothing with its
 * source; no member has an initialiser here, so one that was not filled in yet holds the default
 * of juce::Colour, which is transparent black.
 */
#pragma once

#include <juce_graphics/juce_graphics.h>

namespace Theme
{
// The colours derived from the theme seeds, kept by the theme manager.
struct ThemePalette
{
    juce::Colour darkBg;
    juce::Colour darkBgRaised;
    juce::Colour darkPurpleBlack;
    juce::Colour backgroundColour1;
    juce::Colour darkNavy;
    juce::Colour borderAccent1;
    juce::Colour neutralGrey;
    juce::Colour textPrimary;
    juce::Colour textSecondary;
    juce::Colour textHint;
    juce::Colour accentPink;
    juce::Colour accentPinkBright;
    juce::Colour accentPurple;
    juce::Colour hoverPurple;
    juce::Colour purpleMagenta;
    juce::Colour success;
    juce::Colour warningOrange;
    juce::Colour danger;
    juce::Colour leftChannel;
    juce::Colour rightChannel;
    juce::Colour waveformPurple;
    juce::Colour waveformPink;
};
} // namespace Theme
