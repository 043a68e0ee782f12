/*
 * Builds and updates the parts common to both card forms. Construction creates the labels and the
 * meter, and adds a slider only when a state and a parameter identifier are given. Slider changes,
 * typed text and the owner's refreshMeter all end in updateValueDisplay, which compares new texts
 * with the last ones shown and calls the derived resized only when the layout is affected. The
 * setters for title and adaptive readout just store their values, so these appear with the next
 * update.
 */
#include "ui/meters/MeterSectionBase.h"

#include "ui/constants/TemplateConstantsV2.h"
#include "ui/text/TypedNumber.h"

namespace TC = TemplateConstantsV2;

namespace
{
Gui::CompositeMeter::ChannelSources leftSources (const MeterSectionBase::Getters& g) { return { g.leftPrimary, g.leftSecondary, g.leftLabel }; }
Gui::CompositeMeter::ChannelSources rightSources (const MeterSectionBase::Getters& g) { return { g.rightPrimary, g.rightSecondary, g.rightLabel }; }
} // namespace

// Inverted meters run from 0 to 20, the others from -100 to 6. Only the look-and-feel pointer is
// moved out of form, so the body can still read form.row.
MeterSectionBase::MeterSectionBase (const juce::String& titleToUse, Getters getters, juce::AudioProcessorValueTreeState* state,
                                    const juce::String& parameterId, bool reductionStyle, bool inverted, Form form)
    : title (titleToUse),
      hasParameter (state != nullptr && parameterId.isNotEmpty()),
      meter (Gui::CompositeMeter::Stereo, leftSources (getters), rightSources (getters), form.showChannelLabels, inverted,
             reductionStyle, inverted ? 0.0f : -100.0f, inverted ? 20.0f : 6.0f, form.row),
      sliderLookAndFeel (std::move (form.sliderLookAndFeel))
{
    setBorderThickness (1.4f);
    repaint();

    titleLabel.setBufferedToImage (true);
    titleLabel.setText (title, juce::dontSendNotification);
    titleLabel.setFont (juce::Font (16.0f, juce::Font::plain));
    titleLabel.setBorderSize ({ 0, 0, 0, 0 });
    if (form.row)
        titleLabel.setJustificationType (juce::Justification::centredLeft);
    addAndMakeVisible (titleLabel);

    valueLabel.setBufferedToImage (true);
    valueLabel.setText ("0.0", juce::dontSendNotification);
    valueLabel.setFont (juce::Font (18.0f, juce::Font::plain));
    valueLabel.setBorderSize ({ 0, 0, 0, 0 });
    valueLabel.setJustificationType (form.row ? juce::Justification::centredLeft : juce::Justification::centred);
    // Seeds the comparison in updateValueDisplay, so a first value of the same width needs no new
    // layout.
    lastValueText = valueLabel.getText();
    lastValueTextWidth = textWidth (valueLabel, lastValueText);
    // One click opens the editor, and losing focus commits the text instead of discarding it.
    valueLabel.setEditable (true, true, false);
    valueLabel.setTooltip ("Click to type a value in dB");
    setupValueLabelEditing();
    addAndMakeVisible (valueLabel);

    adaptiveLabel.setBufferedToImage (true);
    adaptiveLabel.setFont (juce::Font (form.row ? 12.0f : 10.0f, juce::Font::bold));
    adaptiveLabel.setBorderSize ({ 0, 0, 0, 0 });
    adaptiveLabel.setJustificationType (form.row ? juce::Justification::centredLeft : juce::Justification::centred);
    adaptiveLabel.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (adaptiveLabel);

    // Virtual calls do not reach a derived class during construction, so a derived form must
    // colour its own parts itself.
    MeterSectionBase::applyThemeColours();
    // Added before the slider, which therefore lies above the meter even though the meter covers
    // the whole card.
    addAndMakeVisible (meter);

    rowToggleButton.setTooltip (layoutArrowTooltip);

    if (hasParameter)
        setupSlider (*state, parameterId, form.row);
}

MeterSectionBase::~MeterSectionBase()
{
    // The slider must let go of the look-and-feel before that object is destroyed.
    if (slider != nullptr)
        slider->setLookAndFeel (nullptr);
}

int MeterSectionBase::textWidth (const juce::Label& label, const juce::String& text)
{
    // Rounded up so that a text of 41.2 px gets 42 and is not cut off.
    return (int) std::ceil (label.getFont().getStringWidthFloat (text));
}

void MeterSectionBase::setupSlider (juce::AudioProcessorValueTreeState& state, const juce::String& parameterId, bool row)
{
    slider = std::make_unique<juce::Slider> (row ? juce::Slider::LinearHorizontal : juce::Slider::LinearVertical,
                                             juce::Slider::NoTextBox);
    slider->getProperties().set ("hideSliderThumb", false);
    slider->setEnabled (true);
    slider->setInterceptsMouseClicks (true, true);
    slider->setAlpha (1.0f);
    slider->setColour (juce::Slider::thumbColourId, TC::Meter::SLIDER_THUMB);
    slider->setColour (juce::Slider::trackColourId, TC::Meter::SLIDER_TRACK.withAlpha ((juce::uint8) 0x99));
    slider->setLookAndFeel (sliderLookAndFeel.get());
    slider->setBufferedToImage (true);
    slider->onValueChange = [this] { updateValueDisplay (true); };
    // Also hides the adaptive label, which the constructor has just made visible.
    updateValueDisplay (true);
    addAndMakeVisible (*slider);

    sliderAttachment = std::make_unique<RelayedSliderAttachment> (state, parameterId, *slider);
    // Stays null for an unknown identifier, since hasParameter only checks that the text is not
    // empty; commitTypedValue tests for it.
    gainParameter = state.getParameter (parameterId);
}

void MeterSectionBase::setupValueLabelEditing()
{
    valueLabel.onEditorShow = [this]
    {
        // Drops the cached image while the text editor is open; onEditorHide restores it.
        valueLabel.setBufferedToImage (false);

        if (auto* editor = valueLabel.getCurrentTextEditor())
        {
            editor->setColour (juce::TextEditor::textColourId, TC::Text::PRIMARY);
            editor->setColour (juce::TextEditor::backgroundColourId, TC::Text::COMBOBOX_BACKGROUND);
            editor->setColour (juce::TextEditor::outlineColourId, TC::Text::COMBOBOX_BACKGROUND);
            editor->setColour (juce::TextEditor::focusedOutlineColourId, TC::Text::PRIMARY.withAlpha ((juce::uint8) 0x80));
            editor->setJustification (valueLabel.getJustificationType());
            // The editor takes ownership of the filter (the true argument). Both comma and point
            // pass, as either may be the decimal mark.
            editor->setInputFilter (new juce::TextEditor::LengthAndCharacterRestriction (8, "0123456789.,-+"), true);
            editor->setBounds (0, 0, valueLabel.getWidth(), valueLabel.getHeight());
            editor->selectAll();
        }
    };

    valueLabel.onEditorHide = [this] { valueLabel.setBufferedToImage (true); };
    valueLabel.onTextChange = [this] { commitTypedValue(); };
}

std::optional<double> MeterSectionBase::parseTypedValue (const juce::String& typed)
{
    return TypedNumber::readInCurrentLanguage (typed);
}

void MeterSectionBase::commitTypedValue()
{
    if (slider == nullptr || ! hasParameter)
        return;

    if (const auto typed = parseTypedValue (valueLabel.getText()))
    {
        // Out-of-range input is clamped, not rejected: with a maximum of 12, typing 15 sets 12.
        const auto value = juce::jlimit (slider->getMinimum(), slider->getMaximum(), *typed);

        // The attachment only writes; the host hears a typed value as one complete edit.
        if (gainParameter != nullptr && ! juce::approximatelyEqual (slider->getValue(), value))
        {
            gainParameter->beginChangeGesture();
            // Sent synchronously, so the change is over before the gesture is closed.
            slider->setValue (value, juce::sendNotificationSync);
            gainParameter->endChangeGesture();
        }
    }

    // Runs even when nothing was applied, so unreadable text is replaced by the slider's value and
    // a typed 3 becomes 3.0.
    updateValueDisplay (true);
}

void MeterSectionBase::updateValueDisplay (bool force)
{
    // The title follows even on a card without a gain, so a language change reaches every card.
    auto titleChanged = false;

    if (titleLabel.getText() != title)
    {
        titleLabel.setText (title, juce::dontSendNotification);
        titleChanged = true;
    }

    if (slider == nullptr || ! hasParameter)
    {
        adaptiveLabel.setVisible (false);

        if (titleChanged)
            resized();

        return;
    }

    // Without an adaptive getter an unforced call has nothing to poll, as slider changes arrive as
    // forced updates.
    if (! force && ! adaptiveEnabled && ! adaptiveValue && ! titleChanged)
        return;

    const auto now = clock();

    // A changed title skips the throttle: its text is already stored, so returning here would lose
    // the new layout for good. The unsigned difference survives the counter's wrap: from
    // 0xFFFFFFF0 to 0x54 is 100 ms, which passes. A stored 0 means no update yet.
    if (! force && ! titleChanged && lastUpdateMs != 0 && now - lastUpdateMs < 100u)
        return;

    lastUpdateMs = now;

    const auto showAdaptive = adaptiveEnabled && adaptiveValue ? adaptiveEnabled() : false;
    const auto valueText = juce::String (slider->getValue(), 1);
    const auto adaptiveText = showAdaptive ? "A " + juce::String (adaptiveValue(), 1) : juce::String();

    // While the user types, the text is left alone and lastValueText keeps its old value, so a
    // later update still sees the difference. Comparing with the label as well catches text the
    // user has changed.
    const auto valueChanged = ! valueLabel.isBeingEdited() && (valueText != lastValueText || valueText != valueLabel.getText());
    const auto adaptiveChanged = adaptiveText != lastAdaptiveText || adaptiveText != adaptiveLabel.getText();
    const auto oldWidth = lastValueTextWidth;

    if (valueChanged)
    {
        lastValueText = valueText;
        lastValueTextWidth = textWidth (valueLabel, valueText);
        valueLabel.setText (valueText, juce::dontSendNotification);
    }

    if (adaptiveChanged)
    {
        lastAdaptiveText = adaptiveText;
        adaptiveLabel.setText (adaptiveText, juce::dontSendNotification);
    }

    const auto wasVisible = adaptiveLabel.isVisible();
    // Must come before resized, which reads the visible flag to decide on the line's place.
    adaptiveLabel.setVisible (showAdaptive);

    // A value change alone needs a new layout only if its width differs, which spares most of the
    // work while dragging between texts of equal width.
    if (titleChanged || adaptiveChanged || wasVisible != showAdaptive || (valueChanged && lastValueTextWidth != oldWidth))
        resized();
}

void MeterSectionBase::setSliderTooltip (const juce::String& text)
{
    if (slider != nullptr)
        slider->setTooltip (text);
}

void MeterSectionBase::setAdaptiveReadout (std::function<bool()> enabled, std::function<float()> value)
{
    adaptiveEnabled = std::move (enabled);
    adaptiveValue = std::move (value);
}

void MeterSectionBase::refreshMeter()
{
    // An inactive card skips both the text update and the bars' tick.
    if (! meterActive)
        return;

    if (adaptiveEnabled || adaptiveValue)
        updateValueDisplay (false);

    meter.tick();
}

void MeterSectionBase::installLayoutArrow (std::function<void()> fn, ArrowButtonComponent::Direction direction)
{
    rowToggleCallback = std::move (fn);
    // Both layouts read this flag, so resized follows at the end to place the arrow and, in the
    // row, to reserve or free its 30 px.
    showRowToggle = rowToggleCallback != nullptr;

    if (showRowToggle)
    {
        rowToggleButton.getButton().onClick = [this]
        {
            if (rowToggleCallback)
                rowToggleCallback();
        };
        rowToggleButton.setDirection (direction);
        rowToggleButton.repaint();
        rowToggleButton.setTooltip (layoutArrowTooltip);
        addAndMakeVisible (rowToggleButton);
    }
    else
    {
        rowToggleButton.setVisible (false);
    }

    resized();
}

void MeterSectionBase::applyThemeColours()
{
    titleLabel.setColour (juce::Label::textColourId, TC::Text::PRIMARY);
    valueLabel.setColour (juce::Label::textColourId, TC::Text::PRIMARY);
    valueLabel.setColour (juce::Label::backgroundColourId, TC::Text::COMBOBOX_BACKGROUND);
    valueLabel.setColour (juce::Label::outlineColourId, TC::Text::COMBOBOX_BACKGROUND);
    adaptiveLabel.setColour (juce::Label::textColourId, TC::Text::SECONDARY);
    adaptiveLabel.setColour (juce::Label::backgroundColourId, TC::Button::TRANSPARENT_BG);
    adaptiveLabel.setColour (juce::Label::outlineColourId, TC::Button::TRANSPARENT_BG);
}

void MeterSectionBase::refreshThemeColours()
{
    // The virtual call recolours a derived form's parts too. The slider is handled apart because
    // applyThemeColours also runs in the constructor, before the slider exists.
    applyThemeColours();

    if (slider != nullptr)
    {
        slider->setColour (juce::Slider::thumbColourId, TC::Meter::SLIDER_THUMB);
        slider->setColour (juce::Slider::trackColourId, TC::Meter::SLIDER_TRACK.withAlpha ((juce::uint8) 0x99));
        slider->repaint();
    }

    meter.repaint();
    rowToggleButton.repaint();
    repaint();
}
