#pragma once

#include "ui/meters/MeterCursorLease.h"
#include "processor/visualisation/IXENVisualizationEngine.h"

#include <array>
#include <functional>

// The eighteen numbers a meter panel shows, in dB: INPUT, OUTPUT and DRIVE, each as left and right
// primary (peak), secondary (RMS) and label. They come from the visualisation engine's snapshot when it
// is valid, otherwise from the meter ring through the panel's own cursor, which then yields the level peaks
// and the peak gain reduction only.
class MeterValueFeed
{
public:
    enum Group : int
    {
        input = 0,
        output = 6,
        drive = 12
    };

    enum Role : int
    {
        leftPrimary = 0,
        rightPrimary,
        leftSecondary,
        rightSecondary,
        leftLabel,
        rightLabel
    };

    // The index of one value: a group's first index plus a role.
    friend constexpr int operator+ (Group group, Role role) noexcept { return (int) group + (int) role; }

    // A pass reads at most this many frames, the newest: a backlog (a stalled message thread, a high rate)
    // is dropped rather than shown late. About 170 ms at 48 kHz, 43 ms at 192 kHz.
    static constexpr int maxRecordsPerPass = 8192;

    // A pass that finds no frame keeps the last peaks this long: hosts whose blocks last longer than a tick
    // deliver frames in bursts, and the bars must not drop to silence between two bursts.
    static constexpr double idleHoldMs = 150.0;

    using Clock = std::function<double()>;   // monotonic milliseconds

    MeterValueFeed (SharedVisualization::SharedMeterBuffer& ring, int preferredCursor,
                    Clock clock = [] { return juce::Time::getMillisecondCounterHiRes(); });

    // One tick: the snapshot when it is given and valid, else one drain pass of the ring.
    void update (const IXENVisualization::MeterSnapshot* snapshot);

    // Back to the values of a new panel: -100 dB for INPUT and OUTPUT, 0 for DRIVE.
    void reset() noexcept;

    // Forgets every frame waiting for this panel, so that it starts from the newest one.
    void skipToNewest() noexcept;

    float get (int index) const noexcept { return values[(size_t) index]; }
    std::function<float()> getter (int index) const { return [this, index] { return values[(size_t) index]; }; }

    int getCursor() const noexcept { return lease.getCursor(); }

    // A ring level as dB: 20 log10 |x| floored at -100; zero and non-numbers give -100.
    static float levelToDb (float level) noexcept;

    // A ring gain as positive dB of reduction: 0 for unity and above and for non-numbers, at most 100.
    static float gainToReductionDb (float gain) noexcept;

private:
    void copySnapshot (const IXENVisualization::MeterSnapshot& snapshot) noexcept;
    void drainRing() noexcept;

    SharedVisualization::SharedMeterBuffer& ring;
    MeterCursorLease lease;
    Clock clock;
    double lastFrameMs = -1.0e12;
    std::array<float, 18> values {};
};
