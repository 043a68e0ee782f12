/*
 * Shows a given text or a localized standing hint in a read-only editor, beside a heading painted
 * in the left 80 pixels. Colours live both in the panel's look-and-feel and in the editor itself,
 * and applyThemeColours() rewrites the two from the theme constants. Text keeps the colour it was
 * inserted with, so each change of text or theme ends in recolourText().
 */
#include "ui/navigation/HelpPanel.h"

#include "ui/constants/TemplateConstantsV2.h"
#include "ui/locale/LocaleManager.h"
#include "ui/locale/LocaleStrings.h"

namespace TC = TemplateConstantsV2;

HelpPanel::HelpPanel (juce::AudioProcessorValueTreeState& state)
    : parameters (state)
{
    LocaleManager::getInstance().addLocaleListener (this);
    setBorderThickness (1.4f);
    repaint();

    refreshLookAndFeelColours();
    // Set after its colours are filled in, so the editor added below finds them ready when it
    // looks colours up through its parent.
    setLookAndFeel (&panelLookAndFeel);

    addAndMakeVisible (textArea);
    textArea.setFont (juce::Font (16.0f, juce::Font::plain));
    applyThemeColours();
    textArea.setJustification (juce::Justification::topLeft);
    textArea.setMultiLine (true, true);
    textArea.setReadOnly (true);
    textArea.setCaretVisible (false);
    textArea.setScrollbarsShown (false);

    textArea.setText (LocaleStrings::getLocalizedText (LocaleStrings::helppanel_default_message, parameters), juce::dontSendNotification);
    recolourText();
}

HelpPanel::~HelpPanel()
{
    // Deregistered first, so no locale change reaches a panel that is being destroyed. The
    // look-and-feel is a member and dies before the component base, so the component has to let go
    // of it here.
    LocaleManager::getInstance().removeLocaleListener (this);
    setLookAndFeel (nullptr);
}

juce::String HelpPanel::getHeading()
{
    return LocaleStrings::getLocalizedText (LocaleStrings::helppanel_title, parameters);
}

void HelpPanel::recolourText()
{
    // setColour() alone affects text inserted later; this call also repaints what is already in
    // the editor.
    textArea.applyColourToAllText (TC::Text::PRIMARY);
    textArea.setColour (juce::TextEditor::textColourId, TC::Text::PRIMARY);
}

void HelpPanel::showTooltip (const juce::String& text)
{
    if (text.isEmpty())
    {
        clearTooltip();
        return;
    }

    textArea.setText (text, juce::dontSendNotification);
    recolourText();
    repaint();
}

void HelpPanel::clearTooltip()
{
    textArea.setText (LocaleStrings::getLocalizedText (LocaleStrings::helppanel_default_message, parameters), juce::dontSendNotification);
    recolourText();
    repaint();
}

void HelpPanel::localeChanged()
{
    // Only the finished text is kept, not a key to translate again, so a tooltip on display gives
    // way to the hint in the new language.
    clearTooltip();
    repaint();
}

void HelpPanel::refreshThemeColours()
{
    applyThemeColours();
    textArea.repaint();
    repaint();
}

void HelpPanel::applyThemeColours()
{
    refreshLookAndFeelColours();

    // These are set on the editor itself and so win over the look-and-feel's values. The
    // highlight's alpha 0x2E is 46 of 255, about 18 %, which leaves selected text readable.
    const auto primary = TC::Text::PRIMARY;
    textArea.setColour (juce::TextEditor::textColourId, primary);
    textArea.setColour (juce::TextEditor::backgroundColourId, TC::Text::COMBOBOX_BACKGROUND);
    textArea.setColour (juce::TextEditor::outlineColourId, TC::Text::COMBOBOX_BACKGROUND);
    textArea.setColour (juce::TextEditor::focusedOutlineColourId, TC::Text::COMBOBOX_BACKGROUND);
    textArea.setColour (juce::TextEditor::highlightColourId, primary.withAlpha ((juce::uint8) 0x2E));
    textArea.setColour (juce::TextEditor::highlightedTextColourId, primary);
    textArea.setColour (juce::CaretComponent::caretColourId, primary);
    recolourText();
}

void HelpPanel::refreshLookAndFeelColours()
{
    const auto primary = TC::Text::PRIMARY;
    const auto overlay = TC::DialogOverlay::BACKGROUND;
    auto& lf = panelLookAndFeel;

    lf.setColour (juce::PopupMenu::backgroundColourId, overlay.withAlpha ((juce::uint8) 0x4C));
    lf.setColour (juce::PopupMenu::textColourId, primary);
    lf.setColour (juce::PopupMenu::highlightedBackgroundColourId, TC::VSDataViz::POPUP_HIGHLIGHT_BG);
    lf.setColour (juce::PopupMenu::highlightedTextColourId, primary);
    lf.setColour (juce::PopupMenu::headerTextColourId, TC::CorePalette::ACCENT_PINK);
    lf.setColour (juce::ComboBox::backgroundColourId, overlay.withAlpha ((juce::uint8) 0x4C));
    lf.setColour (juce::ComboBox::textColourId, primary);
    lf.setColour (juce::ComboBox::outlineColourId, TC::CorePalette::TRACK_GRAY);
    lf.setColour (juce::ComboBox::buttonColourId, TC::CorePalette::ACCENT_PINK);
    lf.setColour (juce::ComboBox::arrowColourId, primary);
    lf.setColour (juce::ComboBox::focusedOutlineColourId, TC::CorePalette::ACCENT_PINK);
    lf.setColour (juce::ScrollBar::thumbColourId, primary.withAlpha ((juce::uint8) 0x4C));
    lf.setColour (juce::ScrollBar::trackColourId, TC::Button::TRANSPARENT_BG);
    lf.setColour (juce::TooltipWindow::textColourId, primary);
    lf.setColour (juce::TooltipWindow::backgroundColourId, overlay.withAlpha ((juce::uint8) 0xCF));
    lf.setColour (juce::TooltipWindow::outlineColourId, TC::CorePalette::ACCENT_PINK);
}

void HelpPanel::resized()
{
    // Leaves the heading column, a 15 pixel gap and small margins free. A 400 x 40 panel gives the
    // editor x 95, y 3, width 295, height 34; at a width of 90 the cuts are 80, 10 and 0, which
    // leaves an empty area rather than a negative one.
    auto area = getLocalBounds();
    area.removeFromLeft (std::min (80, area.getWidth()));
    area.removeFromLeft (std::min (15, area.getWidth()));
    area.removeFromTop (std::min (3, area.getHeight()));
    area.removeFromRight (std::min (10, area.getWidth()));
    area.removeFromBottom (std::min (3, area.getHeight()));
    textArea.setBounds (area);
}

void HelpPanel::paintContent (juce::Graphics& g)
{
    g.setColour (TC::Text::PRIMARY);
    g.setFont (juce::Font (16.0f, juce::Font::bold));
    // The box is the same 80 pixel column that resized() keeps free; a heading too long for it
    // ends in an ellipsis.
    g.drawText (getHeading(), 0, 0, std::min (getWidth(), 80), getHeight(), juce::Justification::centred, true);
}
