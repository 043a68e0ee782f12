#include "ui/widgets/ButtonLabelContainer.h"

#include "ui/constants/TemplateConstantsV2.h"

ButtonLabelContainer::ButtonLabelContainer (const juce::String& caption)
    : label ("ButtonLabel", caption), button ("HorizontalButton")
{
    button.setClickingTogglesState (true);
    button.setButtonText ("BUTTON");
    button.setStateTexts ("BUTTON", "BUTTON");
    addAndMakeVisible (button);
    button.addListener (this);

    label.setFont (juce::Font (14.0f, juce::Font::bold));
    label.setJustificationType (juce::Justification::centred);
    button.refreshThemeColours();
    label.setColour (juce::Label::textColourId, TemplateConstantsV2::Text::SECONDARY);
    addAndMakeVisible (label);
}

ButtonLabelContainer::~ButtonLabelContainer()
{
    button.setLookAndFeel (nullptr);
    button.removeListener (this);
}

void ButtonLabelContainer::setTooltip (const juce::String& text)
{
    juce::SettableTooltipClient::setTooltip (text);
    button.setTooltip (text);
    label.setTooltip (text);
}

void ButtonLabelContainer::refreshThemeColours()
{
    button.refreshThemeColours();
    label.setColour (juce::Label::textColourId, TemplateConstantsV2::Text::SECONDARY);
    label.repaint();
    repaint();
}

float ButtonLabelContainer::fitCaptionHeight (const juce::String& caption, float limit)
{
    for (int step = 0;; ++step)
    {
        const auto size = 14.0f - 0.5f * (float) step;

        if (size <= 8.5f)
            return 8.5f;

        juce::GlyphArrangement glyphs;
        glyphs.addLineOfText (juce::Font (size, juce::Font::bold), caption, 0.0f, 0.0f);

        if (glyphs.getBoundingBox (0, -1, true).getWidth() <= limit)
            return size;
    }
}

void ButtonLabelContainer::resized()
{
    const auto w = std::max (getWidth(), 80);
    const auto h = std::max (getHeight(), 40);
    const auto top = std::max (0, (h - 46) / 2);

    button.setBounds (0, top, w, 30);
    label.setBounds (0, top + 36, w, 10);

    const juce::Font font (fitCaptionHeight (label.getText(), 0.95f * (float) w), juce::Font::bold);

    if (label.getFont() != font)
        label.setFont (font);
}
