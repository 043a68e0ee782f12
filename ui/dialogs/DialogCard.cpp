/*
 * Paints the dialog cards and gives their text and buttons colours and places. Painting is
 * table-driven: a shape becomes one row of measures, and the same fill, border and glow steps run
 * from that row, with the glow before or after the border. Text colours follow from the brightness
 * of the fill beneath them. Nothing is kept here between calls, but colours put on a button stay
 * there until they are set again.
 */
#include "ui/dialogs/DialogCard.h"

#include "ui/constants/TemplateConstantsV2.h"
#include "ui/dialogs/DialogPillButtonLookAndFeel.h"

namespace DialogCard
{
namespace
{
namespace C = TemplateConstantsV2;
namespace DO = TemplateConstantsV2::DialogOverlay;

// Tells paint() when to draw the glow. The value none comes first and so is zero, which leaves a
// zeroed Geometry without a glow.
enum class Glow
{
    none,
    underBorder,
    overBorder
};

// Every length is in pixels, every share of the card's width or height; a corner of 0 is square.
struct Geometry
{
    float fillInset, fillCorner;
    float borderInset, borderCorner;
    float gradientInset;   // the border gradient runs from (i, i) to (w - i, h - i)
    Glow glow;
    float glowCentreY;     // the glow's centre is at half the width and this share of the height,
    float glowRadiusOfWidth, glowRadiusOfHeight;   // its radius these shares of the width and the height
    float glowInset, glowCorner;
    float glowHeight;      // the share of the height the glow covers
};

// The rows are filled by position, so moving a field of Geometry changes the meaning of every row.
constexpr Geometry geometryOf (Shape shape)
{
    switch (shape)
    {
        case Shape::notice:    return { 0, 0, 2, 10, 2, Glow::overBorder, 0.3f, 0.5f, 0, 0, 0, 1.0f };
        case Shape::noticeTop: return { 0, 0, 2, 10, 2, Glow::overBorder, 0.3f, 0.5f, 0, 0, 0, 0.6f };
        // A 400 by 200 question card has its glow centred at (200, 100) with a radius of 0.6 * 200
        // = 120. The other rows with a glow take the radius from the width instead.
        case Shape::question:  return { 1, 12, 1, 12, 1, Glow::overBorder, 0.5f, 0, 0.6f, 2, 10, 1.0f };
        case Shape::plain:     return { 1, 12, 1, 12, 1, Glow::none, 0, 0, 0, 0, 0, 0 };
        case Shape::glowing:   return { 0, 12, 1, 12, 0, Glow::underBorder, 0.5f, 0.5f, 0, 0, 12, 1.0f };
    }

    // Reached only by a value outside the enumerators; all zeros mean a square fill, a square
    // border and no glow.
    return {};
}

// A side too short for both insets becomes 0 rather than negative: 3 px inset by 2 would otherwise
// be -1.
juce::Rectangle<float> inset (float w, float h, float by)
{
    return { by, by, std::max (w - 2.0f * by, 0.0f), std::max (h - 2.0f * by, 0.0f) };
}

void fillArea (juce::Graphics& g, juce::Rectangle<float> area, float corner)
{
    if (corner > 0.0f)
        g.fillRoundedRectangle (area, corner);
    else
        g.fillRect (area);
}

void paintBorder (juce::Graphics& g, float w, float h, const Geometry& geometry)
{
    const auto from = geometry.gradientInset;
    juce::ColourGradient border (DO::BORDER_1, from, from, DO::BORDER_3, w - from, h - from, false);
    border.addColour (0.5, DO::BORDER_2);
    g.setGradientFill (border);
    // The 2 px line is centred on this rectangle's edge, so with an inset of 1 it covers the
    // card's outermost 2 px and none of it is clipped.
    g.drawRoundedRectangle (inset (w, h, geometry.borderInset), geometry.borderCorner, 2.0f);
}

void paintGlow (juce::Graphics& g, float w, float h, const Geometry& geometry)
{
    const auto x = 0.5f * w, y = geometry.glowCentreY * h;
    const auto radius = geometry.glowRadiusOfWidth * w + geometry.glowRadiusOfHeight * h;
    // The second point only sets the radius of the radial gradient; its direction from the centre
    // does not matter.
    g.setGradientFill ({ DO::RADIAL_CENTER, x, y, DO::RADIAL_EDGE, x + radius, y, true });

    auto area = inset (w, h, geometry.glowInset);

    // A partial glow is measured from the full height and cut to whole pixels: a height of 333 at
    // 0.6 gives 199.
    if (geometry.glowHeight < 1.0f)
        area.setHeight ((float) (int) (h * geometry.glowHeight));

    fillArea (g, area, geometry.glowCorner);
}
} // namespace

void paint (juce::Graphics& g, int width, int height, Shape shape)
{
    const auto geometry = geometryOf (shape);
    const auto w = (float) width, h = (float) height;

    g.setColour (DO::BACKGROUND);
    fillArea (g, inset (w, h, geometry.fillInset), geometry.fillCorner);

    if (geometry.glow == Glow::underBorder)
        paintGlow (g, w, h, geometry);

    paintBorder (g, w, h, geometry);

    if (geometry.glow == Glow::overBorder)
        paintGlow (g, w, h, geometry);
}

juce::Colour contrastOf (juce::Colour fill)
{
    return DialogPillButtonLookAndFeel::contrastTextColour (fill);
}

juce::Colour inkColour()
{
    return contrastOf (DO::BACKGROUND);
}

juce::Colour buttonTextColour()
{
    return contrastOf (DO::PILL_FILL);
}

void paintTitle (juce::Graphics& g, int width, const juce::String& title)
{
    g.setColour (inkColour());
    g.setFont (juce::Font (24.0f, juce::Font::bold));
    g.drawText (title, juce::Rectangle<int> (20, 15, std::max (width - 40, 0), 35), juce::Justification::centredTop, true);
}

void paintMessage (juce::Graphics& g, int width, const juce::String& message)
{
    // The cast picks the overload that takes alpha as a byte; 0xD9 is 217 of 255, about 85
    // percent.
    g.setColour (inkColour().withAlpha ((juce::uint8) 0xD9));
    g.setFont (juce::Font (16.0f, juce::Font::plain));
    g.drawFittedText (message, juce::Rectangle<int> (30, 70, std::max (width - 60, 0), 100), juce::Justification::centred, 4);
}

void applyButtonColours (juce::Button& button)
{
    // Colours set on the button itself win over those of its look and feel, so a theme change
    // reaches this button only when this runs again.
    button.setColour (juce::TextButton::textColourOffId, buttonTextColour());
    button.setColour (juce::TextButton::textColourOnId, buttonTextColour());
}

void applyPrimaryButtonColours (std::initializer_list<juce::Button*> buttons)
{
    for (auto* button : buttons)
    {
        // The pointers are used unchecked, so none in the list may be null.
        button->setColour (juce::TextButton::textColourOffId, C::Text::PRIMARY);
        button->setColour (juce::TextButton::textColourOnId, C::CorePalette::ACCENT_PINK);
    }
}

int measuredTextHeight (const juce::String& text, const juce::Font& font, int width)
{
    juce::AttributedString attributed;
    attributed.setJustification (juce::Justification::topLeft);
    attributed.setWordWrap (juce::AttributedString::byWord);
    attributed.append (text, font);
    juce::TextLayout layout;
    // The layout gets at least 1 px of width, even when the caller has no room yet.
    layout.createLayout (attributed, (float) juce::jmax (1, width));
    // Rounded up so that a fractional last line is not cut off: 37.2 gives 38.
    return (int) std::ceil (layout.getHeight());
}

void placeButtonPair (juce::Component& left, juce::Component& right, int rowX, int rowY, int rowWidth, int maxRowWidth, int gap, int height)
{
    // With a row of 400, a maximum of 300 and a gap of 20, each button is 140 wide; the pair
    // starts 50 into the row and the right button 210 into it.
    const auto b = (juce::jmin (rowWidth, maxRowWidth) - gap) / 2;
    const auto x = rowX + (rowWidth - (2 * b + gap)) / 2;
    left.setBounds (x, rowY, b, height);
    right.setBounds (x + b + gap, rowY, b, height);
}
} // namespace DialogCard
