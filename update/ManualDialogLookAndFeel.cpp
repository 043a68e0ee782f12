/*
 * Draws text editors and combo boxes as filled pills with a gradient border. The constructor loads
 * the colour table through refreshThemeColours, which must run again when the theme constants
 * change, because the table holds copies. The drawing methods read the fill, border and arrow
 * constants directly and share pillPath, so fill and border follow the same shape.
 */
#include "update/ManualDialogLookAndFeel.h"

#include "ui/constants/TemplateConstantsV2.h"

namespace
{
// The gradient runs from the top left corner to the bottom right one, so it has to be built for
// the size being drawn.
juce::ColourGradient outlineGradient (int width, int height, bool hover)
{
    namespace D = TemplateConstantsV2::DialogOverlay;
    return { hover ? D::COMBO_HOVER_BORDER_1 : D::COMBO_BORDER_1, 0.0f, 0.0f,
             hover ? D::COMBO_HOVER_BORDER_2 : D::COMBO_BORDER_2, (float) width, (float) height, false };
}
} // namespace

ManualDialogLookAndFeel::ManualDialogLookAndFeel()
{
    refreshThemeColours();
}

void ManualDialogLookAndFeel::refreshThemeColours()
{
    namespace T = TemplateConstantsV2;
    setColour (juce::ComboBox::backgroundColourId, T::DialogOverlay::COMBO_FILL);
    setColour (juce::ComboBox::textColourId, T::Text::PRIMARY);
    // The visible border is the gradient stroke made in the drawing methods, not this table entry.
    setColour (juce::ComboBox::outlineColourId, T::Button::TRANSPARENT_BG);
    setColour (juce::ComboBox::arrowColourId, T::DialogOverlay::COMBO_ARROW);
    setColour (juce::TextEditor::backgroundColourId, T::DialogOverlay::COMBO_FILL);
    setColour (juce::TextEditor::textColourId, T::Text::PRIMARY);
    setColour (juce::TextEditor::outlineColourId, T::Button::TRANSPARENT_BG);
    setColour (juce::TextEditor::highlightColourId, T::CorePalette::ACCENT_PURPLE.withAlpha ((juce::uint8) 0x66));
    setColour (juce::TextEditor::highlightedTextColourId, T::Text::PRIMARY);
    setColour (juce::CaretComponent::caretColourId, T::Text::PRIMARY);
    setColour (juce::PopupMenu::backgroundColourId, T::CorePalette::DARK_PURPLE_BLACK);
    setColour (juce::PopupMenu::textColourId, T::Text::PRIMARY);
    setColour (juce::PopupMenu::highlightedBackgroundColourId, T::CorePalette::ACCENT_PURPLE);
    setColour (juce::PopupMenu::highlightedTextColourId, T::Text::PRIMARY);
}

juce::Path ManualDialogLookAndFeel::pillPath (int width, int height)
{
    juce::Path path;
    // The inset is half of the 1.4 px stroke, so the border's outer edge meets the component's
    // edge instead of being clipped: at width 100 the pill spans 0.7 to 99.3 and the stroke 0 to
    // 100.
    const juce::Rectangle<float> pill (0.7f, 0.7f, std::max (0.0f, (float) width - 1.4f), std::max (0.0f, (float) height - 1.4f));
    if (! pill.isEmpty())
        path.addRoundedRectangle (pill, (float) height / 2.0f);
    return path;
}

juce::Path ManualDialogLookAndFeel::arrowPath (int width, int height)
{
    // The arrow sits in a square at the right end with 8 px kept free on both sides. For 120 x 30
    // the side is 30, the arrow is 14 wide from x = 98 to 112, and its centre is at y = 15. At a
    // side of 16 or less its width is 0.
    const auto side = (float) std::min (width, height);
    const auto arrowWidth = std::max (side - 16.0f, 0.0f);
    const auto left = (float) width - side + 8.0f;
    const auto centreY = (float) std::max (height - 16, 0) / 2.0f + 8.0f;
    juce::Path arrow;
    arrow.addTriangle (left, centreY - 3.0f, left + arrowWidth / 2.0f, centreY + 3.0f, left + arrowWidth, centreY - 3.0f);
    return arrow;
}

void ManualDialogLookAndFeel::fillTextEditorBackground (juce::Graphics& g, int width, int height, juce::TextEditor&)
{
    g.setColour (TemplateConstantsV2::DialogOverlay::COMBO_FILL);
    g.fillPath (pillPath (width, height));
}

void ManualDialogLookAndFeel::drawTextEditorOutline (juce::Graphics& g, int width, int height, juce::TextEditor& editor)
{
    const auto pill = pillPath (width, height);
    if (pill.isEmpty())
        return;
    // Keyboard focus selects the hover colours here; passing true also counts focus held by a
    // child of the editor.
    g.setGradientFill (outlineGradient (width, height, editor.hasKeyboardFocus (true)));
    g.strokePath (pill, juce::PathStrokeType (1.4f));
}

void ManualDialogLookAndFeel::drawComboBox (juce::Graphics& g, int width, int height, bool isButtonDown, int, int, int, int,
                                            juce::ComboBox& box)
{
    const auto pill = pillPath (width, height);
    // A box too small for a pill skips fill and border, but the arrow path is still filled.
    if (! pill.isEmpty())
    {
        g.setColour (TemplateConstantsV2::DialogOverlay::COMBO_FILL);
        g.fillPath (pill);
        g.setGradientFill (outlineGradient (width, height, isButtonDown || box.isMouseOver (true)));
        g.strokePath (pill, juce::PathStrokeType (1.4f));
    }
    g.setColour (TemplateConstantsV2::DialogOverlay::COMBO_ARROW);
    g.fillPath (arrowPath (width, height));
}
