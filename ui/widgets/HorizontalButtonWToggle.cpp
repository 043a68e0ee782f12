/*
 * Paints a pill and an inner disc as one component and splits the mouse between them. paintButton
 * computes nestedSquare, and the mouse handlers test points against that stored square, so hit
 * testing follows the geometry of the last paint. Presses inside it change nestedOn and go to a
 * callback; others pass to juce::Button, which handles the pill's own toggle state. The picture is
 * buffered, so a visible change must end in repaint or the old image stays up. SVG sources are
 * kept beside their drawables so that a theme change can rebuild them.
 */
#include "ui/widgets/HorizontalButtonWToggle.h"

#include "ui/constants/TemplateConstantsV2.h"
#include "ui/text/FontHeightFitting.h"
#include "ui/widgets/SvgIcon.h"
#include "ui/widgets/WidgetIcons.h"

namespace TC = TemplateConstantsV2;

namespace
{
// Runs from the top-left to the bottom-right corner of r. Callers pass the full shape's rectangle
// for both fill and outline, so the two gradients line up.
juce::ColourGradient toggleDiagonal (juce::Colour first, juce::Colour second, juce::Rectangle<float> r)
{
    return { first, r.getX(), r.getY(), second, r.getRight(), r.getBottom(), false };
}
} // namespace

// Both state texts start as the name, so the label reads the same on and off until setStateTexts
// is called.
HorizontalButtonWToggle::HorizontalButtonWToggle (const juce::String& name)
    : juce::Button (name), offText (name), onText (name),
      powerGlyphText (WidgetIcons::makeSvg (WidgetIcons::powerPath)),
      chevronGlyphText (WidgetIcons::makeSvg (WidgetIcons::chevronDownPath))
{
    setClickingTogglesState (true);
    setBufferedToImage (true);
    // Builds the glyphs for the first time. Called from a constructor, this runs this class's own
    // version even if a subclass overrides it.
    refreshThemeColours();
}

HorizontalButtonWToggle::~HorizontalButtonWToggle() = default;

void HorizontalButtonWToggle::setStateTexts (const juce::String& newOffText, const juce::String& newOnText)
{
    offText = newOffText;
    onText = newOnText;
    applyStateText();
}

void HorizontalButtonWToggle::applyStateText()
{
    const auto& wanted = getToggleState() ? onText : offText;

    if (wanted != getButtonText())
        setButtonText (wanted);
}

void HorizontalButtonWToggle::setMainIconFromSvg (const juce::String& svgText)
{
    // The source text is stored as well as the drawable, because refreshThemeColours tints a new
    // icon from it.
    iconText = svgText;
    icon = Theme::SvgIcon::createTintedDrawableFromSvg (iconText, TC::Text::PRIMARY);
    repaint();
}

void HorizontalButtonWToggle::refreshThemeColours()
{
    powerGlyph = Theme::SvgIcon::createTintedDrawableFromSvg (powerGlyphText, TC::Text::PRIMARY);
    chevronGlyph = Theme::SvgIcon::createTintedDrawableFromSvg (chevronGlyphText, TC::Text::PRIMARY);
    icon = Theme::SvgIcon::createTintedDrawableFromSvg (iconText, TC::Text::PRIMARY);
    repaint();
}

void HorizontalButtonWToggle::setFontHeight (float height) { fontHeight = height; repaint(); }
// Leaves nestedKind as it was; the overload below sets both.
void HorizontalButtonWToggle::setNestedToggleEnabled (bool enabled) { nestedEnabled = enabled; repaint(); }

void HorizontalButtonWToggle::setNestedToggleEnabled (bool enabled, NestedKind kind)
{
    nestedEnabled = enabled;
    nestedKind = kind;
    repaint();
}

// Changes the disc without calling a callback, so an owner can push state in from inside its own
// handler without starting a loop.
void HorizontalButtonWToggle::setNestedToggleState (bool on)
{
    if (on == nestedOn)
        return;

    nestedOn = on;
    repaint();
}

// Left and top edges count as inside, right and bottom do not. In a pill 120 wide and 32 high the
// square spans x 92 to 116, so 92 is inside and 116 is not. Before the first paint the square is
// empty and no point matches, and a square left over from an earlier paint is ignored once the
// disc is disabled.
bool HorizontalButtonWToggle::isInsideNested (juce::Point<float> p) const noexcept
{
    return nestedEnabled
        && p.x >= nestedSquare.getX() && p.x < nestedSquare.getRight()
        && p.y >= nestedSquare.getY() && p.y < nestedSquare.getBottom();
}

bool HorizontalButtonWToggle::pointerInsideNested() const
{
    return isInsideNested (getMouseXYRelative().toFloat());
}

bool HorizontalButtonWToggle::hitTest (int x, int y)
{
    // The whole rectangle takes the mouse, including the corners outside the rounded outline.
    return x >= 0 && x < getWidth() && y >= 0 && y < getHeight();
}

void HorizontalButtonWToggle::mouseMove (const juce::MouseEvent& e)
{
    const auto inside = isInsideNested (e.position);

    // Repaints only when the pointer crosses the edge of the square, not on each move, since a
    // repaint redraws the whole buffered picture.
    if (inside != nestedHovered)
    {
        nestedHovered = inside;
        repaint();
    }
}

void HorizontalButtonWToggle::mouseExit (const juce::MouseEvent& e)
{
    juce::Button::mouseExit (e);

    if (nestedHovered)
    {
        nestedHovered = false;
        repaint();
    }
}

void HorizontalButtonWToggle::mouseDown (const juce::MouseEvent& e)
{
    if (! isInsideNested (e.position))
    {
        juce::Button::mouseDown (e);
        return;
    }

    // The state flips before the callback, so a handler that asks getNestedToggleState sees the
    // new value, and one that calls setNestedToggleState has the last word. The button must
    // outlive the callback, because repaint follows it.
    nestedOn = ! nestedOn;

    // Exactly one callback is chosen by kind, and one that was not set is skipped. The disc still
    // flips in that case.
    if (auto& callback = nestedKind == Chevron ? onNestedChevron : onNestedToggle)
        callback (nestedOn);

    repaint();
}

void HorizontalButtonWToggle::mouseUp (const juce::MouseEvent& e)
{
    if (! isInsideNested (e.position))
    {
        juce::Button::mouseUp (e);
        return;
    }

    // A press of the pill released over the disc is no click, and must not leave the pill drawn pressed.
    if (isDown())
        setState (buttonOver);
}

// Mirrors the space paintButton takes away, so the constants here and there must change together.
// Passing 0 as the available width asks for the smallest fitted height. With a label 60.2 wide,
// the disc and no icon, the result is ceil (60.2 + 32 + 4) = 97; painting then leaves 97 - 32 - 4
// = 61 for the text.
int HorizontalButtonWToggle::widthToShowLabel (const juce::String& label) const
{
    const auto width = juce::Font (fitFontHeight (label, fontHeight, 0.0f), juce::Font::bold).getStringWidthFloat (label);
    return (int) std::ceil (width + (nestedEnabled ? 32.0f : 0.0f) + (icon != nullptr ? fontHeight + 6.0f : 4.0f));
}

void HorizontalButtonWToggle::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    const auto w = (float) getWidth(), h = (float) getHeight();
    const juce::Rectangle<float> bounds (0.0f, 0.0f, w, h);
    const auto on = getToggleState();
    const auto enabled = isEnabled();
    const auto hovered = highlighted && enabled;
    const auto radius = h / 2.0f;
    // Half of the 1.4 stroke, so the outline's outer edge lands on the bounds and isn't clipped.
    const auto inner = bounds.reduced (0.7f);

    juce::Graphics::ScopedSaveState saved (g);

    auto content = bounds;

    if (nestedEnabled)
    {
        // The disc sits 4 from the right edge and is centred vertically. The content box ends at w
        // - 28, exactly where the square begins, so label and disc can't overlap.
        nestedSquare = { w - 28.0f, h / 2.0f - 12.0f, 24.0f, 24.0f };
        content = { 4.0f, 0.0f, w - 32.0f, h };
    }

    // Disabled wins over pressed. A pointer over the disc keeps the pill at full opacity, since
    // the press there belongs to the disc.
    const auto opacity = ! enabled ? 0.5f : ((down && ! pointerInsideNested()) ? 0.8f : 1.0f);
    const auto layered = opacity < 1.0f;

    // The layer fades pill, label and disc as one picture; fading each shape by itself would let
    // the pill show through the disc. It must be closed under the same condition below.
    if (layered)
        g.beginTransparencyLayer (opacity);

    if (on)
        g.setGradientFill (toggleDiagonal (TC::Button::PINK_GRADIENT_1, TC::Button::PINK_GRADIENT_2, bounds));
    else if (hovered)
        g.setGradientFill (toggleDiagonal (TC::Button::HOVER_FILL_1, TC::Button::HOVER_FILL_2, bounds));
    else
        g.setColour (TC::Button::DARK_FILL);

    g.fillRoundedRectangle (inner, radius);

    g.setGradientFill (on ? toggleDiagonal (TC::Button::BORDER_ACTIVE_1, TC::Button::BORDER_ACTIVE_2, bounds)
                          : toggleDiagonal (TC::Button::BORDER_NORMAL_1, TC::Button::BORDER_NORMAL_2, bounds));
    g.drawRoundedRectangle (inner, radius, 1.4f);

    const auto buttonText = getButtonText();
    // With an icon, the reserve covers the icon (fitted height + 2) and the gap of 4 after it,
    // taken at the unfitted height because the fitted one isn't known yet.
    const auto available = content.getWidth() - (icon != nullptr ? fontHeight + 6.0f : 4.0f);
    const auto fitted = fitFontHeight (buttonText, fontHeight, available);
    const juce::Font font (fitted, juce::Font::bold);
    const auto labelColour = TC::Button::TEXT_NORMAL;

    g.setFont (font);
    g.setColour (labelColour);

    if (icon != nullptr)
    {
        const auto textWidth = font.getStringWidthFloat (buttonText);
        const auto size = fitted + 2.0f;
        // Centres icon, gap and text as one group. With a content centre of 64, a fitted height of
        // 16 and a text width of 60, the group is 18 + 4 + 60 = 82 wide, so the icon starts at 23
        // and the text at 45.
        const auto left = content.getCentreX() - (size + 4.0f + textWidth) / 2.0f;

        if (auto copy = Theme::SvgIcon::createRetintedCopy (icon.get(), labelColour))
            copy->drawWithin (g, { left, h / 2.0f - size / 2.0f, size, size }, juce::RectanglePlacement::centred, 1.0f);

        g.setColour (labelColour);
        // The extra 4 gives the text slack, so rounding to whole pixels doesn't bring on an
        // ellipsis.
        g.drawText (buttonText, juce::Rectangle<float> (left + size + 4.0f, 0.0f, textWidth + 4.0f, h).toNearestInt(),
                    juce::Justification::centredLeft, true);
    }
    else
    {
        g.drawText (buttonText, content.toNearestInt(), juce::Justification::centred, true);
    }

    if (nestedEnabled)
        drawNestedButton (g, highlighted);

    if (layered)
        g.endTransparencyLayer();
}

void HorizontalButtonWToggle::drawNestedButton (juce::Graphics& g, bool highlighted)
{
    juce::Graphics::ScopedSaveState saved (g);

    const auto square = nestedSquare;
    const auto disc = square.reduced (0.7f);
    const auto hovered = highlighted && square.contains (getMouseXYRelative().toFloat());

    g.setColour (TC::Button::DARK_FILL);
    // A backing of 26 under the 24 square leaves a dark rim 1 wide that parts the disc from the
    // pill's fill.
    g.fillEllipse (juce::Rectangle<float> (26.0f, 26.0f).withCentre (square.getCentre()));

    // On takes precedence over hover, here and for the outline, so a lit disc looks the same under
    // the pointer.
    if (nestedOn)
        g.setGradientFill (toggleDiagonal (TC::Button::PINK_GRADIENT_1, TC::Button::PINK_GRADIENT_2, square));
    else if (hovered)
        g.setGradientFill (toggleDiagonal (TC::Button::NESTED_HOVER_FILL_1, TC::Button::NESTED_HOVER_FILL_2, square));
    else
        g.setColour (TC::Button::DARK_FILL);

    g.fillEllipse (disc);

    if (nestedOn)
        g.setGradientFill (toggleDiagonal (TC::Button::BORDER_ACTIVE_1, TC::Button::BORDER_ACTIVE_2, square));
    else if (hovered)
        g.setGradientFill (toggleDiagonal (TC::Button::BORDER_HOVER_1, TC::Button::BORDER_HOVER_2, square));
    else
        g.setGradientFill (toggleDiagonal (TC::Button::BORDER_NORMAL_1, TC::Button::BORDER_NORMAL_2, square));

    g.drawEllipse (disc, 1.4f);

    const auto* glyph = nestedKind == Chevron ? chevronGlyph.get() : powerGlyph.get();

    // Tints a copy, leaving the stored glyph as it is. The inset of 6 on each side leaves a 12 by
    // 12 glyph.
    if (auto copy = Theme::SvgIcon::createRetintedCopy (glyph, TC::Button::ICON_COLOR))
        copy->drawWithin (g, square.reduced (6.0f), juce::RectanglePlacement::centred, 1.0f);
}
