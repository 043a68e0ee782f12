/*
 * Fits the children that MeterSectionBase created into the row form of a card. rowForm picks the
 * construction options, and resized places the title line first, then splits the remaining height
 * between the two bars. The base calls resized again when a text width, the adaptive line or the
 * arrow changes, so the layout measures the texts afresh each time.
 */
#include "ui/meters/MeterRowSectionWithSlider.h"

#include "ui/meters/HorizontalRowLineSliderLookAndFeel.h"

namespace
{
MeterSectionBase::Form rowForm()
{
    MeterSectionBase::Form form;
    form.row = true;
    form.showChannelLabels = true;
    form.sliderLookAndFeel = std::make_unique<HorizontalRowLineSliderLookAndFeel>();
    return form;
}
} // namespace

MeterRowSectionWithSlider::MeterRowSectionWithSlider (const juce::String& titleToUse, Getters getters,
                                                      juce::AudioProcessorValueTreeState* state, const juce::String& parameterId,
                                                      bool reductionStyle, bool inverted)
    : MeterSectionBase (titleToUse, std::move (getters), state, parameterId, reductionStyle, inverted, rowForm())
{
}

MeterRowSectionWithSlider::~MeterRowSectionWithSlider() = default;

void MeterRowSectionWithSlider::resized()
{
    const auto w = getWidth();
    const auto h = getHeight();
    const auto t = std::min (h, 20);
    const auto available = showRowToggle ? w - 30 : w;
    const auto titleText = textWidth (titleLabel, titleLabel.getText());
    const auto titleW = titleText + 10;

    if (! hasParameter)
    {
        titleLabel.setBounds (32, 0, titleW, t);
        adaptiveLabel.setBounds ({});
    }
    else
    {
        const auto valueText = textWidth (valueLabel, valueLabel.getText());
        const auto valueW = valueText + 10;
        // Texts start at x = 32. With w = 300 and the arrow shown, available is 270 and usable
        // 238; texts of 50, 30 and 40 px need 50 + 40 + 50 + 20 = 160, so the adaptive line fits.
        const auto usable = available >= 33 ? available - 32 : 0;
        auto adaptiveText = 0, adaptiveW = 0;
        auto fits = false;

        if (adaptiveLabel.isVisible())
        {
            adaptiveText = textWidth (adaptiveLabel, adaptiveLabel.getText());
            adaptiveW = adaptiveText + 10;
            fits = titleText + valueW + adaptiveW + 20 <= usable;
        }

        auto titleSpace = usable - valueText - 15;

        if (fits)
            titleSpace -= adaptiveText + 15;

        // The title gives way before the value does, down to a width of 0.
        const auto titleWidth = std::max (std::min (titleW, titleSpace), 0);
        titleLabel.setBounds (32, 0, titleWidth, t);

        const auto valueX = titleWidth + 37;
        const auto valueWidth = titleWidth + valueW + 37 <= available ? valueW : std::max (available - valueX, 0);
        valueLabel.setBounds (valueX, 0, valueWidth, t);

        if (fits)
        {
            const auto adaptiveX = titleWidth + valueWidth + 42;
            adaptiveLabel.setBounds (adaptiveX, 0, std::max (std::min (available - adaptiveX, adaptiveW), 0), t);
        }
        else
        {
            // Empty bounds take the line off the card but leave its visible flag, which
            // updateValueDisplay owns and the next layout reads.
            adaptiveLabel.setBounds ({});
        }
    }

    if (showRowToggle)
        rowToggleButton.setBounds (w - 27, -((24 - t) / 2), 24, 24);

    auto rest = std::max (h - t, 0);
    const auto gap1 = std::min (rest, 5);
    rest -= gap1;
    const auto top1 = t + gap1;
    const auto h1 = std::min (rest, 20);
    const auto numberWidth = std::min (w, 43);
    const auto barWidth = w - numberWidth;

    // The slider straddles the gap between the bars: at h = 70 these span y 25 to 45 and 49 to 69,
    // the slider 35 to 59.
    if (slider != nullptr)
        slider->setBounds (numberWidth + 22, top1 + h1 - 10, std::max (barWidth - 22, 0), 24);

    // The meter shares the card's origin, so the areas below can be given in card coordinates.
    meter.setBounds (0, 0, w, h);

    rest -= h1;
    const auto gap2 = std::min (rest, 4);
    rest -= gap2;
    const auto h2 = std::min (rest, 20);
    const auto top2 = top1 + h1 + gap2;

    meter.leftBarArea = { numberWidth, top1, barWidth, h1 };
    meter.rightBarArea = { numberWidth, top2, barWidth, h2 };
    meter.leftLabelArea = { 0, top1, numberWidth, h1 };
    meter.rightLabelArea = { 0, top2, numberWidth, h2 };
}
