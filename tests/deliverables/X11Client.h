#pragma once

#include <juce_graphics/juce_graphics.h>

#include <optional>

namespace brisolan::test
{
// A connection of the test's own to the X server, for what a window manager asks of a window: whether its
// program still answers (the window manager's ping) and to close it; and for pictures of the screen.
class X11Client
{
public:
    X11Client();
    ~X11Client();

    X11Client (const X11Client&) = delete;
    X11Client& operator= (const X11Client&) = delete;

    bool isOpen() const { return display != nullptr; }

    // Sends the ping to a top-level window and waits for the program's answer: the round trip in
    // milliseconds, or nothing when no answer came within the time.
    std::optional<double> ping (unsigned long window, int timeoutMs);
    // Sends the close request of a window's close button.
    bool requestClose (unsigned long window);
    // What the screen shows in the area (clipped to the screen); an invalid image when it cannot be read.
    juce::Image grabScreen (juce::Rectangle<int> area);
    // The screen's area; empty without a display.
    juce::Rectangle<int> screenArea() const;

private:
    unsigned long atom (const char* name);
    bool sendProtocolMessage (unsigned long window, unsigned long protocol, long timestamp);

    void* library = nullptr;
    void* display = nullptr;
    long lastTimestamp = 0;
};
} // namespace brisolan::test
