#pragma once

#include "platform/pacing/Tick.h"
#include "ui/theme/ThemeRefreshable.h"
#include "ui/text/MarqueeTextState.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// A one-line name (a preset name in a table cell) that scrolls as a ticker while it is wider than the space
// between its insets and the label is showing. Clicks pass through to the component beneath.
class ScrollingNameLabel : public juce::Component,
                           public Theme::ThemeRefreshable,
                           public juce::SettableTooltipClient,
                           private juce::Value::Listener
{
public:
    ScrollingNameLabel();
    ~ScrollingNameLabel() override;

    void setText (const juce::String& newText);
    const juce::String& getText() const noexcept { return text; }
    void setFont (const juce::Font& newFont);
    void setJustification (juce::Justification newJustification);
    void setHorizontalInsets (int left, int right);

    // The provider is asked again at every theme refresh; a fixed colour ends that.
    void setColourProvider (std::function<juce::Colour()> provider);
    void setTextColour (juce::Colour newColour);
    juce::Colour getTextColour() const noexcept { return colour; }
    bool hasColourProvider() const noexcept { return colourProvider != nullptr; }

    // Follows the text of another value, through the formatter when one is set.
    void bindToValue (const juce::Value& source, std::function<juce::String (const juce::String&)> formatter = {});

    void refreshThemeColours() override;
    void updateScrollState();

    juce::Rectangle<int> getTextArea() const;
    const MarqueeTextState& getMarquee() const noexcept { return marquee; }
    bool isTicking() const noexcept { return scrollTick.isRunning(); }

    void visibilityChanged() override;
    void parentHierarchyChanged() override;
    void paint (juce::Graphics&) override;
    void resized() override;

private:
    void stepScroll();
    void valueChanged (juce::Value&) override;
    void applyBoundText();

    juce::String text;
    juce::Font font { 14.0f, juce::Font::plain };
    juce::Justification justification = juce::Justification::centredLeft;
    int leftInset = 0;
    int rightInset = 0;
    juce::Colour colour;
    std::function<juce::Colour()> colourProvider;
    MarqueeTextState marquee;
    juce::Value boundValue;
    std::function<juce::String (const juce::String&)> textFormatter;
    Tick scrollTick { *this, [this] { stepScroll(); } };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ScrollingNameLabel)
};
