/*
 * Draws a combo box and its pop-up menu in the plug-in's palette by overriding JUCE's
 * look-and-feel hooks. JUCE first asks for each item's ideal size, then paints the background and
 * the items, all with the one pop-up font, so sizes and drawing agree. Group headings are ordinary
 * items known only by their text, which is why every item is tested for the dashes before anything
 * else is drawn.
 */
#include "ui/presets/PresetTypeDropdownLookAndFeel.h"

#include "ui/constants/TemplateConstantsV2.h"

namespace TC = TemplateConstantsV2;

namespace
{
// Moves each channel towards 255 by dividing its distance from 255: with amount 0.3, a channel of
// 0 becomes 255 - 196 = 59, and 255 stays 255. Alpha is kept.
juce::Colour dropdownBrighten (juce::Colour c, float amount)
{
    const auto channel = [amount] (juce::uint8 v) { return (juce::uint8) (255 - (int) ((255 - v) / (1.0f + amount))); };
    return juce::Colour (channel (c.getRed()), channel (c.getGreen()), channel (c.getBlue()), c.getAlpha());
}
} // namespace

// A text of just "---" passes both tests too and gives a heading with an empty caption.
bool PresetTypeDropdownLookAndFeel::isHeading (const juce::String& text)
{
    return text.startsWith ("---") && text.endsWith ("---");
}

void PresetTypeDropdownLookAndFeel::drawPopupMenuBackground (juce::Graphics& g, int width, int height)
{
    const auto w = (float) width, h = (float) height;
    g.setColour (TC::CorePalette::DARK_PURPLE_BLACK.withAlpha ((juce::uint8) 0xF2));
    g.fillRoundedRectangle ({ 0.0f, 0.0f, w, h }, 8.0f);
    // The border gradient runs from the top left corner to the bottom right one.
    g.setGradientFill ({ TC::CorePalette::ACCENT_PURPLE, 0.0f, 0.0f, TC::CorePalette::ACCENT_PINK, w, h, false });
    g.drawRoundedRectangle ({ 0.5f, 0.5f, std::max (w - 1.0f, 0.0f), std::max (h - 1.0f, 0.0f) }, 8.0f, 1.5f);
}

void PresetTypeDropdownLookAndFeel::drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator, bool, bool isHighlighted,
                                                       bool, bool, const juce::String& text, const juce::String&, const juce::Drawable*,
                                                       const juce::Colour*)
{
    // Tested before the highlight, so a heading under the mouse does not light up like a choice.
    if (isHeading (text))
    {
        // Three characters go from each end, then the spaces: "--- Mix ---" is drawn as "Mix".
        const auto caption = text.substring (3, text.length() - 3).trim();
        g.setColour (dropdownBrighten (TC::DialogOverlay::POPUP_HEADER_TEXT, 0.3f));
        g.setFont (getPopupMenuFont().boldened());
        g.drawText (caption, juce::Rectangle<int> (area.getX() + 10, area.getY(), std::max (area.getWidth() - 20, 0), std::max (area.getHeight(), 0)),
                    juce::Justification::centredLeft, true);

        const auto left = area.getX() + 10, right = area.getRight() - 10;

        if (right > left)
        {
            g.setColour (TC::DialogOverlay::POPUP_SEPARATOR);
            g.fillRect (left, area.getBottom() - 2, right - left, 1);
        }
        return;
    }

    if (isSeparator)
    {
        const auto h = std::max (area.getHeight(), 0);
        // Puts a one-pixel line just above the middle: a row 13 high gets it at offset 5.
        const auto offset = std::min (h, h / 2 - 1);
        g.setColour (TC::DialogOverlay::POPUP_SEPARATOR);
        g.fillRect (area.getX() + 5, area.getY() + offset, std::max (area.getWidth() - 10, 0), std::min (1, h - offset));
        return;
    }

    if (isHighlighted)
    {
        g.setColour (TC::CorePalette::ACCENT_PINK);
        g.fillRoundedRectangle (juce::Rectangle<float> ((float) area.getX() + 2.0f, (float) area.getY() + 1.0f,
                                                        (float) std::max (area.getWidth() - 4, 0), (float) std::max (area.getHeight() - 2, 0)),
                                5.0f);
        // Set after the highlight is filled, since this colour is the one the text below is drawn
        // with.
        g.setColour (TC::Text::PRIMARY);
    }
    else
    {
        g.setColour (TC::Text::PRIMARY.withAlpha ((juce::uint8) 0xE6));
    }

    g.setFont (getPopupMenuFont());
    g.drawFittedText (text, juce::Rectangle<int> (area.getX() + 15, area.getY(), std::max (area.getWidth() - 30, 0), std::max (area.getHeight(), 0)),
                      juce::Justification::centredLeft, 1);
}

juce::Font PresetTypeDropdownLookAndFeel::getPopupMenuFont()
{
    return juce::Font (14.0f, juce::Font::plain);
}

void PresetTypeDropdownLookAndFeel::getIdealPopupMenuItemSize (const juce::String& text, bool isSeparator, int standardMenuItemHeight,
                                                               int& idealWidth, int& idealHeight)
{
    if (isSeparator)
    {
        // Separators take half a normal row, so 26 gives 13.
        idealWidth = 50;
        idealHeight = standardMenuItemHeight / 2;
        return;
    }

    // The 40 covers the 15 pixels that drawPopupMenuItem leaves on each side, with 10 to spare: a
    // text 100 wide asks for 140 and gets 110 to draw in. Headings are measured with their dashes.
    idealWidth = (int) std::ceil (getPopupMenuFont().getStringWidthFloat (text)) + 40;
    // A standard height of zero or less means none was set, and 26 is used.
    idealHeight = standardMenuItemHeight > 0 ? standardMenuItemHeight : 26;
}

void PresetTypeDropdownLookAndFeel::drawComboBox (juce::Graphics& g, int width, int height, bool isButtonDown, int, int, int, int, juce::ComboBox& box)
{
    const auto w = (float) box.getWidth(), h = (float) box.getHeight();
    // Colours are looked up in this look-and-feel, not in the box, so a colour set on the box
    // itself has no effect here.
    g.setColour (findColour (juce::ComboBox::backgroundColourId));
    g.fillRoundedRectangle ({ 0.0f, 0.0f, w, h }, 4.0f);
    g.setColour (findColour (isButtonDown ? juce::ComboBox::focusedOutlineColourId : juce::ComboBox::outlineColourId));
    g.drawRoundedRectangle ({ 0.5f, 0.5f, std::max (w - 1.0f, 0.0f), std::max (h - 1.0f, 0.0f) }, 4.0f, 1.0f);

    juce::Path chevron;
    const auto midY = (float) height / 2.0f;
    // The chevron is placed from the right edge, not from the button rectangle. In a box 200 wide
    // it runs from 178 to 192, and the label set in positionComboBoxText ends at 178, so change
    // both together.
    chevron.startNewSubPath ((float) width - 22.0f, midY - 2.0f);
    chevron.lineTo ((float) width - 15.0f, midY + 3.0f);
    chevron.lineTo ((float) width - 8.0f, midY - 2.0f);
    g.setColour (findColour (juce::ComboBox::arrowColourId).withAlpha (isButtonDown ? 1.0f : 0.6f));
    g.strokePath (chevron, { 1.5f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt });
}

void PresetTypeDropdownLookAndFeel::positionComboBoxText (juce::ComboBox& box, juce::Label& label)
{
    label.setBounds (8, 1, box.getWidth() - 30, box.getHeight() - 2);
    const auto font = getComboBoxFont (box);

    if (label.getFont() != font)
        label.setFont (font);
}

juce::PopupMenu::Options PresetTypeDropdownLookAndFeel::getOptionsForComboBoxPopupMenu (juce::ComboBox& box, juce::Label& label)
{
    // With the top-level component as parent, the menu opens inside that window instead of as a
    // desktop window of its own; the target keeps it placed at the box.
    return LookAndFeel_V4::getOptionsForComboBoxPopupMenu (box, label)
        .withParentComponent (box.getTopLevelComponent())
        .withTargetComponent (&box);
}
