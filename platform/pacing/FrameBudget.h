#pragma once

#include "platform/pacing/CostPacer.h"

#include <juce_core/juce_core.h>

// A costly view's share of the message thread. After a frame of the view that cost c ms, its next step
// waits c * (1 - share) / share ms, so that its frames take at most that share of the thread however large
// the view grows, and a cheap view is never held back.
//
// A frame is the view's step (the tick's work that asks for a repaint) and every paint of the view's parts
// that follows it; without a step, a paint once the view's wait is over begins a new frame. Each paint is
// also charged to the shared ledger, with the paints of the same window paint before it: where an opaque part covers
// all that repaints, the framework skips the window's own paint and the window's count never opens. Inside
// the window's count the charge owes no more than the window's own. The step is not charged there again:
// the tick that runs it is.
// Message thread only.
class FrameBudget
{
public:
    explicit FrameBudget (double shareOfThread, CostPacer& shared = CostPacer::messageThread());

    // Whether the view may start its next frame now.
    bool mayStep() const { return own.msUntilMayRun() <= 0.0; }
    double msUntilMayStep() const { return own.msUntilMayRun(); }

    // Counts the step of a new frame, from its construction to its end.
    class Step
    {
    public:
        explicit Step (FrameBudget& b) : budget (b), startMs (b.shared.now()) {}
        ~Step() { budget.stepEnded (startMs); }

    private:
        FrameBudget& budget;
        const double startMs;

        JUCE_DECLARE_NON_COPYABLE (Step)
    };

    // Counts one paint of one of the view's parts, from its construction to its end.
    class Paint
    {
    public:
        explicit Paint (FrameBudget& b) : budget (b), startMs (b.paintStarts()) {}
        ~Paint() { budget.paintEnded (startMs); }

    private:
        FrameBudget& budget;
        const double startMs;

        JUCE_DECLARE_NON_COPYABLE (Paint)
    };

    double getShareOfThread() const noexcept { return share; }
    // What the frame so far cost: its step and its paints.
    double frameCostMs() const noexcept { return stepMs + paintMs; }

private:
    void stepEnded (double startMs);
    double paintStarts();
    void paintEnded (double startMs);

    const double share;
    CostPacer& shared;
    CostPacer own;
    // A paint that begins within this of the view's last paint ending belongs to the same window paint. The
    // parts of one window paint are painted in one call, one after the other, with only the framework's
    // clipping between them (microseconds); two window paints are two messages at least a display frame
    // apart (4 ms at 240 Hz), with the frame's ticks between them. Between the two lies a factor of ten either
    // way. Only a costly sibling painted between two of the view's parts splits one window paint, and then
    // the ledger owes the later part in full after the earlier one, short of their sum by less than that
    // sibling's paint, which is the window's to count.
    static constexpr double samePassGapMs = 0.5;

    double stepMs = 0.0, paintMs = 0.0, passMs = 0.0, lastPaintEndMs = -1.0e9;
    bool stepPending = false;
};
