/*
 * Adds an optional caption to the base card and stacks everything vertically in resized. The
 * caption given at construction decides the form: with one, a label is created and the channel
 * numbers are switched off; without one, the numbers fill the band below the bars. Heights are
 * handed out from the top, each step taking no more than is left.
 */
#include "ui/meters/MeterSectionWithSlider.h"

#include "ui/constants/TemplateConstantsV2.h"
#include "ui/meters/HorizontalLineSliderLookAndFeel.h"

namespace TC = TemplateConstantsV2;

namespace
{
MeterSectionBase::Form columnForm (const juce::String& caption)
{
    MeterSectionBase::Form form;
    form.row = false;
    form.showChannelLabels = caption.isEmpty();
    form.sliderLookAndFeel = std::make_unique<HorizontalLineSliderLookAndFeel>();
    return form;
}
} // namespace

MeterSectionWithSlider::MeterSectionWithSlider (const juce::String& titleToUse, Getters getters, juce::AudioProcessorValueTreeState* state,
                                                const juce::String& parameterId, bool reductionStyle, bool inverted,
                                                const juce::String& captionToUse)
    : MeterSectionBase (titleToUse, std::move (getters), state, parameterId, reductionStyle, inverted, columnForm (captionToUse)),
      caption (captionToUse)
{
    if (caption.isNotEmpty())
    {
        captionLabel = std::make_unique<juce::Label>();
        captionLabel->setBufferedToImage (true);
        captionLabel->setText (caption, juce::dontSendNotification);
        captionLabel->setFont (juce::Font (12.0f, juce::Font::bold));
        captionLabel->setBorderSize ({ 0, 0, 0, 0 });
        captionLabel->setColour (juce::Label::textColourId, TC::Text::PRIMARY);
        captionLabel->setJustificationType (juce::Justification::centred);
        captionLabel->setTooltip (truePeakTooltip);
        addAndMakeVisible (*captionLabel);
        // A captioned (true peak) column has no channel labels: its readouts name the floor themselves.
        getMeter().floorText = Gui::CompositeMeter::labelText (-100.0f);
    }

    // The slider went in before the caption; keep the caption below it in the stacking like the meter.
    if (slider != nullptr)
        slider->toFront (false);

    // Raised last because the line overlaps the top of the bars.
    adaptiveLabel.toFront (false);
}

MeterSectionWithSlider::~MeterSectionWithSlider() = default;

void MeterSectionWithSlider::setCaption (const juce::String& text)
{
    caption = text;

    // A card built without captionLabel stores the text but keeps its channel numbers, since
    // resized tests the pointer too.
    if (text.isNotEmpty() && captionLabel != nullptr)
        captionLabel->setText (text, juce::dontSendNotification);

    repaint();
}

void MeterSectionWithSlider::applyThemeColours()
{
    MeterSectionBase::applyThemeColours();

    // Null while the base constructor runs and on cards without a caption.
    if (captionLabel != nullptr)
        captionLabel->setColour (juce::Label::textColourId, TC::Text::PRIMARY);
}

void MeterSectionWithSlider::resized()
{
    const auto w = getWidth();
    const auto h = getHeight();
    const auto t = std::min (h, 20);

    // The arrow is 24 px high on a title line of 20, so y = -2 centres it.
    if (showRowToggle)
        rowToggleButton.setBounds (w - std::min (w, 26) + 2, -((24 - t) / 2), 24, 24);

    const auto titleWidth = textWidth (titleLabel, titleLabel.getText()) + 10;
    // Centred, but pushed right of titleLead as far as the width allows. With w = 101 and
    // titleLead = 24, a 60 px title moves from 20 to 24, while a 90 px one stops at 11, where it
    // ends at the right edge.
    titleLabel.setBounds (std::max (w / 2 - titleWidth / 2, std::min (titleLead, w - titleWidth)), 0, titleWidth, t);
    titleLabel.setJustificationType (juce::Justification::centredLeft);

    auto y = t;
    auto rest = std::max (h - t, 0);

    if (hasParameter)
    {
        const auto v = std::min (rest, 18);
        valueLabel.setBounds (0, y, w, v);
        y += v;
        rest -= v;
        // Laid over the bars without advancing y, so showing or hiding the line does not change
        // their height.
        adaptiveLabel.setBounds (adaptiveLabel.isVisible() ? juce::Rectangle<int> (0, y - 1, w, 12) : juce::Rectangle<int>());
    }
    else
    {
        adaptiveLabel.setBounds ({});
    }

    const auto gap = std::min (rest, 2);
    rest -= gap;
    const auto top = y + gap;
    const auto labelBand = std::min (rest, 25);
    // The label band is served first: with 20 px left it takes them all and the bars get 0.
    const auto barHeight = rest - labelBand;

    meter.setBounds (0, 0, w, h);

    const auto leftWidth = std::min (w, 48);
    const auto columnGap = std::min (w - leftWidth, 5);
    const auto rightX = leftWidth + columnGap;
    const auto rightWidth = std::min (w - leftWidth - columnGap, 48);

    // At w = 101 the bars span 0 to 48 and 53 to 101, and the slider 40 to 60, over the gap. It
    // starts 15 px below their top and ends 25 px above their bottom.
    if (slider != nullptr)
        slider->setBounds ((leftWidth + rightX) / 2 - 10, top + 15, 20, std::max (barHeight - 40, 0));

    meter.leftBarArea = { 0, top, leftWidth, barHeight };
    meter.rightBarArea = { rightX, top, rightWidth, barHeight };

    if (caption.isEmpty() || captionLabel == nullptr)
    {
        meter.leftLabelArea = { 0, top + barHeight, leftWidth, labelBand };
        meter.rightLabelArea = { rightX, top + barHeight, rightWidth, labelBand };
    }
    else
    {
        meter.leftLabelArea = {};
        meter.rightLabelArea = {};
        // 101 is both bars and their gap: 48 + 5 + 48.
        captionLabel->setBounds (0, top + barHeight, std::min (w, 101), labelBand);
    }
}
