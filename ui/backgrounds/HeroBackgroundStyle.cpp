/*
 * Derives the colours, brightness and lift of a hero picture from the theme seeds, and describes
 * the embedded artworks with their placement. Style::fromTheme does the derivation; the two
 * predicates then tell the wave layer cache whether an artwork needs recolouring and whether an
 * image built earlier still fits. A field that influences the recoloured pixels has to take part
 * in waveLayerEquals, otherwise an outdated image would be served after a theme change.
 */
#include "ui/backgrounds/HeroBackgroundStyle.h"

#include "ui/theme/ThemeDetail.h"

#include <BinaryData.h>

namespace HeroBackground
{
namespace
{
constexpr float tolerance = 1e-4f;

bool nearlyEqual (float a, float b) noexcept { return std::abs (a - b) < tolerance; }

// The weights add up to 1, so a grey returns its own channel value and white returns 1.
float perceivedBrightness (juce::Colour c) noexcept
{
    const auto r = c.getFloatRed(), g = c.getFloatGreen(), b = c.getFloatBlue();
    return std::sqrt (0.241f * r * r + 0.691f * g * g + 0.068f * b * b);
}
} // namespace

WaveArt WaveArt::waveBand()
{
    return { BrisolanBinaryData::hero_wave_band_png, BrisolanBinaryData::hero_wave_band_pngSize, 1.0f, 0.0f, 0.0f,
             0.99974f, -0.305f, 2004.827f, false, false };
}

WaveArt WaveArt::ripples()
{
    return { BrisolanBinaryData::hero_ripples_png, BrisolanBinaryData::hero_ripples_pngSize, 1.0f, 0.0f, 350.0f, 0.0f, 0.0f, 0.0f, true, true };
}

WaveArt WaveArt::terrain()
{
    return { BrisolanBinaryData::hero_terrain_png, BrisolanBinaryData::hero_terrain_pngSize, 1.0f, 0.0f, 380.0f, 0.0f, 0.0f, 0.0f, true, true };
}

WaveArt WaveArt::pulse()
{
    return { BrisolanBinaryData::hero_pulse_png, BrisolanBinaryData::hero_pulse_pngSize, 1.1302f, 0.0f, 420.0f, 0.0f, 0.0f, 0.0f, true, true };
}

juce::Image WaveArt::decode() const
{
    if (imageData == nullptr || imageSize <= 0)
        return {};

    return juce::ImageFileFormat::loadFrom (imageData, (size_t) imageSize);
}

Style Style::fromTheme (const Theme::ThemeSeeds& seeds, bool mirrored, float brightness)
{
    const auto softened = Theme::Detail::applyPastelAmount (seeds);
    // The art member keeps its default, the wave band; a caller that wants another artwork assigns
    // it afterwards.
    Style style;
    style.seeds = seeds;
    style.mirrored = mirrored;
    style.brightness = brightness;
    style.baseColour = Theme::Detail::deriveColour (softened, { 0, juce::Colour (0xFF060010u) });
    style.markColourStart = Theme::Detail::deriveColour (softened, { 3, juce::Colour (0xFF511CE3u) });
    style.markColourEnd = Theme::Detail::deriveColour (softened, { 2, juce::Colour (0xFFD116EAu) });

    const auto perceived = perceivedBrightness (style.baseColour);

    // On a light base the background seed is used without the pastel softening, and the requested
    // brightness is replaced by 1. `perceived` is not recomputed, so the lift below still follows
    // the derived base colour.
    if (perceived > 0.5f)
    {
        style.baseColour = seeds.backgroundBase.withAlpha ((juce::uint8) 0xFF);
        style.brightness = 1.0f;
        style.glowColour = softened.accentPrimary;
    }
    else
    {
        style.glowColour = Theme::Detail::deriveColour (softened, { 2, juce::Colour (0xFF650175u) });
    }

    // The ramp runs from 0 at a perceived brightness of 0.08 to 1 at 0.38; 0.23 gives 0.5. The
    // light branch above therefore always ends with a lift of 1.
    style.lift = juce::jlimit (0.0f, 1.0f, (perceived - 0.08f) / 0.3f);
    return style;
}

bool Style::waveNeedsRetint() const noexcept
{
    namespace D = TemplateConstantsV2Default;
    // One deviation is enough: default seeds with a brightness of 1.15 still need a retint.
    // Colours must match exactly, floats within the tolerance.
    return seeds.backgroundBase != D::CorePalette::DARK_BG || seeds.panelTint != D::MasterTint::BACKGROUND_COLOR_1
           || seeds.accentPrimary != D::CorePalette::ACCENT_PINK || seeds.accentSecondary != D::CorePalette::ACCENT_PURPLE
           || std::abs (seeds.pastelAmount) >= tolerance || std::abs (seeds.sunlightBasePastel) >= tolerance
           || std::abs (seeds.sunlightStackedPastel) >= tolerance || seeds.sunlightPanelBacking
           || std::abs (brightness - 1.0f) > tolerance || lift > tolerance;
}

bool Style::waveLayerEquals (const Style& other) const noexcept
{
    const auto& a = seeds;
    const auto& b = other.seeds;
    // The mirroring, glow and mark colours are left out because they do not touch the artwork's
    // pixels. The artwork is identified by its data address, not its content.
    return a.backgroundBase == b.backgroundBase && a.panelTint == b.panelTint && a.accentPrimary == b.accentPrimary
           && a.accentSecondary == b.accentSecondary && nearlyEqual (a.pastelAmount, b.pastelAmount)
           && nearlyEqual (a.sunlightBasePastel, b.sunlightBasePastel) && nearlyEqual (a.sunlightStackedPastel, b.sunlightStackedPastel)
           && a.sunlightPanelBacking == b.sunlightPanelBacking && baseColour == other.baseColour && art.imageData == other.art.imageData
           && nearlyEqual (brightness, other.brightness) && nearlyEqual (lift, other.lift);
}
} // namespace HeroBackground
