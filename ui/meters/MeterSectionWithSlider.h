#pragma once

#include "ui/meters/MeterSectionBase.h"

// The column form of a meter card: two vertical bars side by side with the gain slider between them,
// the title and the value on top, and either the per-channel numbers or a caption below the bars.
class MeterSectionWithSlider : public MeterSectionBase
{
public:
    // Without a parameter tree or identifier the card has no slider and no value.
    MeterSectionWithSlider (const juce::String& title, Getters getters, juce::AudioProcessorValueTreeState* state,
                            const juce::String& parameterId, bool reductionStyle, bool inverted, const juce::String& caption = {});
    ~MeterSectionWithSlider() override;

    void resized() override;

    // Replaces the caption text; a card built without a caption never shows one.
    void setCaption (const juce::String& text);

    // The arrow, pointing down, that switches the editor's meters to the row; an empty fn hides it.
    void setRowToggleCallback (std::function<void()> fn) { installLayoutArrow (std::move (fn), ArrowButtonComponent::Direction::Down); }

    const juce::String& getCaption() const noexcept { return caption; }
    juce::Label* getCaptionLabel() noexcept { return captionLabel.get(); }

    static constexpr const char* truePeakTooltip = "True Peak - maximum sample value including inter-sample peaks (dBTP)";

private:
    void applyThemeColours() override;

    juce::String caption;
    std::unique_ptr<juce::Label> captionLabel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MeterSectionWithSlider)
};
