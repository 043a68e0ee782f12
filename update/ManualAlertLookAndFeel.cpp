/*
 * Raises a one-button alert without waiting for it and paints its frame, icon and text. show gives
 * the alert this class as its look, so the framework later calls drawAlertBox to paint it, and
 * that takes the icon's place from iconArea.
 */
#include "update/ManualAlertLookAndFeel.h"

void ManualAlertLookAndFeel::show (juce::MessageBoxIconType icon, const juce::String& title, const juce::String& message)
{
    // One instance for the process: an alert may outlive the window that raised it.
    static ManualAlertLookAndFeel look;
    auto* alert = look.createAlertWindow (title, message, "OK", {}, {}, icon, 1, nullptr);
    alert->setLookAndFeel (&look);
    // The last argument makes the alert delete itself when it is dismissed, which is why nothing
    // here keeps the pointer.
    alert->enterModalState (true, nullptr, true);
}

juce::Rectangle<float> ManualAlertLookAndFeel::iconArea (juce::Rectangle<int> alertBounds)
{
    // The framework keeps an 80 px column left of the text; the icon sits in it, level with the title.
    const auto column = alertBounds.reduced (1).removeFromLeft (80).withTrimmedTop (24);
    // Centring sets x, then withY lifts the icon to the column's top: bounds at 0, 0 give a centre
    // at x 41 and a top at y 25.
    return column.toFloat().withSizeKeepingCentre ((float) iconSize, (float) iconSize).withY ((float) column.getY());
}

void ManualAlertLookAndFeel::drawAlertBox (juce::Graphics& g, juce::AlertWindow& alert, const juce::Rectangle<int>&, juce::TextLayout& textLayout)
{
    constexpr auto cornerSize = 4.0f;
    g.setColour (alert.findColour (juce::AlertWindow::outlineColourId));
    // Half of the 2 px stroke falls outside the window. The fill starts 1 px in, so the inner half
    // stays visible as the border.
    g.drawRoundedRectangle (alert.getLocalBounds().toFloat(), cornerSize, 2.0f);

    const auto bounds = alert.getLocalBounds().reduced (1);
    g.setColour (alert.findColour (juce::AlertWindow::backgroundColourId));
    g.fillRoundedRectangle (bounds.toFloat(), cornerSize);

    auto textLeft = bounds.getX() + 16;
    if (alert.getAlertType() != juce::MessageBoxIconType::NoIcon)
    {
        const auto area = iconArea (alert.getLocalBounds());
        const auto warning = alert.getAlertType() == juce::MessageBoxIconType::WarningIcon;
        juce::Path icon;
        if (warning)
        {
            icon.addTriangle (area.getCentreX(), area.getY(), area.getRight(), area.getBottom(), area.getX(), area.getBottom());
            icon = icon.createPathWithRoundedCorners (4.0f);
        }
        else
            icon.addEllipse (area);

        const auto character = warning ? "!" : alert.getAlertType() == juce::MessageBoxIconType::InfoIcon ? "i" : "?";
        juce::GlyphArrangement glyphs;
        // A triangle is narrow at the top, so its character is centred in the lower 85 percent of
        // the area.
        glyphs.addFittedText ({ area.getHeight() * 0.6f, juce::Font::bold }, character, area.getX(), area.getY() + (warning ? area.getHeight() * 0.15f : 0.0f),
                              area.getWidth(), area.getHeight() * (warning ? 0.85f : 1.0f), juce::Justification::centred, 1);
        glyphs.createPath (icon);
        // With even-odd filling the character, being inside the shape, becomes a hole that shows
        // the background.
        icon.setUsingNonZeroWinding (false);

        g.setColour (warning ? juce::Colour (0xccff5a1eu) : juce::Colour (0xff00b0b9).withAlpha (0.6f));
        g.fillPath (icon);
        // The same 80 px as the column in iconArea; change both together or the text runs into the
        // icon.
        textLeft = bounds.getX() + 80;
    }

    g.setColour (alert.findColour (juce::AlertWindow::textColourId));
    const juce::Rectangle<int> text (textLeft, 30, bounds.getRight() - textLeft, bounds.getHeight() - getAlertWindowButtonHeight() - 20);
    textLayout.draw (g, text.toFloat());
}
