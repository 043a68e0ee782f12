#pragma once

#include "platform/pacing/CostPacer.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

// The display frames of one window, handed to that window's riders (its ticks) in one loop. The frame asks
// the shared ledger once whether paced work may run; the riders of the frame take that answer until
// together they have cost cheapTicksMs, after which each asks again, so cheap ticks of one frame do not put
// each other off and a slow one puts off the rest.
//
// A window holds one (a component that is a Holder). The source knows its riders only through Rider: it
// tells them of a frame, of frames that stopped and of its own end; which source a rider rides and what it
// does meanwhile is the rider's own business. One timer of the source's, waking every restingPeriodMs
// while frames come, tells the riders should the frames stop (a window hidden or closed without a word).
class FrameSource : private juce::Timer
{
public:
    struct Holder
    {
        virtual ~Holder() = default;
        virtual FrameSource& getFrameSource() noexcept = 0;
        // Runs the work of a tick of one of the window's components, however it came due. A window may turn
        // it away (one left behind by what it showed).
        virtual void runTickWork (const std::function<void()>& work) { work(); }
    };

    class Rider
    {
    public:
        // One display frame; `mayRun` is the frame's answer from the pacer.
        virtual void frame (double nowMs, bool mayRun) = 0;
        // No frame came for restingPeriodMs.
        virtual void framesStopped() = 0;
        // The source is going: the rider no longer rides it.
        virtual void frameSourceGone() = 0;

    protected:
        ~Rider() = default;
    };

    explicit FrameSource (juce::Component& window, CostPacer& pacer = CostPacer::messageThread());
    ~FrameSource() override;

    void add (Rider& rider);
    void remove (Rider& rider);

    // One display frame. The window's frames call it; tests call it themselves.
    void frame();

    static FrameSource* findFor (juce::Component& component);
    static Holder* findHolderFor (juce::Component& component);

    static constexpr double cheapTicksMs = 1.0;
    static constexpr int restingPeriodMs = 250;

private:
    void timerCallback() override;

    CostPacer& pacer;
    std::vector<Rider*> riders;
    int framesRunning = 0;
    double lastFrameMs = 0.0;
    juce::VBlankAttachment frames;

    JUCE_DECLARE_WEAK_REFERENCEABLE (FrameSource)
    JUCE_DECLARE_NON_COPYABLE (FrameSource)
};
