/*
 * Turns a BackgroundStyle value into its component, its translation key and whether it counts as
 * animated. All three answers go through inTable, so a number outside the table never indexes the
 * suffixes: create and localeKey then fall back to Diamonds, while isAnimated answers false. The
 * numeric order of the enum carries meaning here, both as the index of the suffix table and as the
 * border between animated and other styles.
 */
#include "ui/backgrounds/BackgroundStyles.h"

#include "ui/backgrounds/AtmosphericBackgroundTesk.h"
#include "ui/backgrounds/AuroraBandsBackgroundTesk.h"
#include "ui/backgrounds/BokehBlurBackgroundTesk.h"
#include "ui/backgrounds/ConcentricRingsBackgroundTesk.h"
#include "ui/backgrounds/CrossfeedImageBackground.h"
#include "ui/backgrounds/DiagonalStripesBackgroundTesk.h"
#include "ui/backgrounds/DiamondFieldBackgroundTesk.h"
#include "ui/backgrounds/DotMatrixBackgroundTesk.h"
#include "ui/backgrounds/HexagonalGridBackgroundTesk.h"
#include "ui/backgrounds/NoiseGrainBackground.h"
#include "ui/backgrounds/NoiseGrainBackgroundTesk.h"
#include "ui/backgrounds/ScanlinesBackgroundTesk.h"
#include "ui/backgrounds/StarburstRaysBackgroundTesk.h"
#include "ui/backgrounds/VendrasolHeroBackground.h"

namespace BackgroundStyles
{
namespace
{
// Indexed by the numeric value of the style, so a new suffix must sit at the position of its
// enumerator. One entry too many does not compile, but one too few does, and leaves a null pointer
// in the last slot.
const char* const keySuffixes[count] = { "orbs", "diamonds", "scanlines", "starburst", "aurora", "matrix", "rings", "hexagons",
                                         "stripes", "bokeh", "grain", "orbs_b", "diamonds_b", "scanlines_b", "starburst_b",
                                         "aurora_b", "matrix_b", "rings_b", "hexagons_b", "stripes_b", "bokeh_b", "grain_b",
                                         "crossfeed", "vendrasol", "hero_ripples", "hero_terrain", "hero_vulk_pulse" };

// Guards against values cast from plain numbers: -1 and `count` itself are both outside.
bool inTable (BackgroundStyle style) noexcept
{
    return (int) style >= 0 && (int) style < count;
}
} // namespace

// The caller owns the new component. `still` reaches the constructors of the styles up to GrainB;
// Crossfeed and the hero styles take no such flag, so it has no effect on them.
std::unique_ptr<juce::Component> create (BackgroundStyle style, bool still)
{
    using S = BackgroundStyle;

    // The fallback is chosen before the switch, which has no default: compilers that warn about
    // unhandled enumerators can then point out a new style without a case.
    switch (inTable (style) ? style : S::Diamonds)
    {
        case S::Orbs: return std::make_unique<AtmosphericBackground> (still);
        case S::Diamonds: return std::make_unique<DiamondFieldBackground> (still);
        case S::Scanlines: return std::make_unique<ScanlinesBackground> (still);
        case S::Starburst: return std::make_unique<StarburstRaysBackground> (still);
        case S::Aurora: return std::make_unique<AuroraBandsBackground> (still);
        case S::Matrix: return std::make_unique<DotMatrixBackground> (still);
        case S::Rings: return std::make_unique<ConcentricRingsBackground> (still);
        case S::Hexagons: return std::make_unique<HexagonalGridBackground> (still);
        case S::Stripes: return std::make_unique<DiagonalStripesBackground> (still);
        case S::Bokeh: return std::make_unique<BokehBlurBackground> (still);
        case S::Grain: return std::make_unique<NoiseGrainBackground> (still);
        case S::OrbsB: return std::make_unique<AtmosphericBackgroundTesk> (still);
        case S::DiamondsB: return std::make_unique<DiamondFieldBackgroundTesk> (still);
        case S::ScanlinesB: return std::make_unique<ScanlinesBackgroundTesk> (still);
        case S::StarburstB: return std::make_unique<StarburstRaysBackgroundTesk> (still);
        case S::AuroraB: return std::make_unique<AuroraBandsBackgroundTesk> (still);
        case S::MatrixB: return std::make_unique<DotMatrixBackgroundTesk> (still);
        case S::RingsB: return std::make_unique<ConcentricRingsBackgroundTesk> (still);
        case S::HexagonsB: return std::make_unique<HexagonalGridBackgroundTesk> (still);
        case S::StripesB: return std::make_unique<DiagonalStripesBackgroundTesk> (still);
        case S::BokehB: return std::make_unique<BokehBlurBackgroundTesk> (still);
        case S::GrainB: return std::make_unique<NoiseGrainBackgroundTesk> (still);
        case S::Crossfeed: return std::make_unique<CrossfeedImageBackground>();
        // This style and the three after it are one class, told apart only by the WaveArt handed
        // to it.
        case S::Vendrasol: return std::make_unique<VendrasolHeroBackground> (HeroBackground::WaveArt::waveBand());
        case S::SoundRipples: return std::make_unique<VendrasolHeroBackground> (HeroBackground::WaveArt::ripples());
        case S::SynthTerrain: return std::make_unique<VendrasolHeroBackground> (HeroBackground::WaveArt::terrain());
        case S::VulkHearingPulse: return std::make_unique<VendrasolHeroBackground> (HeroBackground::WaveArt::pulse());
    }

    // Reached only by a value inside the table that has no case above.
    return nullptr;
}

juce::String localeKey (BackgroundStyle style)
{
    // Uses the same fallback as create, so the name shown for an unknown value matches the
    // component built for it.
    return juce::String ("colorpanel_background_style_") + keySuffixes[inTable (style) ? (int) style : (int) BackgroundStyle::Diamonds];
}

// Decided by position alone: everything before Crossfeed is animated. A style inserted before or
// after that enumerator changes its answer here without any edit to this function.
bool isAnimated (BackgroundStyle style) noexcept
{
    return inTable (style) && (int) style < (int) BackgroundStyle::Crossfeed;
}
} // namespace BackgroundStyles
