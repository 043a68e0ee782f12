#pragma once

#include "processor/adaptive/AdaptiveEvalCaptureFrame.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <vector>

// Four lanes of recorded evaluations that one shadow processor fills on the audio thread and the processor's
// capture worker empties on its own thread. Each lane has a state byte, and a lane is only ever touched by the
// side its state names: 0 free, 1 held by the shadow (being filled), 2 published, 3 being read by the worker.
// The shadow claims a lane with a compare-and-swap 0 -> 1 and publishes it with a store of 2; the worker takes
// it with a compare-and-swap 2 -> 3 and gives it back with a store of 0. The frames and the count travel with
// those two stores. The writer side never allocates or waits.
class AdaptiveEvalCaptureLanes
{
public:
    static constexpr int numLanes = 4;
    static constexpr int framesPerLane = 64;

    enum State : uint8_t
    {
        free = 0,
        held = 1,
        published = 2,
        draining = 3
    };

    AdaptiveEvalCaptureLanes() noexcept;   // holds lane 0

    // Writer (the shadow). claim() takes a free lane unless one is held; the held lane starts empty either way.
    void claim() noexcept;
    // Appends a frame to the held lane; a full lane is published and another claimed. Without a free lane
    // the frame is dropped (false).
    bool write (const AdaptiveEvalCaptureFrame& frame) noexcept;
    // Publishes the held lane when it holds frames, frees it otherwise; holds none afterwards.
    void releaseHeld() noexcept;
    int getHeldLane() const noexcept { return heldLane; }

    // Reader (the capture worker). Each takes every published lane: drainInto appends its frames in order,
    // discardPublished drops them. Both return the number of lanes taken.
    int drainInto (std::vector<AdaptiveEvalCaptureFrame>& frames);
    int discardPublished() noexcept;

    State getState (int lane) const noexcept { return (State) states[(size_t) lane].load (std::memory_order_acquire); }
    int getFrameCount (int lane) const noexcept { return (int) counts[(size_t) lane]; }

private:
    bool claimFreeLane() noexcept;

    std::array<std::array<AdaptiveEvalCaptureFrame, framesPerLane>, numLanes> frames {};
    std::array<uint32_t, numLanes> counts {};
    std::array<std::atomic<uint8_t>, numLanes> states {};
    int heldLane = -1;
};
