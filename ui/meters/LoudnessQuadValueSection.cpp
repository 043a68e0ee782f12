/*
 * Turns readings pulled through four getters into label text. A refresh stores each reading in
 * values, formats it with valueText() and touches the label only when the text differs. The card's
 * own tick and the owner's updateValueDisplay() both run refresh(), so they share one throttle.
 * The title, names and units take a separate path, through refreshLocalizedText().
 */
#include "ui/meters/LoudnessQuadValueSection.h"

#include "ui/constants/TemplateConstantsV2.h"
#include "ui/locale/LocaleManager.h"

namespace TC = TemplateConstantsV2;

LoudnessQuadValueSection::LoudnessQuadValueSection (const juce::String& titleToUse, Getter momentary, Getter shortTerm,
                                                    Getter integrated, Getter range)
    : title (titleToUse),
      getters { std::move (momentary), std::move (shortTerm), std::move (integrated), std::move (range) }
{
    setBorderThickness (1.4f);
    repaint();

    // The hover areas lie beneath the labels, which let the mouse through, so a whole row shows its tooltip.
    for (size_t row = 0; row < 4; ++row)
    {
        hoverAreas[row].setTooltip (rowTooltips[row]);
        hoverAreas[row].setText ({}, juce::dontSendNotification);
        addAndMakeVisible (hoverAreas[row]);
    }

    const auto configure = [this] (juce::Label& label, const juce::Font& font)
    {
        label.setJustificationType (juce::Justification::centred);
        label.setBorderSize ({ 0, 0, 0, 0 });
        // A minimum scale of 1 keeps text that is too wide from being squeezed horizontally.
        label.setMinimumHorizontalScale (1.0f);
        label.setInterceptsMouseClicks (false, false);
        label.setFont (font);
        addAndMakeVisible (label);
    };

    configure (titleLabel, titleFont);

    for (auto& label : nameLabels)
        configure (label, nameFont);

    for (auto& label : unitLabels)
        configure (label, unitFont);

    for (auto& label : valueLabels)
        configure (label, valueFont);

    refreshLocalizedText();
    applyThemeColours();

    // Shows the start values without calling a getter: "---" for the three at -100 and "0.0" for
    // the range.
    for (size_t row = 0; row < 4; ++row)
        applyValueText (valueLabels[row], valueTexts[row], values[row]);

    ticker.start (33);
}

LoudnessQuadValueSection::~LoudnessQuadValueSection()
{
    ticker.stop();
}

// setTitle() only stores its text, so a new title reaches the label when this runs.
void LoudnessQuadValueSection::refreshLocalizedText()
{
    auto& locale = LocaleManager::getInstance();
    titleLabel.setText (title, juce::dontSendNotification);

    for (size_t row = 0; row < 4; ++row)
    {
        nameLabels[row].setText (locale.getString (nameKeys[row]), juce::dontSendNotification);
        unitLabels[row].setText (locale.getString (unitKeys[row]), juce::dontSendNotification);
    }
}

void LoudnessQuadValueSection::updateValueDisplay()
{
    // Nothing starts the tick again, so from the first call on the card depends on its owner for
    // every refresh.
    ticker.stop();
    refresh();
}

void LoudnessQuadValueSection::refresh()
{
    // Returning before the clock is read leaves the throttle untouched, so the first refresh after
    // the card gets a parent isn't delayed by earlier attempts.
    if (getParentComponent() == nullptr)
        return;

    const auto now = clock();

    // Zero means no refresh yet, which lets the first one through. The unsigned subtraction stays
    // right when the counter wraps: from 4294967290 to 10 it gives 16 ms.
    if (lastUpdateMs != 0 && now - lastUpdateMs < 100u)
        return;

    lastUpdateMs = now;
    applyThemeColours();

    for (size_t row = 0; row < 4; ++row)
        if (getters[row])
            values[row] = getters[row]();

    for (size_t row = 0; row < 4; ++row)
        applyValueText (valueLabels[row], valueTexts[row], values[row]);
}

juce::String LoudnessQuadValueSection::valueText (float value)
{
    if (! std::isfinite (value) || value <= -99.0f)
        return "---";

    // A difference that rounds to zero reads 0.0, not -0.0.
    const auto rounded = std::round (value * 10.0f) / 10.0f;
    // For example, -0.04 rounds to -0.0, which compares equal to zero and is replaced by plain
    // 0.0, while -14.26 reads -14.3.
    return juce::String (rounded == 0.0f ? 0.0f : rounded, 1);
}

void LoudnessQuadValueSection::applyValueText (juce::Label& label, juce::String& cachedText, float value)
{
    const auto text = valueText (value);

    // The cache starts empty and valueText() never returns an empty string, so the first call
    // always fills the label.
    if (text == cachedText)
        return;

    cachedText = text;
    label.setText (text, juce::dontSendNotification);
}

void LoudnessQuadValueSection::applyThemeColours()
{
    titleLabel.setColour (juce::Label::textColourId, TC::Text::PRIMARY);

    for (size_t row = 0; row < 4; ++row)
    {
        nameLabels[row].setColour (juce::Label::textColourId, TC::Text::PRIMARY);
        valueLabels[row].setColour (juce::Label::textColourId, TC::Text::PRIMARY);
        unitLabels[row].setColour (juce::Label::textColourId, TC::Meter::LOUDNESS_LABEL);
    }
}

void LoudnessQuadValueSection::resized()
{
    const auto w = getWidth();
    auto area = getLocalBounds();

    titleLabel.setBounds (area.removeFromTop (std::min (area.getHeight(), 20)));
    area.removeFromTop (std::min (area.getHeight(), 2));

    // The integer division can leave up to 3 px over, and the last row takes them. At a height of
    // 260 px, 238 remain below the title and gap: three rows of 59 and a last one of 61. The min
    // calls let a card that is too short shrink its labels to nothing.
    const auto rowHeight = area.getHeight() / 4;

    for (size_t row = 0; row < 4; ++row)
    {
        auto rowArea = row < 3 ? area.removeFromTop (std::min (area.getHeight(), rowHeight)) : area;
        hoverAreas[row].setBounds (0, rowArea.getY(), w, rowArea.getHeight());
        nameLabels[row].setBounds (rowArea.removeFromTop (std::min (rowArea.getHeight(), 18)));
        valueLabels[row].setBounds (rowArea.removeFromTop (std::min (rowArea.getHeight(), 22)));
        unitLabels[row].setBounds (rowArea.removeFromTop (std::min (rowArea.getHeight(), 14)));
    }

    applyThemeColours();
}
