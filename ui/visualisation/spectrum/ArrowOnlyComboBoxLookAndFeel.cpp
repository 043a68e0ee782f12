/*
 * Paints the closed box itself and leaves the open menu to the drop-down base class, after
 * refreshing the colours that class draws with.
 */
#include "ui/visualisation/spectrum/ArrowOnlyComboBoxLookAndFeel.h"

#include "ui/constants/TemplateConstantsV2.h"

// Trims 1.2 from every side, then 2 more from top and bottom. A 22 x 22 box gives a pill at (1.2,
// 3.2) of 19.6 x 15.6; the limits stop a tiny box from going negative.
juce::Rectangle<float> ArrowOnlyComboBoxLookAndFeel::pillArea (float width, float height)
{
    auto r = juce::Rectangle<float> (0.0f, 0.0f, width, height);
    r = { r.getX() + 1.2f, r.getY() + 1.2f, std::max (0.0f, width - 2.4f), std::max (0.0f, height - 2.4f) };
    const auto top = std::min (2.0f, r.getHeight());
    r.removeFromTop (top);
    r.removeFromBottom (std::min (2.0f, r.getHeight()));
    return r;
}

void ArrowOnlyComboBoxLookAndFeel::drawComboBox (juce::Graphics& g, int width, int height, bool, int, int, int, int,
                                                 juce::ComboBox& box)
{
    const auto pill = pillArea ((float) box.getWidth(), (float) box.getHeight());
    // Half the height as radius makes the ends full half circles.
    const auto radius = pill.getHeight() / 2.0f;
    g.setColour (TemplateConstantsV2::Button::TRANSPARENT_BG);
    g.fillRoundedRectangle (pill, radius);
    g.setColour (TemplateConstantsV2::Graph::PILL_BUTTON_BORDER);
    g.drawRoundedRectangle (pill, radius, 1.1f);

    const auto w = (float) width, h = (float) height;
    g.setColour (TemplateConstantsV2::Text::PRIMARY);
    // Both strokes meet at the lower middle, (11, 14.3) in a 22 x 22 box.
    g.drawLine (0.18f * w, 0.35f * h, 0.5f * w, 0.65f * h, 2.0f);
    g.drawLine (0.82f * w, 0.35f * h, 0.5f * w, 0.65f * h, 2.0f);
}

// The menu's background is drawn before its items: the colours are taken afresh for each open menu.
void ArrowOnlyComboBoxLookAndFeel::drawPopupMenuBackground (juce::Graphics& g, int width, int height)
{
    refreshThemeColours();
    drawRoundedPopupMenuBackground (g, width, height);
}

void ArrowOnlyComboBoxLookAndFeel::drawPopupMenuBackgroundWithOptions (juce::Graphics& g, int width, int height,
                                                                      const juce::PopupMenu::Options&)
{
    // Routed through the plain version, so the colour refresh happens whichever of the two is
    // called.
    drawPopupMenuBackground (g, width, height);
}
