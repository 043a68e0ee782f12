/*
 * Builds a knob from a slider, an editable value label and a title label, and keeps them in step.
 * The slider holds the value: when it changes, sliderValueChanged rewrites the value label, and a
 * typed number goes back through commitTypedValue into the slider. Label text is written without
 * notification, so the two directions do not feed each other. resized places the parts, then hands
 * the title to updateLabelLayout, which may change its font, line breaks and bounds.
 */
#include "ui/widgets/RotaryKnobContainer.h"

#include "ui/constants/TemplateConstantsV2.h"
#include "ui/locale/LocaleCase.h"
#include "ui/text/TitleFitting.h"
#include "ui/text/TypedNumber.h"

namespace TC = TemplateConstantsV2;

RotaryKnobContainer::RotaryKnobContainer (const juce::String& title) : RotaryKnobContainer (title, 1.0f) {}

// A scale of 0.8 gives a dial 80 and a title 16 pixels high. The arc, marker and value font follow
// powers of the scale below one, so they shrink more slowly than the dial.
RotaryKnobContainer::RotaryKnobContainer (const juce::String& title, float knobScale)
    : dialHeight (juce::roundToInt (100.0f * knobScale)),
      labelHeight (juce::roundToInt (20.0f * knobScale)),
      scale (knobScale),
      titleLabel ("KnobLabel", LocaleCase::toUpper (title)),
      slider ("RotarySlider"),
      valueLabel ("ValueLabel", {}),
      labelText (LocaleCase::toUpper (title))
{
    lookAndFeel = std::make_unique<RotaryKnobLookAndFeel> (*this);
    setupSlider();
    setupLabel();
    setupValueLabel();

    addAndMakeVisible (slider);
    addAndMakeVisible (titleLabel);
    addAndMakeVisible (valueLabel);

    updateValueDisplay();
}

RotaryKnobContainer::~RotaryKnobContainer()
{
    // The slider lets go of the look-and-feel, which holds a raw pointer to this knob, before
    // destruction of the members begins.
    slider.setLookAndFeel (nullptr);
    slider.removeListener (this);
}

void RotaryKnobContainer::setupSlider()
{
    slider.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    slider.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    // Angles run clockwise from twelve o'clock: 216 to 504 degrees is a sweep of 288, leaving a
    // gap of 72 at the bottom.
    slider.setRotaryParameters (juce::MathConstants<float>::pi * 1.2f, juce::MathConstants<float>::pi * 2.8f, true);
    slider.setLookAndFeel (lookAndFeel.get());
    slider.setBufferedToImage (true);
    slider.setRange (0.0, 1.0, 0.01);
    // The notice is asynchronous, so the listener added at the end of this method still receives
    // it.
    slider.setValue (0.5, juce::sendNotificationAsync);
    slider.setNumDecimalPlacesToDisplay (std::max (decimalPlaces, 0));
    slider.setMouseDragSensitivity (200);
    slider.setDoubleClickReturnValue (true, 0.5, juce::ModifierKeys::altModifier);
    slider.addListener (this);
}

void RotaryKnobContainer::setupLabel()
{
    titleLabel.setBufferedToImage (true);
    titleLabel.setFont (juce::Font (14.0f, juce::Font::bold));
    titleLabel.setJustificationType (juce::Justification::centred);
    titleLabel.setEditable (false, false, false);
    titleLabel.setBorderSize ({});
    applyThemeColours();

    labelColour = TC::RotaryKnob::LABEL_TEXT;

    if (titleLabel.findColour (juce::Label::textColourId) != labelColour)
        titleLabel.setColour (juce::Label::textColourId, labelColour);
}

void RotaryKnobContainer::setupValueLabel()
{
    valueLabel.setJustificationType (juce::Justification::centred);
    valueLabel.setFont (juce::Font (18.0f * std::pow (scale, 0.8f), juce::Font::bold));
    applyThemeColours();
    syncValueThemeColour();
    // One click opens the editor, and losing focus commits the text instead of discarding it. A
    // changed text arrives through onTextChange.
    valueLabel.setEditable (true, true, false);
    valueLabel.onTextChange = [this] { commitTypedValue (valueLabel.getText()); };
    updateValueDisplay();
}

void RotaryKnobContainer::applyThemeColours()
{
    labelColour = TC::RotaryKnob::LABEL_TEXT;
    titleLabel.setColour (juce::Label::textColourId, TC::RotaryKnob::LABEL_TEXT);
    titleLabel.setColour (juce::Label::backgroundColourId, TC::RotaryKnob::LABEL_BACKGROUND);
    valueLabel.setColour (juce::Label::textColourId, TC::RotaryKnob::VALUE_TEXT);
    valueLabel.setColour (juce::Label::textWhenEditingColourId, TC::RotaryKnob::VALUE_TEXT);
    valueLabel.setColour (juce::Label::backgroundColourId, TC::RotaryKnob::VALUE_BACKGROUND);
    valueLabel.setColour (juce::Label::backgroundWhenEditingColourId, TC::RotaryKnob::VALUE_BACKGROUND);
    valueLabel.setColour (juce::Label::outlineColourId, TC::RotaryKnob::VALUE_OUTLINE);
    valueLabel.setColour (juce::Label::outlineWhenEditingColourId, TC::RotaryKnob::VALUE_OUTLINE);
}

void RotaryKnobContainer::syncValueThemeColour()
{
    const auto colour = TC::RotaryKnob::VALUE_TEXT;

    if (valueLabel.findColour (juce::Label::textColourId) != colour)
        valueLabel.setColour (juce::Label::textColourId, colour);

    if (valueLabel.findColour (juce::Label::textWhenEditingColourId) != colour)
        valueLabel.setColour (juce::Label::textWhenEditingColourId, colour);
}

juce::String RotaryKnobContainer::formatValue (double value, int places)
{
    // With places at 1, 0.37 reads 0.4; with places at 0, 2.5 reads 3 and -2.5 reads -3.
    if (places != 0)
        return juce::String (value, places);

    return juce::String ((juce::int64) std::round (value));
}

// A value beyond the range is taken as the nearest end of it, as a preset file's is.
void RotaryKnobContainer::commitTypedValue (const juce::String& text)
{
    // Text that cannot be read as a number leaves the slider alone. With the initial range of 0 to
    // 1, a typed 7 becomes 1.
    if (const auto typed = TypedNumber::readInCurrentLanguage (text))
        slider.setValue (juce::jlimit (slider.getMinimum(), slider.getMaximum(), *typed), juce::sendNotificationSync);

    // Needed even after a successful read: typing 0.50 while the slider is at 0.5 triggers no
    // callback, yet the label must go back to 0.5. It also replaces unreadable text.
    updateValueDisplay();
}

void RotaryKnobContainer::updateValueDisplay()
{
    const auto text = formatValue (slider.getValue(), decimalPlaces);

    if (valueLabel.getText() != text)
        valueLabel.setText (text, juce::dontSendNotification);
}

void RotaryKnobContainer::sliderValueChanged (juce::Slider* changed)
{
    if (changed == &slider)
        updateValueDisplay();
}

void RotaryKnobContainer::setLabelText (const juce::String& text)
{
    const auto upper = LocaleCase::toUpper (text);

    if (upper == labelText)
        return;

    labelText = upper;
    titleLabel.setText (labelText, juce::dontSendNotification);
    resized();
}

void RotaryKnobContainer::setTextSuffix (const juce::String& suffix)
{
    textSuffix = suffix;
    slider.setTextValueSuffix (suffix);
}

void RotaryKnobContainer::setRange (double minimum, double maximum, double interval)
{
    slider.setRange (minimum, maximum, interval);
}

void RotaryKnobContainer::setDecimalPlaces (int places)
{
    decimalPlaces = places;
    slider.setNumDecimalPlacesToDisplay (std::max (places, 0));
}

void RotaryKnobContainer::setValue (double value)
{
    if (! juce::approximatelyEqual (slider.getValue(), value))
        slider.setValue (value, juce::sendNotificationSync);
}

void RotaryKnobContainer::setTooltip (const juce::String& text)
{
    juce::SettableTooltipClient::setTooltip (text);
    // The tooltip window asks only the component under the mouse, and the children cover the dial,
    // so each needs its own copy.
    slider.setTooltip (text);
    valueLabel.setTooltip (text);
    titleLabel.setTooltip (text);
}

void RotaryKnobContainer::paint (juce::Graphics&)
{
    // Nothing is drawn here; the pass picks up changed theme colours. Setting just those that
    // differ keeps paint from asking for another repaint every time.
    labelColour = TC::RotaryKnob::LABEL_TEXT;

    if (titleLabel.findColour (juce::Label::textColourId) != labelColour)
        titleLabel.setColour (juce::Label::textColourId, labelColour);

    syncValueThemeColour();
}

void RotaryKnobContainer::refreshThemeColours()
{
    applyThemeColours();

    if (titleLabel.findColour (juce::Label::textColourId) != labelColour)
        titleLabel.setColour (juce::Label::textColourId, labelColour);

    syncValueThemeColour();

    if (auto* editor = valueLabel.getCurrentTextEditor())
    {
        // An open editor took its colours when it was created, so it must be updated by hand.
        editor->setColour (juce::TextEditor::textColourId, TC::RotaryKnob::VALUE_TEXT);
        editor->setColour (juce::CaretComponent::caretColourId, TC::RotaryKnob::VALUE_TEXT);
        editor->setColour (juce::TextEditor::backgroundColourId, TC::RotaryKnob::VALUE_BACKGROUND);
        editor->setColour (juce::TextEditor::outlineColourId, TC::RotaryKnob::VALUE_OUTLINE);
        editor->setColour (juce::TextEditor::focusedOutlineColourId, TC::RotaryKnob::VALUE_OUTLINE);
        // textColourId affects only text added later; this recolours what is already there.
        editor->applyColourToAllText (TC::RotaryKnob::VALUE_TEXT);
        editor->repaint();
    }

    titleLabel.repaint();
    valueLabel.repaint();
    slider.repaint();
    repaint();
}

void RotaryKnobContainer::resized()
{
    const auto w = getWidth(), h = getHeight();
    // At 100 x 130 and scale 1 the dial is 100 high, the value sits at (25, 40) and the title at y
    // = 105, 20 high. At a height of 102 the gap shrinks to 2 and the title gets no height.
    const auto d = std::min (h, dialHeight);

    slider.setBounds (0, 0, std::max (w, 0), d);
    valueLabel.setBounds (w / 2 - 25, d / 2 - 10, 50, 20);

    const auto gap = std::min (5, h - d);
    titleLabel.setBounds (0, d + gap, w, std::min (h - d - gap, labelHeight));

    if (titleLabel.getJustificationType() != juce::Justification::centred)
        titleLabel.setJustificationType (juce::Justification::centred);

    updateLabelLayout();
}

void RotaryKnobContainer::updateLabelLayout()
{
    // Fitted from labelText, since the label itself holds the result of the previous fit, which
    // may already be broken into lines.
    const auto fit = TitleFitting::fit (labelText, titleLabel.getWidth(), titleLabel.getHeight(), TitleFitting::knobSettings (scale));

    if (fit.appliedSize <= 0.0f)
        return;

    const juce::Font font (fit.appliedSize, juce::Font::bold);

    if (titleLabel.getFont() != font)
        titleLabel.setFont (font);

    titleLabel.setText (fit.text(), juce::dontSendNotification);
    titleLabel.setJustificationType (juce::Justification::centred);

    const auto w = getWidth(), h = getHeight();

    if (! fit.twoLines)
    {
        const auto top = std::min (h, dialHeight + 5);
        titleLabel.setBounds (0, top, w, std::min (h - top, labelHeight));
    }
    else
    {
        // Two lines need about 2.2 times the font size: at size 10 the label becomes at least 22
        // high.
        titleLabel.setSize (titleLabel.getWidth(), std::max (titleLabel.getHeight(), (int) std::floor (2.2f * fit.appliedSize)));
    }
}

void RotaryKnobContainer::RotaryKnobLookAndFeel::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height,
                                                                   float position, float startAngle, float endAngle,
                                                                   juce::Slider& slider)
{
    const auto s = owner != nullptr ? owner->getScale() : 1.0f;
    const auto thickness = 11.2f * std::pow (s, 0.6f);
    // Half the stroke plus one pixel keeps the arc inside the bounds. At 100 x 100 and scale 1,
    // thickness is 11.2, inset 6.6 and radius 43.4, so the outer edge lies 49 from the centre.
    const auto inset = thickness / 2.0f + 1.0f;
    const juce::Rectangle<float> area ((float) x + inset, (float) y + inset,
                                       std::max (0.0f, (float) width - 2.0f * inset), std::max (0.0f, (float) height - 2.0f * inset));
    const auto radius = std::min (area.getWidth(), area.getHeight()) / 2.0f;
    const auto centre = area.getCentre();

    juce::Path track;
    track.addCentredArc (centre.x, centre.y, radius, radius, 0.0f, startAngle, endAngle, true);
    g.setColour (TC::RotaryKnob::ARC_TRACK);
    g.strokePath (track, { thickness, juce::PathStrokeType::curved, juce::PathStrokeType::rounded });

    if (! slider.isEnabled())
        return;

    // Position 0.5 between 216 and 504 degrees gives 360, which points straight up.
    const auto angle = startAngle + position * (endAngle - startAngle);

    juce::Path value;
    value.addCentredArc (centre.x, centre.y, radius, radius, 0.0f, startAngle, angle, true);
    g.setColour (TC::RotaryKnob::ARC_FILL);
    // Two pixels thinner than the track, so one pixel of it shows along each side.
    g.strokePath (value, { thickness - 2.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded });

    const auto marker = 5.6f * std::pow (s, 0.8f);
    g.setColour (TC::RotaryKnob::TICK_MARKER);
    g.fillEllipse (juce::Rectangle<float> (marker, marker).withCentre (centre.getPointOnCircumference (radius, angle)));
}
