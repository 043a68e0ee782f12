/*
 * Paints the preset dialogs' card in layers, background first, then border, then glow, with the
 * title and message meant to go on top. The ink and button text colours are worked out from the
 * theme's fills at each call, and showing a dialog is passed on to CardDoor.
 */
#include "ui/dialogs/PresetDialogCard.h"

#include "ui/constants/TemplateConstantsV2.h"
#include "ui/dialogs/CardDoor.h"
#include "ui/dialogs/DialogPillButtonLookAndFeel.h"

namespace DO = TemplateConstantsV2::DialogOverlay;

namespace PresetDialogCard
{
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

void paintBackground (juce::Graphics& g, int width, int height, float glowHeightFraction)
{
    const auto w = (float) width, h = (float) height;
    // Fills the whole clip area, so the card's corners are square even though the border's are
    // rounded.
    g.fillAll (DO::BACKGROUND);

    juce::ColourGradient border (DO::BORDER_1, 2.0f, 2.0f, DO::BORDER_3, w - 2.0f, h - 2.0f, false);
    border.addColour (0.5, DO::BORDER_2);
    g.setGradientFill (border);
    g.drawRoundedRectangle ({ 2.0f, 2.0f, std::max (w - 4.0f, 0.0f), std::max (h - 4.0f, 0.0f) }, 10.0f, 2.0f);

    // The edge point lies at the right side, level with the centre, which makes the radius half
    // the card's width.
    g.setGradientFill ({ DO::RADIAL_CENTER, 0.5f * w, 0.3f * h, DO::RADIAL_EDGE, w, 0.3f * h, true });
    // A full glow uses the integer height directly; a partial one is cut to whole pixels, so 333
    // at 0.6 gives 199.
    g.fillRect (0, 0, width, glowHeightFraction >= 1.0f ? height : (int) (h * glowHeightFraction));
}

void paintTitle (juce::Graphics& g, int width, const juce::String& title)
{
    g.setColour (inkColour());
    g.setFont (juce::Font (24.0f, juce::Font::bold));
    g.drawText (title, juce::Rectangle<int> (20, 15, std::max (width - 40, 0), 35), juce::Justification::centredTop, true);
}

void paintMessage (juce::Graphics& g, int width, const juce::String& message)
{
    g.setColour (inkColour().withAlpha ((juce::uint8) 0xD9));
    g.setFont (juce::Font (16.0f, juce::Font::plain));
    g.drawFittedText (message, juce::Rectangle<int> (30, 70, std::max (width - 60, 0), 100), juce::Justification::centred, 4);
}

void applyButtonColours (juce::Button& button)
{
    // Stored on the button, so it has to be applied again after the theme's pill fill changes.
    button.setColour (juce::TextButton::textColourOffId, buttonTextColour());
    button.setColour (juce::TextButton::textColourOnId, buttonTextColour());
}

void showIn (juce::Component& parent, juce::Component& dialog, int designWidth, int designHeight)
{
    CardDoor::show (parent, dialog, designWidth, designHeight);
}
} // namespace PresetDialogCard

