#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

// The 27 background styles, in the order of the choice parameter "backgroundStyle".
enum class BackgroundStyle : int
{
    Orbs, Diamonds, Scanlines, Starburst, Aurora, Matrix, Rings, Hexagons, Stripes, Bokeh, Grain,
    OrbsB, DiamondsB, ScanlinesB, StarburstB, AuroraB, MatrixB, RingsB, HexagonsB, StripesB, BokehB, GrainB,
    Crossfeed, Vendrasol, SoundRipples, SynthTerrain, VulkHearingPulse
};

namespace BackgroundStyles
{
constexpr int count = 27;

// A new style component; a value outside the table builds "Diamonds". `still` styles never animate.
std::unique_ptr<juce::Component> create (BackgroundStyle style, bool still);

// The style's locale key ("colorpanel_background_style_..."), for the colour panel's drop-down.
juce::String localeKey (BackgroundStyle style);

// True for the 22 styles that animate.
bool isAnimated (BackgroundStyle style) noexcept;
} // namespace BackgroundStyles
