#pragma once

#include "platform/pacing/CostPacer.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

class Tick;

// The display frames of one window, handed to that window's ticks in one loop. The frame asks the shared
// ledger once whether paced work may run; the ticks of the frame take that answer until together they have
// cost cheapTicksMs, after which each asks again, so cheap ticks of one frame do not put each other off
// and a slow one puts off the rest.
//
// A window holds one (a component that is a Holder); a component's ticks ride the frames of the nearest
// holder at or above it. A tick no window holds (a poll of the processor's) rides them while carried.
// While frames come, the ticks' own timers are off; one timer of the source's, waking every restingPeriodMs,
// hands them back to their timers should the frames stop (a window hidden or closed without a word). When
// the source goes, its ticks go back to their own timers at once.
class FrameSource : private juce::Timer
{
public:
    struct Holder
    {
        virtual ~Holder() = default;
        virtual FrameSource& getFrameSource() noexcept = 0;
    };

    explicit FrameSource (juce::Component& window, CostPacer& pacer = CostPacer::messageThread());
    ~FrameSource() override;

    void carry (Tick& tick);
    void release (Tick& tick);

    // One display frame. The window's frames call it; tests call it themselves.
    void frame();

    static FrameSource* findFor (juce::Component& component);

    static constexpr double cheapTicksMs = 1.0;
    static constexpr int restingPeriodMs = 250;

private:
    friend class Tick;

    void add (Tick& tick);
    void remove (Tick& tick);
    void timerCallback() override;

    CostPacer& pacer;
    std::vector<Tick*> ticks;
    int framesRunning = 0;
    double lastFrameMs = 0.0;
    juce::VBlankAttachment frames;

    JUCE_DECLARE_WEAK_REFERENCEABLE (FrameSource)
    JUCE_DECLARE_NON_COPYABLE (FrameSource)
};
