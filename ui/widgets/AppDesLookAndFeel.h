#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The look-and-feel most panels put on their standard widgets. Menu, combo-box, scroll-bar and tooltip
// colours are taken from the colour slots once, when it is built; scroll bars, tick boxes, toggle buttons
// and sliders read the slots at every paint. Each owning panel holds its own instance.
class AppDesLookAndFeel : public juce::LookAndFeel_V4
{
public:
    AppDesLookAndFeel();
    ~AppDesLookAndFeel() override;

    void drawScrollbar (juce::Graphics&, juce::ScrollBar&, int x, int y, int width, int height, bool isScrollbarVertical,
                        int thumbStartPosition, int thumbSize, bool isMouseOver, bool isMouseDown) override;

    juce::Font getTextButtonFont (juce::TextButton&, int buttonHeight) override;

    void drawToggleButton (juce::Graphics&, juce::ToggleButton&, bool shouldDrawButtonAsHighlighted,
                           bool shouldDrawButtonAsDown) override;

    void drawTickBox (juce::Graphics&, juce::Component&, float x, float y, float w, float h, bool ticked,
                      bool isEnabled, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    void drawLinearSlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos, float minSliderPos,
                           float maxSliderPos, juce::Slider::SliderStyle, juce::Slider&) override;

    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float sliderPosProportional,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider&) override;

    // Carets that blink only while their editor has the focus.
    juce::CaretComponent* createCaretComponent (juce::Component* keyFocusOwner) override;

    // A slider inside a column of the control panel draws a wider track and a larger thumb.
    static bool isControlPanelSlider (const juce::Component& slider);

    // Marks a slider whose range runs through zero (an amount to either side) to fill its track from zero to
    // the thumb, so that zero shows an empty track.
    static void fillFromZero (juce::Slider& slider);

private:
    juce::Font buttonFont { 18.0f, juce::Font::plain };
};
