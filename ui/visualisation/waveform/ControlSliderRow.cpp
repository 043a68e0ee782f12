/*
 * Stacks a name and an editable value above a horizontal slider, which holds the row's value.
 * Typing and double-clicking both write to the slider, with listeners notified asynchronously, and
 * updateValueText then turns its value back into text. A changed text triggers a new layout,
 * because its width decides how much room the name gets and whether the long or the compact name
 * is shown.
 */
#include "ui/visualisation/waveform/ControlSliderRow.h"

#include "ui/constants/TemplateConstantsV2.h"
#include "ui/text/TypedNumber.h"

#include <algorithm>
#include <cmath>

ControlSliderRow::ControlSliderRow (const juce::String& labelText, juce::LookAndFeel& sliderLook)
{
    nameLabel.setText (labelText, juce::dontSendNotification);
    nameLabel.setFont (juce::Font (11.0f, juce::Font::bold));
    nameLabel.setJustificationType (juce::Justification::centredLeft);
    // Lets a double click on the name reach the row, where it restores the default.
    nameLabel.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (nameLabel);

    valueLabel.setFont (juce::Font (11.0f, juce::Font::bold));
    valueLabel.setJustificationType (juce::Justification::centredRight);
    valueLabel.setEditable (true, false, false);
    valueLabel.setMouseCursor (juce::MouseCursor::IBeamCursor);
    valueLabel.onTextChange = [this] { valueTyped(); };
    addAndMakeVisible (valueLabel);

    slider.setSliderStyle (juce::Slider::LinearHorizontal);
    slider.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    slider.setLookAndFeel (&sliderLook);
    slider.setBufferedToImage (true);
    addAndMakeVisible (slider);

    fullLabelText = compactLabelText = labelText;
    applyThemeColours();
}

// The look and feel belongs to the caller, so the slider lets go of it before being destroyed.
ControlSliderRow::~ControlSliderRow()
{
    slider.setLookAndFeel (nullptr);
}

// Text being typed is left alone, so a value that moves meanwhile cannot overwrite it.
void ControlSliderRow::updateValueText()
{
    if (valueLabel.isBeingEdited())
        return;
    const auto v = slider.getValue();
    const auto text = formatValue ? formatValue (v) : juce::String (v, 1);
    if (text != valueLabel.getText())
    {
        valueLabel.setText (text, juce::dontSendNotification);
        resized();
    }
}

// With a range of -30 to 0, typing 5 sets 0. Text that cannot be read leaves the slider as it is,
// and the refresh puts the current value's text back.
void ControlSliderRow::valueTyped()
{
    if (const auto v = TypedNumber::readInCurrentLanguage (valueLabel.getText()))
        slider.setValue (std::clamp (*v, slider.getMinimum(), slider.getMaximum()), juce::sendNotificationAsync);
    updateValueText();
}

void ControlSliderRow::mouseDoubleClick (const juce::MouseEvent&)
{
    slider.setValue (defaultDisplayValue, juce::sendNotificationAsync);
    updateValueText();
}

void ControlSliderRow::resized()
{
    const auto w = getWidth(), h = getHeight();
    const auto labelHeight = std::min (h, 15);
    const auto shown = valueLabel.getText().isEmpty() ? juce::String ("0000") : valueLabel.getText();
    const auto tw = (int) std::ceil (valueLabel.getFont().getStringWidthFloat (shown));
    // Half the row from 58 px up, 28 px below that.
    const auto cap = w / 2 >= 29 ? w / 2 : 28;
    // A value wider than half the row takes the room the shortest name leaves, so that it shows whole.
    const auto shortest = compactLabelText.isNotEmpty() ? compactLabelText : fullLabelText;
    const auto nameRoom = w - (int) std::ceil (nameLabel.getFont().getStringWidthFloat (shortest)) - 4;
    // At 120 px, text 40 wide gets 48. Text 70 wide would stop at the cap of 60, but beside a 30
    // px compact name 86 px are free, so it gets its full 78. Very short texts share a minimum of
    // 26, which keeps the layout steady.
    auto valueWidth = tw < 18 ? 26 : std::max (std::min (cap, tw + 8), std::min (tw + 8, nameRoom));
    valueWidth = std::min (valueWidth, w);
    auto nameWidth = w - valueWidth;

    auto name = fullLabelText;
    if (compactLabelText.isNotEmpty() && compactLabelText != fullLabelText)
    {
        const auto fw = (int) std::ceil (nameLabel.getFont().getStringWidthFloat (fullLabelText));
        name = nameWidth < fw + 4 ? compactLabelText : fullLabelText;
    }
    if (nameLabel.getText() != name)
        nameLabel.setText (name, juce::dontSendNotification);
    // Where not even the short name fits beside the value, the row shows the value alone and the name is
    // left to the row's tooltip, rather than cut to dots.
    if (nameWidth < (int) std::ceil (nameLabel.getFont().getStringWidthFloat (name)) + nameLabel.getBorderSize().getLeftAndRight())
        nameWidth = 0;
    nameLabel.setBounds (0, 0, nameWidth, labelHeight);
    valueLabel.setBounds (nameWidth, 0, w - nameWidth, labelHeight);
    // At height 30 the labels take 15, and the slider gets 13 with a 1 px gap above and below.
    slider.setBounds (0, labelHeight + 1, std::max (0, w), std::max (h - labelHeight - 2, 0));
}

// Measures the texts of both range ends at the narrowest horizontal squeeze a label applies by
// default: at a scale of 0.7, 40 px of text needs 28 plus the label's borders.
int ControlSliderRow::widestValueWidth() const
{
    auto widest = 0.0f;
    for (const auto v : { slider.getMinimum(), slider.getMaximum() })
        widest = std::max (widest, valueLabel.getFont().getStringWidthFloat (formatValue ? formatValue (v) : juce::String (v, 1)));
    return (int) std::ceil (widest * juce::Font::getDefaultMinimumHorizontalScaleFactor()) + valueLabel.getBorderSize().getLeftAndRight();
}

void ControlSliderRow::setTooltip (const juce::String& text)
{
    juce::SettableTooltipClient::setTooltip (text);
    nameLabel.setTooltip (text);
    valueLabel.setTooltip (text);
    slider.setTooltip (text);
}

// The labels keep copies of these colours, so this must run again after a theme change.
void ControlSliderRow::applyThemeColours()
{
    namespace AT = TemplateConstantsV2::AdaptTimeline;
    nameLabel.setColour (juce::Label::textColourId, TemplateConstantsV2::Text::PRIMARY.withAlpha ((juce::uint8) 0xD1));
    valueLabel.setColour (juce::Label::textColourId, TemplateConstantsV2::Text::PRIMARY.withAlpha ((juce::uint8) 0xF0));
    valueLabel.setColour (juce::Label::textWhenEditingColourId, AT::CONTROL_EDITOR_TEXT);
    valueLabel.setColour (juce::Label::backgroundWhenEditingColourId, AT::CONTROL_EDITOR_BG);
    valueLabel.setColour (juce::Label::outlineWhenEditingColourId, AT::CONTROL_EDITOR_OUTLINE);
    // The slider is buffered to an image, which keeps its old look until a repaint.
    slider.repaint();
    valueLabel.repaint();
    repaint();
}
