#include "ui/dialogs/AccountDialogCard.h"

#include "ui/constants/TemplateConstantsV2.h"

namespace AccountDialogCard
{
namespace C = TemplateConstantsV2;

void paintCard (juce::Graphics& g, int width, int height)
{
    const auto r = juce::Rectangle<float> (1.0f, 1.0f, juce::jmax (0.0f, (float) width - 2.0f), juce::jmax (0.0f, (float) height - 2.0f));
    g.setColour (C::DialogOverlay::BACKGROUND);
    g.fillRoundedRectangle (r, 12.0f);
    juce::ColourGradient gradient (C::DialogOverlay::BORDER_1, r.getTopLeft(), C::DialogOverlay::BORDER_3, r.getBottomRight(), false);
    gradient.addColour (0.5, C::DialogOverlay::BORDER_2);
    g.setGradientFill (gradient);
    g.drawRoundedRectangle (r, 12.0f, 2.0f);
}

void paintGlowCard (juce::Graphics& g, int width, int height)
{
    const auto w = (float) width;
    const auto h = (float) height;
    g.setColour (C::DialogOverlay::BACKGROUND);
    g.fillRoundedRectangle (0.0f, 0.0f, w, h, 12.0f);
    g.setGradientFill (juce::ColourGradient (C::DialogOverlay::RADIAL_CENTER, w * 0.5f, h * 0.5f, C::DialogOverlay::RADIAL_EDGE, w, h * 0.5f, true));
    g.fillRoundedRectangle (0.0f, 0.0f, w, h, 12.0f);

    juce::ColourGradient border (C::DialogOverlay::BORDER_1, 0.0f, 0.0f, C::DialogOverlay::BORDER_3, w, h, false);
    border.addColour (0.5, C::DialogOverlay::BORDER_2);
    g.setGradientFill (border);
    g.drawRoundedRectangle (1.0f, 1.0f, juce::jmax (0.0f, w - 2.0f), juce::jmax (0.0f, h - 2.0f), 12.0f, 2.0f);
}

void applyButtonColours (std::initializer_list<juce::Button*> buttons)
{
    for (auto* button : buttons)
    {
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
    layout.createLayout (attributed, (float) juce::jmax (1, width));
    return (int) std::ceil (layout.getHeight());
}

void placeButtonPair (juce::Component& left, juce::Component& right, int rowX, int rowY, int rowWidth, int maxRowWidth, int gap, int height)
{
    const auto b = (juce::jmin (rowWidth, maxRowWidth) - gap) / 2;
    const auto x = rowX + (rowWidth - (2 * b + gap)) / 2;
    left.setBounds (x, rowY, b, height);
    right.setBounds (x + b + gap, rowY, b, height);
}
} // namespace AccountDialogCard
