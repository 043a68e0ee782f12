#pragma once

#include "platform/pacing/TickOnce.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The tooltip window. It listens to the mouse events of one root component and everything inside it and,
// after a delay, shows the tooltip of the component under the mouse in a small rounded window below (or
// above) that component, kept inside the root's window. A click or leaving the component hides it.
class EventDrivenTooltip : public juce::Component
{
public:
    EventDrivenTooltip();
    ~EventDrivenTooltip() override;

    void attachToComponent (juce::Component* root);
    void detachFromComponent (juce::Component* root);
    void showTooltip (const juce::String& text, juce::Component* target);

    // The tooltip of the component or its nearest ancestor that has one.
    static juce::String getTooltipForComponent (juce::Component* component);

    // The window size for a text: the wrapped text plus a 12-pixel margin, 100 to 400 wide.
    static juce::Rectangle<int> measureWindow (const juce::String& text);

    // Where a window of the given size goes for a target: centred 5 pixels below it, or above it when the
    // root has no room below, and kept 5 pixels inside the root's area.
    static juce::Point<int> placeWindow (juce::Rectangle<int> targetScreenBounds, juce::Rectangle<int> windowSize,
                                         juce::Rectangle<int> rootScreenBounds);

    // The primary text colour, unless it lacks contrast on the tooltip body; then white or black.
    static juce::Colour getTooltipTextColour();

    int showDelayMs = 800;

    bool isShowingTooltip() const noexcept { return showing; }
    const juce::String& getTooltipText() const noexcept { return tooltipText; }
    juce::Component* getTargetComponent() const noexcept { return targetComponent.get(); }
    bool isArmed() const noexcept { return showDelay.isPending(); }
    juce::MouseListener& getMouseListener() noexcept { return mouseListener; }

    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;

    // Hides the window and forgets the text and the components.
    void hideAndClear();

private:
    class TooltipMouseListener : public juce::MouseListener
    {
    public:
        explicit TooltipMouseListener (EventDrivenTooltip& tooltipToUse) : owner (tooltipToUse) {}

        void mouseMove (const juce::MouseEvent&) override;
        void mouseEnter (const juce::MouseEvent&) override;
        void mouseExit (const juce::MouseEvent&) override;
        void mouseDown (const juce::MouseEvent&) override;

    private:
        EventDrivenTooltip& owner;
    };

    void hideWindow();
    void forgetPressOnceThePointerIsOff (const juce::MouseEvent&);
    void arm();
    void showIfStillWanted();

    juce::String tooltipText;
    juce::WeakReference<juce::Component> targetComponent;
    juce::WeakReference<juce::Component> hoveredComponent;
    // The component last pressed: its tooltip stays away until the pointer has been outside it, so a click that
    // opens something never has the tooltip drawn over what it opened.
    juce::WeakReference<juce::Component> pressedComponent;
    bool showing = false;
    TooltipMouseListener mouseListener { *this };
    juce::WeakReference<juce::Component> attachedComponent;
    TickOnce showDelay { *this, [this] { showIfStillWanted(); } };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EventDrivenTooltip)
};
