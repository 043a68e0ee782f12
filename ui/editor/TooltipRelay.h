#pragma once

#include "platform/pacing/Tick.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// Copies the tooltip of the control under the mouse into the help panel every 50 ms, on the window's
// display frames, and brings back the help panel's default message when the mouse leaves every control
// with a tooltip.
class TooltipRelay
{
public:
    // showText receives a new tooltip; clearText asks for the default message. Either may be empty while
    // there is no help panel.
    TooltipRelay (juce::Component& root, std::function<void (const juce::String&)> showText, std::function<void()> clearText);
    ~TooltipRelay();

    static constexpr int periodMs = 50;
    void start() { ticker.start (periodMs); }

    // The tooltip of the component or of its nearest ancestor that has a non-empty one.
    static juce::String tooltipFor (juce::Component* component);

    // One pass for a component under the mouse; the ticker passes the desktop's.
    void relayFrom (juce::Component* underMouse);

    const juce::String& getLastText() const noexcept { return lastText; }

private:
    void relayFromMouse();

    juce::Component& root;
    std::function<void (const juce::String&)> showText;
    std::function<void()> clearText;
    juce::String lastText;
    Tick ticker { root, [this] { relayFromMouse(); } };

    JUCE_DECLARE_NON_COPYABLE (TooltipRelay)
};
