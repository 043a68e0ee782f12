/*
 * Adapts the level-history view to the editor: it connects the view to the processor's rings,
 * leveling restart and sample rate, and paints its own card, plot fill and callout chips. The base
 * class drives it through virtual hooks that gate draining, supply the rate and paint the pieces.
 * The background style parameter reaches the picture by two routes: a change asks for a repaint,
 * and backgroundKey() then tells the base that its cached background is stale. Callout chips have
 * a separate image cache, which a theme change empties.
 */
#include "ui/visualisation/waveform/WaveformContainer.h"

#include "processor/IXENLimiterAudioProcessor.h"
#include "ui/constants/TemplateConstantsV2.h"

#include <cmath>

namespace
{
namespace C = TemplateConstantsV2;

// The cast picks withAlpha()'s 0 to 255 overload; the float overload expects 0 to 1. 0x99 is 153
// of 255, or 60 % opacity.
juce::Colour atAlpha (juce::Colour c, int alpha) { return c.withAlpha ((juce::uint8) alpha); }

// Half the shorter side caps the radius: a 40 x 18 chip gets 9 and so fully round ends, a 300 x
// 200 card gets 15.
float roundedRadius (float w, float h) { return std::min (15.0f, 0.5f * std::min (w, h)); }

float contextPixelScale (juce::Graphics& g)
{
    const auto scale = g.getInternalContext().getPhysicalPixelScaleFactor();
    return scale > 0.0f ? scale : 1.0f;
}
} // namespace

WaveformContainer::WaveformContainer (juce::AudioProcessorValueTreeState& state, IXENLimiterAudioProcessor& owner)
    : WaveformComponent (ConsumerMode::editor, &state),
      processor (owner)
{
    processor.provideViewRings();
    setRings (&processor.waveformBuffer, &processor.adaptTimelineBuffer);
    // The call resolves to this class's override, since the base is already built, and it reads
    // `processor`, which the initialiser list has set by now.
    const auto rate = currentSampleRate();
    setSampleRate (rate > 0.0 ? rate : 48000.0);
    auto* restartOwner = &processor;
    onLevelingRestart = [restartOwner] { restartOwner->requestLevelingRestart(); };
    if (auto* style = state.getParameter ("backgroundStyle"))
        styleAttachment = std::make_unique<RelayedParameterAttachment> (*style, [this] (float) { repaint(); });
    localeChanged();
}

WaveformContainer::~WaveformContainer()
{
    // The attachment's callback captures `this`, so it goes first, while the members and the base
    // are still whole.
    styleAttachment.reset();
}

void WaveformContainer::visibilityChanged()
{
    // A hidden card neither drains nor repaints; shown again it starts from the present.
    setViewEnabled (isVisible());
}

bool WaveformContainer::readyToDrain() const
{
    const auto* engine = processor.getVisualizationEngine();
    return engine != nullptr && engine->isRunning();
}

// The host's rate wins; the prepared rate fills in while the host reports none. If neither is
// positive the result is not either, and the constructor then falls back to 48000.
double WaveformContainer::currentSampleRate() const
{
    const auto hostRate = processor.getSampleRate();
    return hostRate > 0.0 ? hostRate : processor.getPreparedSampleRate();
}

void WaveformContainer::refreshThemeColours()
{
    // The chip cache compares only text and pixel size, so without this a chip would keep its old
    // colours.
    chips = {};
    WaveformComponent::refreshThemeColours();
}

// A missing tree or parameter yields 0, the same key as style 0, so the circle motif is drawn
// then.
int WaveformContainer::backgroundKey() const
{
    if (valueTreeState == nullptr)
        return 0;
    const auto* style = valueTreeState->getRawParameterValue ("backgroundStyle");
    return style != nullptr ? juce::roundToInt (style->load()) : 0;
}

WaveformContainer::Motif WaveformContainer::motifFor (int style) noexcept
{
    switch (style)
    {
        case 0: case 9: case 11: case 20: return Motif::circle;
        case 1: case 12: return Motif::diamond;
        case 6: case 17: return Motif::rings;
        case 7: case 18: return Motif::hexagon;
        default: return Motif::none;
    }
}

void WaveformContainer::paintCardBackground (juce::Graphics& g, bool withMotif) const
{
    WaveformComponent::paintCardBackground (g, withMotif);

    // The 1.4 inset applies on both sides, hence 2.8: a 300 wide view fills from 1.4 to 298.6. The
    // clamp keeps tiny views from getting a negative size.
    const auto w = std::max (0.0f, (float) getWidth() - 2.8f), h = std::max (0.0f, (float) getHeight() - 2.8f);
    const juce::Rectangle<float> area (1.4f, 1.4f, w, h);
    const auto radius = roundedRadius (w, h);
    g.setColour (atAlpha (C::Graph::ATMOSPHERIC_BASE, 0x99));
    g.fillRoundedRectangle (area, radius);
    g.setGradientFill (juce::ColourGradient (atAlpha (C::Graph::ATMOSPHERIC_GRADIENT_1, 0x40), area.getTopLeft(),
                                             atAlpha (C::Graph::ATMOSPHERIC_GRADIENT_2, 0x59), area.getBottomRight(), false));
    g.fillRoundedRectangle (area, radius);
    if (withMotif)
        paintMotif (g, area);
}

void WaveformContainer::paintMotif (juce::Graphics& g, juce::Rectangle<float> area) const
{
    const auto shape = motifFor (backgroundKey());
    if (shape == Motif::none)
        return;
    const auto c = area.getCentre();
    const auto r = 0.45f * std::min (area.getWidth(), area.getHeight());
    // Written as a negation so that a NaN radius returns too.
    if (! (r > 0.0f))
        return;
    const auto glow = C::Graph::ATMOSPHERIC_GLOW;
    // The radial gradient ends at distance 1.41 r, so at distance r about 29 % of the centre's
    // alpha is left and the shape's edge stays faintly visible.
    g.setGradientFill (juce::ColourGradient (atAlpha (glow, 0x13), c, atAlpha (glow, 0), c + juce::Point<float> (r, r), true));

    const auto circle = [&] (float radius) { return juce::Rectangle<float> (c.x - radius, c.y - radius, 2.0f * radius, 2.0f * radius); };
    juce::Path path;
    switch (shape)
    {
        case Motif::circle:
            g.fillEllipse (circle (r));
            return;
        case Motif::rings:
            // The stroke straddles its outline, reaching 1.075 r, or 0.484 of the shorter side, so
            // the ring still fits the card.
            g.drawEllipse (circle (r), 0.15f * r);
            g.drawEllipse (circle (0.6f * r), 0.1f * r);
            return;
        case Motif::diamond:
            path.addQuadrilateral (c.x, c.y - r, c.x + r, c.y, c.x, c.y + r, c.x - r, c.y);
            break;
        case Motif::hexagon:
        {
            // With k² + 0.25 r² = r², all six corners lie at distance r, with one pointing up and
            // one down.
            const auto k = 0.8660254f * r;
            path.startNewSubPath (c.x, c.y - r);
            path.lineTo (c.x + k, c.y - 0.5f * r);
            path.lineTo (c.x + k, c.y + 0.5f * r);
            path.lineTo (c.x, c.y + r);
            path.lineTo (c.x - k, c.y + 0.5f * r);
            path.lineTo (c.x - k, c.y - 0.5f * r);
            path.closeSubPath();
            break;
        }
        case Motif::none:
            return;
    }
    g.fillPath (path);
}

void WaveformContainer::paintPlotFill (juce::Graphics& g, juce::Rectangle<float> plot, float radius) const
{
    const auto x = plot.getCentreX();
    // Both end points share x, so the colour changes with height only.
    juce::ColourGradient fill (atAlpha (C::Graph::PLOT_BACKGROUND, 0x57), x, plot.getY(), atAlpha (C::Graph::PLOT_BACKGROUND, 0x14), x,
                               plot.getBottom(), false);
    fill.addColour (0.42, atAlpha (C::Graph::OUTPUT_WAVEFORM, 0x14));
    fill.addColour (1.0, atAlpha (C::Graph::PLOT_BACKGROUND, 0x2E));
    g.setGradientFill (fill);
    g.fillRoundedRectangle (plot, radius);

    // Below its end the glow is fully transparent: only its part of the plot is filled.
    juce::Graphics::ScopedSaveState saved (g);
    // The extra unit and the outward rounding keep the glow's last row: a plot at y 10.5 and 200
    // high is clipped to rows 10 up to 84. The fill below still uses the full plot, so the top
    // corners keep their shape.
    g.reduceClipRegion (plot.withHeight (0.36f * plot.getHeight() + 1.0f).getSmallestIntegerContainer());
    g.setGradientFill (juce::ColourGradient (atAlpha (C::Graph::INPUT_WAVEFORM, 0x12), x, plot.getY(), atAlpha (C::Graph::OUTPUT_WAVEFORM, 0),
                                             x, plot.getY() + 0.36f * plot.getHeight(), false));
    g.fillRoundedRectangle (plot, radius);
}

void WaveformContainer::paintCalloutChip (juce::Graphics& g, int index, const juce::String& text, juce::Rectangle<int> chip,
                                          juce::Rectangle<int> textArea, float opacity)
{
    auto& cached = chips[(size_t) juce::jlimit (0, 2, index)];
    const auto scale = contextPixelScale (g);
    const auto iw = std::max (1, juce::roundToInt ((float) chip.getWidth() * scale));
    const auto ih = std::max (1, juce::roundToInt ((float) chip.getHeight() * scale));
    // A changed pixel scale shows up here as a changed image size. Opacity is not compared,
    // because it is applied when the image is drawn, so a fading chip reuses its picture.
    if (cached.text != text || ! cached.image.isValid() || cached.image.getWidth() != iw || cached.image.getHeight() != ih)
    {
        // Cleared to transparent, so the area outside the rounded corners lets the plot show
        // through.
        cached.image = juce::Image (juce::Image::ARGB, iw, ih, true);
        juce::Graphics ig (cached.image);
        ig.addTransform (juce::AffineTransform::scale (scale));
        const auto area = chip.withZeroOrigin().toFloat();
        const auto radius = roundedRadius (area.getWidth(), area.getHeight());
        ig.setColour (atAlpha (C::Graph::WAVEFORM_OVERLAY_BG, 0xD9));
        ig.fillRoundedRectangle (area, radius);
        ig.setColour (C::GraphPalette::DARK_MAGENTA);
        ig.drawRoundedRectangle (area, radius, 1.4f);
        ig.setColour (C::Text::PRIMARY);
        ig.setFont (12.0f);
        // `textArea` is in the view's coordinates, the image starts at the chip's corner: text at
        // (104, 52) in a chip at (100, 50) lands at (4, 2).
        ig.drawText (text, textArea - chip.getPosition(), juce::Justification::centred, true);
        cached.text = text;
        ++cached.renders;
    }
    g.setOpacity (opacity);
    g.drawImage (cached.image, chip.toFloat());
    // Restores full opacity, so that the chip's fade does not carry over to images the caller
    // draws next.
    g.setOpacity (1.0f);
}
