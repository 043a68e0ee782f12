#pragma once

#include "ui/theme/ThemeRefreshable.h"
#include "ui/widgets/ToggleIconButtonComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

// An icon toggle with an upper-case label beside it: the on/off row of the control panel's columns. The owner
// binds the icon button to a parameter; the layout mode picks the icon's side and the label's alignment.
class ToggleButtonContainer : public juce::Component,
                              public juce::SettableTooltipClient,
                              public Theme::ThemeRefreshable,
                              private juce::Button::Listener
{
public:
    explicit ToggleButtonContainer (const juce::String& title);
    ~ToggleButtonContainer() override;

    void setLabelText (const juce::String& text);
    ToggleIconButtonComponent& getButton() noexcept { return button; }
    void setLayoutMode (int mode);
    void setScale (float newScale);
    int getLayoutMode() const noexcept { return layoutMode; }

    void setTooltip (const juce::String& text) override;
    void refreshThemeColours() override;

    void paint (juce::Graphics&) override {}
    void resized() override;

    const juce::Label& getLabel() const noexcept { return label; }

private:
    void buttonClicked (juce::Button*) override;
    void updateLabelLayout();
    bool iconOnRight() const noexcept { return layoutMode == 3 || layoutMode == 4 || layoutMode == 5; }

    juce::Label label;
    ToggleIconButtonComponent button;
    juce::String labelText;
    juce::Colour labelColour;
    int layoutMode = 1;
    float scale = 1.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ToggleButtonContainer)
};
