#include "ui/theme/ThemeDetail.h"

namespace Theme::Detail
{
namespace
{
juce::Colour soften (juce::Colour colour, float weight, float saturationCap, float brightnessFloor) noexcept
{
    const auto saturation = colour.getSaturation();
    const auto brightness = colour.getBrightness();
    const auto newSaturation = saturation + (std::min (saturationCap, saturation) - saturation) * weight;
    const auto newBrightness = brightness + (std::max (brightnessFloor, brightness) - brightness) * weight;

    if (newSaturation == saturation && newBrightness == brightness)
        return colour;

    return { colour.getHue(), newSaturation, newBrightness, colour.getAlpha() };
}

float clamp01 (float value) noexcept
{
    return juce::jlimit (0.0f, 1.0f, value);
}
} // namespace

ThemeSeeds applyPastelAmount (ThemeSeeds seeds) noexcept
{
    const auto amount = clamp01 (seeds.pastelAmount);

    if (amount <= 0.0f || isLightBackground (seeds.backgroundBase))
        return seeds;

    seeds.backgroundBase = soften (seeds.backgroundBase, amount, 0.38f, 0.23f);
    seeds.panelTint = soften (seeds.panelTint, clamp01 (0.35f * amount), 0.42f, 0.30f);
    seeds.accentPrimary = soften (seeds.accentPrimary, clamp01 (0.15f * amount), 0.70f, 0.88f);
    seeds.accentSecondary = soften (seeds.accentSecondary, clamp01 (0.20f * amount), 0.64f, 0.68f);
    return seeds;
}

bool isDefaultSeeds (const ThemeSeeds& seeds) noexcept
{
    const ThemeSeeds defaults;
    const auto nearZero = [] (float amount) { return std::abs (amount) < 0.0001f; };

    return seeds.backgroundBase == defaults.backgroundBase
        && seeds.panelTint == defaults.panelTint
        && seeds.accentPrimary == defaults.accentPrimary
        && seeds.accentSecondary == defaults.accentSecondary
        && nearZero (seeds.pastelAmount)
        && nearZero (seeds.sunlightBasePastel)
        && nearZero (seeds.sunlightStackedPastel)
        && ! seeds.sunlightPanelBacking;
}

juce::Colour deriveColour (const ThemeSeeds& softenedSeeds, const ThemeRecipe& recipe) noexcept
{
    if (isDefaultSeeds (softenedSeeds))
        return recipe.defaultColour;

    const ThemeSeeds defaults;
    juce::Colour seed, familyDefault;

    switch (recipe.seedIndex)
    {
        case 1:  seed = softenedSeeds.panelTint;       familyDefault = defaults.panelTint;       break;
        case 2:  seed = softenedSeeds.accentPrimary;   familyDefault = defaults.accentPrimary;   break;
        case 3:  seed = softenedSeeds.accentSecondary; familyDefault = defaults.accentSecondary; break;
        default: seed = softenedSeeds.backgroundBase;  familyDefault = defaults.backgroundBase;  break;
    }

    const auto& source = recipe.defaultColour;
    float hue, saturation;

    if (familyDefault.getSaturation() < 0.05f)
    {
        // A grey family seed carries no hue to keep an offset from: take the seed's own.
        hue = seed.getHue();
        saturation = seed.getSaturation();
    }
    else
    {
        auto offset = source.getHue() - familyDefault.getHue();
        if (offset > 0.5f)
            offset -= 1.0f;
        if (offset < -0.5f)
            offset += 1.0f;

        hue = seed.getHue() + 0.4f * offset;
        hue -= std::floor (hue);
        saturation = clamp01 (source.getSaturation() / familyDefault.getSaturation() * seed.getSaturation());
    }

    const auto brightness = clamp01 (source.getBrightness() - familyDefault.getBrightness() + seed.getBrightness());
    return { hue, saturation, brightness, source.getAlpha() };
}

bool isLightBackground (juce::Colour backgroundBase) noexcept
{
    return backgroundBase.getBrightness() > 0.5f;
}

juce::Colour sunlightShift (juce::Colour colour, float amount, juce::uint8 alpha) noexcept
{
    const auto p = juce::jlimit (-1.0f, 1.0f, amount);
    auto saturation = colour.getSaturation();
    auto brightness = colour.getBrightness();

    if (p >= 0.0f)
    {
        saturation *= 1.0f - 0.65f * p;
        brightness += (1.0f - brightness) * 0.18f * p;
    }
    else
    {
        saturation += (1.0f - saturation) * 0.35f * -p;
        brightness *= 1.0f + 0.18f * p;
    }

    return { colour.getHue(), clamp01 (saturation), clamp01 (brightness), alpha };
}

juce::Colour contrastTextOn (juce::Colour background) noexcept
{
    return background.getPerceivedBrightness() < 0.55f ? juce::Colour (0xFFFFFFFFu) : juce::Colour (0xFF111827u);
}

bool parseCssHex (juce::String text, juce::Colour& colour)
{
    text = text.trim().removeCharacters (" \t\r\n");

    if (text.startsWithChar ('#'))
        text = text.substring (1);
    else if (text.startsWithIgnoreCase ("0x"))
        text = text.substring (2);

    if ((text.length() != 6 && text.length() != 8) || ! text.containsOnly ("0123456789abcdefABCDEF"))
        return false;

    const auto byteAt = [&text] (int index) { return (juce::uint8) text.substring (index, index + 2).getHexValue32(); };
    const auto alpha = text.length() == 8 ? byteAt (6) : (juce::uint8) 0xFF;
    colour = juce::Colour (byteAt (0), byteAt (2), byteAt (4), alpha);
    return true;
}

bool parseSeedColour (const juce::String& text, juce::Colour& colour)
{
    if (! parseCssHex (text, colour))
        return false;

    colour = colour.withAlpha ((juce::uint8) 0xFF);
    return true;
}

juce::String toColourText (juce::Colour colour)
{
    return "#" + juce::String::toHexString (colour.getRed()).paddedLeft ('0', 2).toUpperCase()
         + juce::String::toHexString (colour.getGreen()).paddedLeft ('0', 2).toUpperCase()
         + juce::String::toHexString (colour.getBlue()).paddedLeft ('0', 2).toUpperCase();
}

float readAmount (const juce::var& value, float lo, float hi)
{
    const auto number = value.toString().getFloatValue();
    return std::isfinite (number) ? juce::jlimit (lo, hi, number) : 0.0f;
}
} // namespace Theme::Detail
