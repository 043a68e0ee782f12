#pragma once

#include "ui/theme/ThemeRefreshable.h"
#include "ui/widgets/HorizontalButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

// A pill button over a small caption whose font shrinks until the caption fits the width. The owner
// configures the button and reacts to it; the container only lays out, colours and forwards tooltips.
class ButtonLabelContainer : public juce::Component,
                             public juce::SettableTooltipClient,
                             public Theme::ThemeRefreshable,
                             private juce::Button::Listener
{
public:
    explicit ButtonLabelContainer (const juce::String& caption);
    ~ButtonLabelContainer() override;

    HorizontalButton& getButton() noexcept { return button; }
    const juce::Label& getLabel() const noexcept { return label; }

    void setTooltip (const juce::String& text) override;
    void refreshThemeColours() override;

    void paint (juce::Graphics&) override {}
    void resized() override;

    // The caption height that fits the limit: 14 down in steps of 0.5, never below 8.5.
    static float fitCaptionHeight (const juce::String& caption, float limit);

private:
    void buttonClicked (juce::Button*) override {}

    juce::Label label;
    HorizontalButton button;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ButtonLabelContainer)
};
