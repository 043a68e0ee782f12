#pragma once

#include "ui/theme/ThemeRecipe.h"
#include "ui/theme/ThemeSeeds.h"

// Pure colour helpers of the theme engine. The derivation helpers read only their arguments and the default
// palette, allocate nothing and may be called on any thread (background image builders use them).
namespace Theme::Detail
{
// Softens the four seed colours of a dark background towards pastel by the (clamped) pastel amount.
ThemeSeeds applyPastelAmount (ThemeSeeds seeds) noexcept;

// Moves a colour from its default family seed into the family of the matching seed: keeps its brightness
// offset, its saturation ratio and 40 % of its hue offset. Expects seeds that went through applyPastelAmount.
juce::Colour deriveColour (const ThemeSeeds& softenedSeeds, const ThemeRecipe& recipe) noexcept;

// True when the seeds are the defaults (amounts within 0.0001 of zero): then every colour derives to itself.
bool isDefaultSeeds (const ThemeSeeds& seeds) noexcept;

// A background seed whose largest channel is 128 or more gets the light scheme.
bool isLightBackground (juce::Colour backgroundBase) noexcept;

// Washes a colour out (amount > 0) or saturates and darkens it (amount < 0); the amount is clamped to -1..1.
juce::Colour sunlightShift (juce::Colour colour, float amount, juce::uint8 alpha) noexcept;

// White text on dark backgrounds, ink 0xFF111827 on backgrounds of perceived brightness 0.55 or more.
juce::Colour contrastTextOn (juce::Colour background) noexcept;

// Colour text: optional '#' or "0x", then RRGGBB or RRGGBBAA, blanks anywhere ignored. On failure the
// colour is left untouched and false returned.
bool parseCssHex (juce::String text, juce::Colour& colour);

// A seed colour: colour text as above, read as the opaque colour, since the seeds' writer keeps no alpha
// and what is read must be what the next save writes.
bool parseSeedColour (const juce::String& text, juce::Colour& colour);

// "#RRGGBB" in upper case; the alpha is dropped.
juce::String toColourText (juce::Colour colour);

// A stored amount (number, or number as text) clamped to lo..hi; anything else, or a non-finite value, is 0.
float readAmount (const juce::var& value, float lo, float hi);
} // namespace Theme::Detail
