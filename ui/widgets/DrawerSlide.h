#pragma once

#include "platform/pacing/Tick.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// A drawer's slide in or out: slideMs on the panels' ease-out curve from wherever the drawer is, stepped
// every stepPeriodMs by a tick of the drawer's on the shared ledger's monotonic clock, so a change of the
// wall clock cannot stall or skip it. The slide's time starts at its first step: what the drawer did to
// start it (a frosted capture) takes none of its frames. A drawer without a parent stops where it is.
class DrawerSlide
{
public:
    static constexpr double slideMs = 300.0;
    static constexpr int stepPeriodMs = 8;

    // `onStep` runs after every step with the new position (0 out, 1 in); `finished` on the last one.
    DrawerSlide (juce::Component& drawer, std::function<void (bool finished)> onStep);

    void slideIn() { start (true); }
    void slideOut() { start (false); }
    void stop() { tick.stop(); }

    float getPosition() const noexcept { return position; }
    bool isSlidingIn() const noexcept { return slidingIn; }
    bool isRunning() const noexcept { return tick.isRunning(); }

private:
    void start (bool in);
    void advance();

    juce::Component& drawer;
    std::function<void (bool)> onStep;
    float position = 0.0f, startPosition = 0.0f;
    bool slidingIn = false, startPending = false;
    double startMs = 0.0;
    Tick tick { drawer, [this] { advance(); } };

    JUCE_DECLARE_NON_COPYABLE (DrawerSlide)
};
