#include "ui/widgets/ToggleButtonContainer.h"

#include "ui/constants/TemplateConstantsV2.h"
#include "ui/locale/LocaleCase.h"
#include "ui/text/TitleFitting.h"

namespace TC = TemplateConstantsV2;

ToggleButtonContainer::ToggleButtonContainer (const juce::String& title)
    : label ("ButtonLabel", LocaleCase::toUpper (title)),
      labelText (LocaleCase::toUpper (title)),
      labelColour (TC::Text::SECONDARY)
{
    button.setToggleState (false, juce::dontSendNotification);
    button.addListener (this);

    label.setFont (juce::Font (16.0f, juce::Font::bold));
    label.setJustificationType (juce::Justification::centred);
    label.setEditable (false, false, false);
    label.setBorderSize ({});

    labelColour = TC::Text::SECONDARY;
    button.refreshThemeColours();
    label.setColour (juce::Label::textColourId, labelColour);
    label.setColour (juce::Label::backgroundColourId, TC::Button::TRANSPARENT_BG);

    addAndMakeVisible (button);
    addAndMakeVisible (label);
}

ToggleButtonContainer::~ToggleButtonContainer()
{
    button.removeListener (this);
}

void ToggleButtonContainer::setLabelText (const juce::String& text)
{
    labelText = LocaleCase::toUpper (text);
    label.setText (labelText, juce::dontSendNotification);
    resized();
}

void ToggleButtonContainer::setLayoutMode (int mode)
{
    layoutMode = mode;
    resized();
    repaint();
}

void ToggleButtonContainer::setScale (float newScale)
{
    scale = newScale;
    resized();
}

void ToggleButtonContainer::setTooltip (const juce::String& text)
{
    juce::SettableTooltipClient::setTooltip (text);
    button.setTooltip (text);
    label.setTooltip (text);
}

void ToggleButtonContainer::refreshThemeColours()
{
    labelColour = TC::Text::SECONDARY;
    button.refreshThemeColours();
    label.setColour (juce::Label::textColourId, labelColour);
    label.setColour (juce::Label::backgroundColourId, TC::Button::TRANSPARENT_BG);
    label.repaint();
    repaint();
}

void ToggleButtonContainer::buttonClicked (juce::Button* clicked)
{
    if (clicked == &button)
        repaint();
}

void ToggleButtonContainer::resized()
{
    const auto w = getWidth(), h = getHeight();

    button.setBounds (iconOnRight() ? w - 28 : 2, (h - 25) / 2, 25, 25);
    label.setBounds (iconOnRight() ? 0 : 30, 0, w - 30, h);

    if (label.getJustificationType() != juce::Justification::centred)
        label.setJustificationType (juce::Justification::centred);

    updateLabelLayout();
}

void ToggleButtonContainer::updateLabelLayout()
{
    const auto fit = TitleFitting::fit (labelText, label.getWidth(), label.getHeight(), TitleFitting::toggleSettings (scale));

    if (fit.appliedSize <= 0.0f)
        return;

    const juce::Font font (fit.appliedSize, juce::Font::bold);

    if (label.getFont() != font)
        label.setFont (font);

    label.setText (fit.text(), juce::dontSendNotification);

    const auto justification = layoutMode == 4 ? juce::Justification::centredLeft
                             : layoutMode == 8 ? juce::Justification::centredRight
                                               : juce::Justification::centred;
    label.setJustificationType (justification);

    if (! fit.twoLines)
        return;

    const auto lifted = layoutMode == 4 || layoutMode == 8;
    const auto top = lifted ? label.getY() + 1 : label.getY() - (int) std::floor (0.6f * fit.appliedSize);
    label.setBounds (label.getX(), top, label.getWidth(), (int) std::floor (2.2f * fit.appliedSize));
}
