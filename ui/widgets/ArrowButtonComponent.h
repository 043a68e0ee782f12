#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

// A small white arrow pointing up or down: the handle of something that opens and closes or flips. The arrow
// follows the button's toggle state until the owner fixes a direction.
class ArrowButtonComponent : public juce::Component,
                             public juce::SettableTooltipClient,
                             private juce::Button::Listener
{
public:
    enum class Direction : int
    {
        Up = 0,
        Down = 1
    };

    class ArrowButtonLookAndFeel : public juce::LookAndFeel_V4
    {
    public:
        explicit ArrowButtonLookAndFeel (ArrowButtonComponent& ownerToUse) : owner (ownerToUse) {}
        ~ArrowButtonLookAndFeel() override = default;

        void drawToggleButton (juce::Graphics&, juce::ToggleButton&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    private:
        ArrowButtonComponent& owner;
        std::unique_ptr<juce::Drawable> arrow;
    };

    ArrowButtonComponent();
    ~ArrowButtonComponent() override;

    void setDirection (Direction newDirection);
    juce::ToggleButton& getButton() noexcept { return arrowButton; }

    // Whether the arrow currently points up.
    bool pointsUp() const;

    // The transform that fits the right-pointing picture into a w x h button and turns it up or down.
    static juce::AffineTransform arrowTransform (const juce::Rectangle<float>& pictureBounds, float width, float height, bool up);

    void paint (juce::Graphics&) override {}
    void resized() override;

private:
    void buttonClicked (juce::Button*) override;

    std::unique_ptr<ArrowButtonLookAndFeel> lookAndFeel;
    juce::ToggleButton arrowButton { "ArrowToggleButton" };
    bool fixedDirection = false;
    int direction = (int) Direction::Up;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ArrowButtonComponent)
};
