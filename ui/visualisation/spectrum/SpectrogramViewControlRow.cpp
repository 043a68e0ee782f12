/*
 * Lays out a name and an editable number above a slider and keeps number and slider in step. The
 * slider holds the value: typed text goes through commitText into it, and its change callback
 * writes the number back through updateValueText. Since the number's width depends on its text, a
 * new text also lays the row out again.
 */
#include "ui/visualisation/spectrum/SpectrogramViewControlRow.h"

#include "ui/constants/TemplateConstantsV2.h"
#include "ui/text/TypedNumber.h"

SpectrogramViewControlRow::SpectrogramViewControlRow (const juce::String& name, MiniSliderLnF& sliderLook)
{
    slider.setSliderStyle (juce::Slider::LinearHorizontal);
    slider.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    // The slider is drawn from a cached image, so whatever alters its look without changing its
    // value must call repaint on the slider itself, as setCenterValue and applyThemeColours do.
    slider.setBufferedToImage (true);
    slider.setMouseCursor (juce::MouseCursor::LeftRightResizeCursor);

    nameLabel.setText (name, juce::dontSendNotification);
    nameLabel.setFont (juce::Font (11.0f, juce::Font::bold));
    nameLabel.setJustificationType (juce::Justification::centredLeft);
    addAndMakeVisible (nameLabel);

    valueLabel.setFont (juce::Font (11.0f, juce::Font::bold));
    valueLabel.setJustificationType (juce::Justification::centredRight);
    // One click opens the editor, and losing focus commits the typed text instead of discarding
    // it.
    valueLabel.setEditable (true, false, false);
    valueLabel.setMouseCursor (juce::MouseCursor::IBeamCursor);
    valueLabel.onTextChange = [this] { commitText (valueLabel.getText()); };
    addAndMakeVisible (valueLabel);

    slider.setLookAndFeel (&sliderLook);
    slider.onValueChange = [this] { updateValueText(); };
    addAndMakeVisible (slider);
    applyThemeColours();
}

SpectrogramViewControlRow::~SpectrogramViewControlRow()
{
    // The callbacks capture this row, and the look-and-feel is the caller's, so the slider lets go
    // of it before being destroyed.
    valueLabel.onTextChange = nullptr;
    slider.onValueChange = nullptr;
    slider.setLookAndFeel (nullptr);
}

bool SpectrogramViewControlRow::commitText (const juce::String& text)
{
    const auto trimmed = text.trim();
    const auto value = TypedNumber::readInCurrentLanguage (trimmed);
    const auto readable = value.has_value();
    // A number out of range still counts as readable: 500 in a range of 0 to 360 sets 360 and
    // returns true.
    if (readable)
        slider.setValue (slider.getRange().clipValue (*value), juce::sendNotificationSync);
    // Emptying the label makes updateValueText see a difference, so unreadable text gives way to
    // the current value and the layout is redone. Without a notification, commitText isn't entered
    // again.
    valueLabel.setText ({}, juce::dontSendNotification);
    updateValueText();
    return readable;
}

void SpectrogramViewControlRow::setCenterValue (double centre)
{
    slider.getProperties().set ("centeredFill", true);
    slider.getProperties().set ("centerValue", centre);
    slider.repaint();
}

void SpectrogramViewControlRow::updateValueText()
{
    // Setting a label's text closes its open editor, which would lose what is being typed.
    if (valueLabel.isBeingEdited())
        return;
    const auto value = slider.getValue();
    // With 2 decimals 1.5 shows as "1.50"; with none set, six significant digits show it as "1.5"
    // and 320 as "320".
    const auto shown = decimals > 0 ? juce::String (value, decimals) : juce::String::formatted ("%.6g", value);
    if (shown != valueLabel.getText())
    {
        valueLabel.setText (shown, juce::dontSendNotification);
        resized();
    }
}

void SpectrogramViewControlRow::applyThemeColours()
{
    using namespace TemplateConstantsV2;
    nameLabel.setColour (juce::Label::textColourId, Text::PRIMARY.withAlpha ((juce::uint8) 0xD1));
    valueLabel.setColour (juce::Label::textColourId, Text::PRIMARY.withAlpha ((juce::uint8) 0xF0));
    valueLabel.setColour (juce::Label::textWhenEditingColourId, AdaptTimeline::CONTROL_EDITOR_TEXT);
    valueLabel.setColour (juce::Label::backgroundWhenEditingColourId, AdaptTimeline::CONTROL_EDITOR_BG);
    valueLabel.setColour (juce::Label::outlineWhenEditingColourId, AdaptTimeline::CONTROL_EDITOR_OUTLINE);
    slider.repaint();
    valueLabel.repaint();
    repaint();
}

void SpectrogramViewControlRow::setTooltip (const juce::String& text)
{
    juce::SettableTooltipClient::setTooltip (text);
    nameLabel.setTooltip (text);
    valueLabel.setTooltip (text);
    slider.setTooltip (text);
}

void SpectrogramViewControlRow::mouseDoubleClick (const juce::MouseEvent&)
{
    // The notification is asynchronous, so the shown number follows on a later message.
    slider.setValue (defaultValue, juce::sendNotificationAsync);
}

void SpectrogramViewControlRow::resized()
{
    const auto w = getWidth(), h = getHeight();
    const auto th = std::min (h, 15);
    const auto sample = valueLabel.getText().isEmpty() ? juce::String ("0000") : valueLabel.getText();
    const auto tw = (int) std::ceil (valueLabel.getFont().getStringWidthFloat (sample));
    // In a row 120 wide, a text of 40 gets 48, while one of 70 is held to half the row, 60. A row
    // narrower than the result gives the number all its width and the name none.
    auto vw = tw < 20 ? 28 : std::min (std::max (30, w / 2), tw + 8);
    vw = std::min (vw, w);
    valueLabel.setBounds (w - vw, 0, vw, th);
    nameLabel.setBounds (0, 0, w - vw, th);
    slider.setBounds (0, th + 1, std::max (w, 0), std::max (h - th - 2, 0));
}
