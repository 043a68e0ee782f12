#pragma once

#include "ui/theme/ThemeRefreshable.h"
#include "ui/widgets/ValueFieldLabel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

// The knob: a rotary slider drawn as a faint track with a coloured value arc and a marker dot, the value as
// an editable number in the middle of the dial and an upper-case title below that shrinks, and if it must
// breaks into two lines, to fit. The owner binds the slider to a parameter.
class RotaryKnobContainer : public juce::Component,
                            public juce::SettableTooltipClient,
                            public Theme::ThemeRefreshable,
                            private juce::Slider::Listener
{
public:
    class RotaryKnobLookAndFeel : public juce::LookAndFeel_V4
    {
    public:
        explicit RotaryKnobLookAndFeel (RotaryKnobContainer& knob) : owner (&knob) {}

        void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float sliderPosProportional,
                               float rotaryStartAngle, float rotaryEndAngle, juce::Slider&) override;

    private:
        RotaryKnobContainer* owner;
    };

    explicit RotaryKnobContainer (const juce::String& title);
    RotaryKnobContainer (const juce::String& title, float scale);
    ~RotaryKnobContainer() override;

    void setLabelText (const juce::String& text);
    void setTextSuffix (const juce::String& suffix);
    void setRange (double minimum, double maximum, double interval);
    void setDecimalPlaces (int places);
    void setValue (double value);
    juce::Slider& getSlider() noexcept { return slider; }

    void setTooltip (const juce::String& text) override;
    void refreshThemeColours() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    // The value as the label shows it: exactly that many decimals, or a whole number rounded half away from zero.
    static juce::String formatValue (double value, int decimalPlaces);

    // Runs what committing an edit of the value label runs.
    void commitTypedValue (const juce::String& text);

    float getScale() const noexcept { return scale; }
    const juce::Label& getTitleLabel() const noexcept { return titleLabel; }
    const juce::Label& getValueLabel() const noexcept { return valueLabel; }

    int dialHeight = 100;
    int labelHeight = 20;

private:
    void setupSlider();
    void setupLabel();
    void setupValueLabel();
    void applyThemeColours();
    void syncValueThemeColour();
    void updateValueDisplay();
    void updateLabelLayout();
    void sliderValueChanged (juce::Slider*) override;

    float scale = 1.0f;
    std::unique_ptr<RotaryKnobLookAndFeel> lookAndFeel;
    juce::Label titleLabel;
    juce::Slider slider;
    ValueFieldLabel valueLabel;
    juce::String labelText;
    juce::String textSuffix;
    int decimalPlaces = 1;
    juce::Colour labelColour;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RotaryKnobContainer)
};
