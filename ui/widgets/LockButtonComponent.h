#pragma once

#include "ui/parameters/RelayedButtonAttachment.h"
#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

// The padlock beside a meter's gain slider: dim when unlocked, pink when locked. The state lives in the bool
// parameter it is bound to.
class LockButtonComponent : public juce::Component,
                            public juce::SettableTooltipClient,
                            private juce::Button::Listener
{
public:
    class LockButtonLookAndFeel : public juce::LookAndFeel_V4
    {
    public:
        ~LockButtonLookAndFeel() override = default;
        void drawToggleButton (juce::Graphics&, juce::ToggleButton&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

        // The padlock's colour for a state.
        static juce::Colour padlockColour (bool locked, bool hovered);

    private:
        std::unique_ptr<juce::Drawable> padlock;
    };

    LockButtonComponent();
    ~LockButtonComponent() override;

    void setParameterAttachment (juce::AudioProcessorValueTreeState& state, const juce::String& parameterId);
    juce::ToggleButton& getButton() noexcept { return lockButton; }

    void paint (juce::Graphics&) override {}
    void resized() override;

    // The square, 90 % of the shorter side, centred in a w x h button.
    static juce::Rectangle<float> iconBox (float width, float height);

private:
    void buttonClicked (juce::Button*) override;

    std::unique_ptr<LockButtonLookAndFeel> lookAndFeel;
    juce::ToggleButton lockButton { "LockToggleButton" };
    std::unique_ptr<RelayedButtonAttachment> attachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LockButtonComponent)
};
