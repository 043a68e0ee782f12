#include "ui/widgets/ToggleIconButtonComponent.h"

#include "ui/constants/TemplateConstantsV2.h"
#include "ui/painting/VisibleImagePart.h"
#include "ui/widgets/SvgIcon.h"
#include "ui/widgets/WidgetIcons.h"

namespace TC = TemplateConstantsV2;

namespace
{
juce::ColourGradient diagonal (juce::Colour first, juce::Colour second, float w, float h)
{
    return { first, 0.0f, 0.0f, second, w, h, false };
}

juce::Colour scaledAlpha (juce::Colour c, float factor)
{
    return c.withAlpha ((juce::uint8) std::min (255, juce::roundToInt ((float) c.getAlpha() * factor)));
}
} // namespace

ToggleIconButtonComponent::ToggleIconButtonComponent()
    : juce::Button ("PowerToggle")
{
    setClickingTogglesState (true);
    setBufferedToImage (true);
    setIconFromSvg (WidgetIcons::makeSvg (WidgetIcons::powerPath));
}

ToggleIconButtonComponent::~ToggleIconButtonComponent() = default;

void ToggleIconButtonComponent::setIconFromSvg (const juce::String& svgText)
{
    if (svgText == iconText)
        return;

    iconText = svgText;

    if (iconText.isEmpty())
        return;

    icon = Theme::SvgIcon::createTintedDrawableFromSvg (iconText, TC::Button::ICON_COLOR);
    tintedIcon.reset();
    ++lookGeneration;

    if (icon != nullptr)
        repaint();
}

void ToggleIconButtonComponent::setDesignStyle (DesignStyle style) { designStyle = style; ++lookGeneration; repaint(); }
void ToggleIconButtonComponent::setIconInset (float inset) { iconInset = inset; ++lookGeneration; repaint(); }

void ToggleIconButtonComponent::setRippleEnabled (bool enabled)
{
    if (enabled == rippleEnabled)
        return;

    rippleEnabled = enabled;
    ripplePhase = 0.0f;
    paintedRippleRadius = 0.0f;
    rippleStepsUnpainted = 0;

    if (rippleEnabled)
    {
        if (rippleTicker == nullptr)
            rippleTicker = std::make_unique<Tick> (*this, [this] { rippleStep(); });

        rippleTicker->start (ripplePeriodMs);
    }
    else
    {
        rippleTicker.reset();
        rippleBase = {};
        repaint();
    }
}

void ToggleIconButtonComponent::setUpAsCloseButton (const juce::String& svgText)
{
    setClickingTogglesState (false);
    setIconFromSvg (svgText);
    setDesignStyle (WhiteCircle);
}

void ToggleIconButtonComponent::rippleStep()
{
    if (ripplePause > 0)
    {
        --ripplePause;
        return;
    }

    ripplePhase += 0.0167f;
    ++rippleStepsUnpainted;
    const auto ended = ripplePhase >= 1.0f;

    if (ended)
    {
        ripplePhase = 0.0f;
        ripplePause = 30;
    }

    // A button that is on, or whose style has no ripple layer, looks the same at every phase. Otherwise
    // only the square around the larger of the painted and the new disc changes; it is repainted every
    // few steps, and at the end of a ripple, which clears the disc.
    if (showsRipple() && (ended || rippleStepsUnpainted >= rippleStepsPerRepaint))
    {
        const auto r = std::max (paintedRippleRadius, rippleRadius()) + 1.0f;
        const auto cx = (float) getWidth() / 2.0f, cy = (float) getHeight() / 2.0f;
        repaint (juce::Rectangle<float> (cx - r, cy - r, 2.0f * r, 2.0f * r).getSmallestIntegerContainer());
        paintedRippleRadius = rippleRadius();
        rippleStepsUnpainted = 0;
    }
}

float ToggleIconButtonComponent::rippleRadius() const noexcept
{
    return std::max (0.0f, ((float) getWidth() / 2.0f - 1.4f) * ripplePhase);
}

bool ToggleIconButtonComponent::showsRipple() const noexcept
{
    const auto style = effectiveStyle();
    return rippleEnabled && ! getToggleState() && (style == Standard || style == Glass);
}

void ToggleIconButtonComponent::refreshThemeColours()
{
    ++lookGeneration;

    if (iconText.isNotEmpty())
    {
        icon = Theme::SvgIcon::createTintedDrawableFromSvg (iconText, TC::Button::ICON_COLOR);
        tintedIcon.reset();

        if (icon != nullptr)
            repaint();
    }

    repaint();
}

float ToggleIconButtonComponent::rippleAlpha (float phase) noexcept
{
    if (phase < 0.25f)
        return 0.85f;

    return (1.0f - (phase - 0.25f) / 0.75f) * 0.85f;
}

void ToggleIconButtonComponent::drawIcon (juce::Graphics& g, juce::Colour colour) const
{
    if (icon == nullptr)
        return;

    const auto box = getLocalBounds().toFloat().reduced (iconInset);

    if (box.isEmpty())
        return;

    // The retint depends on the tint and on the two theme colours it replaces; a ripple frame repaints the
    // icon 60 times a second, so the copy is kept while none of them changes.
    const auto primary = TC::Text::PRIMARY, iconColour = TC::Button::ICON_COLOR;

    if (tintedIcon == nullptr || tintedColour != colour || tintedPrimary != primary || tintedIconColour != iconColour)
    {
        tintedIcon = Theme::SvgIcon::createRetintedCopy (icon.get(), colour);
        tintedColour = colour;
        tintedPrimary = primary;
        tintedIconColour = iconColour;
    }

    if (tintedIcon != nullptr)
        tintedIcon->drawWithin (g, box, juce::RectanglePlacement::centred, 1.0f);
}

void ToggleIconButtonComponent::drawRipple (juce::Graphics& g) const
{
    const auto w = (float) getWidth(), h = (float) getHeight();
    const auto r = rippleRadius();

    if (r <= 0.0f)
        return;

    const auto cx = w / 2.0f, cy = h / 2.0f;
    const auto alpha = rippleAlpha (ripplePhase);
    g.setGradientFill ({ TC::Button::PINK_GRADIENT_1.withAlpha (alpha), cx - r, cy - r,
                         TC::Button::PINK_GRADIENT_2.withAlpha (alpha), cx + r, cy + r, false });
    g.fillEllipse (cx - r, cy - r, 2.0f * r, 2.0f * r);
}

void ToggleIconButtonComponent::paintGlassBase (juce::Graphics& g, bool hovered) const
{
    const auto w = (float) getWidth(), h = (float) getHeight();
    const juce::Rectangle<float> a (0.7f, 0.7f, std::max (w - 1.4f, 0.0f), std::max (h - 1.4f, 0.0f));
    const auto on = getToggleState();
    const auto c = TC::Button::ICON_COLOR;

    juce::ColourGradient glass (TC::Graph::PLOT_BACKGROUND.withAlpha ((juce::uint8) 0xF0), a.getCentreX(), 0.7f,
                                TC::Graph::PLOT_BACKGROUND.withAlpha ((juce::uint8) 0x94), a.getCentreX(), 0.7f + a.getHeight(), false);
    glass.addColour (0.4, TC::Graph::VECTORSCOPE_POINT.withAlpha ((juce::uint8) 0x1F));
    glass.addColour (1.0, TC::Graph::PLOT_BACKGROUND.withAlpha ((juce::uint8) 0xBD));
    g.setGradientFill (glass);
    g.fillEllipse (a);

    if (on)
    {
        g.setGradientFill (diagonal (TC::Button::PINK_GRADIENT_1, TC::Button::PINK_GRADIENT_2, w, h));
        g.fillEllipse (a);
        g.setGradientFill (diagonal (TC::Button::BORDER_ACTIVE_1, TC::Button::BORDER_ACTIVE_2, w, h));
        g.drawEllipse (a, 1.4f);
    }
    else
    {
        if (hovered)
        {
            g.setGradientFill (diagonal (TC::CorePalette::ACCENT_PINK.withAlpha ((juce::uint8) 0x29),
                                         TC::CorePalette::ACCENT_PURPLE.withAlpha ((juce::uint8) 0x1F), w, h));
            g.fillEllipse (a);
        }

        g.setGradientFill (diagonal (TC::Graph::VECTORSCOPE_GRID.withAlpha ((juce::uint8) 0xC2),
                                     TC::CorePalette::ACCENT_PINK.withAlpha ((juce::uint8) (hovered ? 0x85 : 0x4C)), w, h));
        g.drawEllipse (a, 1.4f);
        g.setColour (TC::Graph::VECTORSCOPE_GRID.withAlpha ((juce::uint8) 0x38));
        g.drawEllipse ({ 2.7f, 2.7f, std::max (w - 5.4f, 0.0f), std::max (h - 5.4f, 0.0f) }, 0.7f);
    }

    drawIcon (g, on ? c : c.withAlpha ((juce::uint8) (hovered ? 0xD1 : 0x94)));
}

void ToggleIconButtonComponent::paintStandardBase (juce::Graphics& g, bool hovered) const
{
    const auto w = (float) getWidth(), h = (float) getHeight();
    const juce::Rectangle<float> a (0.7f, 0.7f, std::max (w - 1.4f, 0.0f), std::max (h - 1.4f, 0.0f));
    const auto on = getToggleState();

    g.setColour (TC::Button::DARK_FILL);
    g.fillEllipse (a);

    if (on)
    {
        g.setGradientFill (diagonal (TC::Button::PINK_GRADIENT_1, TC::Button::PINK_GRADIENT_2, w, h));
        g.fillEllipse (a);
    }
    else if (hovered)
    {
        g.setGradientFill (diagonal (TC::Button::NESTED_HOVER_FILL_1, TC::Button::NESTED_HOVER_FILL_2, w, h));
        g.fillEllipse (a);
    }

    g.setGradientFill (on ? diagonal (TC::Button::BORDER_ACTIVE_1, TC::Button::BORDER_ACTIVE_2, w, h)
                          : diagonal (TC::Button::BORDER_NORMAL_1, TC::Button::BORDER_NORMAL_2, w, h));
    g.drawEllipse (a, 1.4f);
    drawIcon (g, TC::Button::ICON_COLOR);
}

void ToggleIconButtonComponent::paintBase (juce::Graphics& g, bool hovered) const
{
    if (effectiveStyle() == Glass)
        paintGlassBase (g, hovered);
    else
        paintStandardBase (g, hovered);
}

ToggleIconButtonComponent::DesignStyle ToggleIconButtonComponent::effectiveStyle() const noexcept
{
    return (designStyle >= Glass && designStyle <= Bare) ? designStyle : Standard;
}

// A ripple frame changes only the disc: what lies under it comes from an image drawn once per look.
void ToggleIconButtonComponent::paintBaseUnderRipple (juce::Graphics& g, bool hovered)
{
    const RippleBaseKey key { getWidth(), getHeight(), hovered, lookGeneration, TC::Button::ICON_COLOR, TC::Text::PRIMARY, TC::Button::DARK_FILL };

    if (! rippleBase.isValid() || key != rippleBaseKey)
    {
        rippleBase = juce::Image (juce::Image::ARGB, std::max (1, getWidth()), std::max (1, getHeight()), true);
        juce::Graphics baseGraphics (rippleBase);
        paintBase (baseGraphics, hovered);
        rippleBaseKey = key;
    }

    VisibleImagePart::drawAt (g, rippleBase, 0, 0);
}

void ToggleIconButtonComponent::paintButton (juce::Graphics& g, bool hovered, bool down)
{
    const auto w = (float) getWidth(), h = (float) getHeight();
    const juce::Rectangle<float> b (0.0f, 0.0f, w, h);
    const juce::Rectangle<float> a (0.7f, 0.7f, std::max (w - 1.4f, 0.0f), std::max (h - 1.4f, 0.0f));
    const auto on = getToggleState();
    const auto c = TC::Button::ICON_COLOR;

    const auto overlays = [&] (float hoverFactor)
    {
        if (down)
        {
            g.setColour (TC::Button::PRESSED_OVERLAY);
            g.fillEllipse (b);
        }
        else if (hovered)
        {
            g.setColour (scaledAlpha (TC::Button::HOVER_OVERLAY, hoverFactor));
            g.fillEllipse (b);
        }
    };

    const auto style = effectiveStyle();

    if (showsRipple() && juce::approximatelyEqual (g.getInternalContext().getPhysicalPixelScaleFactor(), 1.0f))
    {
        paintBaseUnderRipple (g, hovered);
        drawRipple (g);
        overlays (style == Glass ? 0.55f : 1.0f);
        return;
    }

    switch (style)
    {
        case Glass:
        {
            paintGlassBase (g, hovered);

            if (rippleEnabled && ! on)
                drawRipple (g);

            overlays (0.55f);
            break;
        }

        case Card:
        {
            g.setGradientFill ({ TC::RoundedPanel::BG_GRADIENT_1, 0.7f, 0.7f, TC::RoundedPanel::BG_GRADIENT_2, w - 0.7f, h - 0.7f, false });
            g.fillRoundedRectangle (a, 15.0f);

            juce::ColourGradient border (TC::RoundedPanel::BORDER_GRADIENT_1, 0.7f, 0.7f, TC::RoundedPanel::BORDER_GRADIENT_4, w - 0.7f, h - 0.7f, false);
            border.addColour (0.08, TC::RoundedPanel::BORDER_GRADIENT_2);
            border.addColour (0.87, TC::RoundedPanel::BORDER_GRADIENT_3);
            g.setGradientFill (border);
            g.drawRoundedRectangle (a, 15.0f, 1.4f);

            drawIcon (g, c);

            if (down || hovered)
            {
                g.setColour (down ? TC::Button::PRESSED_OVERLAY : TC::Button::HOVER_OVERLAY);
                g.fillRoundedRectangle (b, 15.0f);
            }

            break;
        }

        case WhiteCircle:
        {
            g.setColour (TC::Text::PRIMARY.withAlpha ((juce::uint8) 0x59));
            g.drawEllipse (a, 1.4f);
            drawIcon (g, c);

            if (down || hovered)
            {
                g.setColour (TC::Text::PRIMARY.withAlpha ((juce::uint8) (down ? 0x26 : 0x14)));
                g.fillEllipse (b);
            }

            break;
        }

        case Accent:
        {
            g.setColour (TC::Button::DARK_FILL);
            g.fillEllipse (a);
            g.setGradientFill (diagonal (TC::Button::PINK_GRADIENT_1, TC::Button::PINK_GRADIENT_2, w, h));
            g.fillEllipse (a);

            if (on)
            {
                g.setColour (TC::Text::PRIMARY);
                g.drawEllipse (a, 2.5f);
            }
            else
            {
                g.setGradientFill (diagonal (TC::Button::BORDER_ACTIVE_1, TC::Button::BORDER_ACTIVE_2, w, h));
                g.drawEllipse (a, 1.4f);
            }

            drawIcon (g, c);
            overlays (1.0f);
            break;
        }

        case Dark:
        {
            g.setColour (TC::Button::DARK_FILL);
            g.fillEllipse (a);
            g.setGradientFill (diagonal (TC::Button::BORDER_NORMAL_1, TC::Button::BORDER_NORMAL_2, w, h));
            g.drawEllipse (a, 1.4f);
            drawIcon (g, c);
            overlays (1.0f);
            break;
        }

        case Bare:
        {
            if (down || hovered)
            {
                g.setColour (down ? scaledAlpha (TC::Button::PRESSED_OVERLAY, 0.6f) : scaledAlpha (TC::Button::HOVER_OVERLAY, 0.45f));
                g.fillRoundedRectangle (b, 15.0f);
            }

            drawIcon (g, c);
            break;
        }

        case Standard:
        default:
        {
            paintStandardBase (g, hovered);

            if (rippleEnabled && ! on)
                drawRipple (g);

            overlays (1.0f);
            break;
        }
    }
}
