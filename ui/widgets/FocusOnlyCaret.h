#pragma once

#include "platform/pacing/Tick.h"

#include <juce_gui_basics/juce_gui_basics.h>

// A text editor's caret that blinks only while its editor has the keyboard focus, on the window's display
// frames. The framework's caret keeps its blink timer running for as long as its editor lives, focused or
// not, shown or hidden, and so wakes the message thread for every field of every dialog built.
// The look-and-feels of the interface's text editors create it.
class FocusOnlyCaret : public juce::CaretComponent
{
public:
    explicit FocusOnlyCaret (juce::Component* keyFocusOwner);

    void setCaretPosition (const juce::Rectangle<int>& characterArea) override;

    bool isBlinking() const noexcept { return blinker.isRunning(); }

    static constexpr int blinkPeriodMs = 380;

private:
    bool ownerHasFocus() const;
    bool shouldShow() const;
    void blink();

    juce::Component* owner;
    Tick blinker { *this, [this] { blink(); } };
};
