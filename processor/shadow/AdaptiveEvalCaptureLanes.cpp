/*
 * Hands frames from the audio thread to the worker through one atomic state per lane instead of a
 * lock. write() fills the lane in heldLane, an index that belongs to the writer alone, and the two
 * reader calls sweep the lanes for published ones. The counts and frames are plain data and rely
 * on the acquire and release orders of the state changes around them.
 */
#include "processor/shadow/AdaptiveEvalCaptureLanes.h"

AdaptiveEvalCaptureLanes::AdaptiveEvalCaptureLanes() noexcept
{
    for (auto& state : states)
        state.store (free);
    claim();
}

bool AdaptiveEvalCaptureLanes::claimFreeLane() noexcept
{
    for (int lane = 0; lane < numLanes; ++lane)
    {
        auto expected = (uint8_t) free;
        if (states[(size_t) lane].compare_exchange_strong (expected, (uint8_t) held, std::memory_order_acquire))
        {
            heldLane = lane;
            counts[(size_t) lane] = 0;
            return true;
        }
    }

    heldLane = -1;
    return false;
}

void AdaptiveEvalCaptureLanes::claim() noexcept
{
    // Starting the held lane again drops the frames in it that were not yet published.
    if (heldLane >= 0)
        counts[(size_t) heldLane] = 0;
    else
        claimFreeLane();
}

bool AdaptiveEvalCaptureLanes::write (const AdaptiveEvalCaptureFrame& frame) noexcept
{
    if (heldLane < 0 && ! claimFreeLane())
        return false;

    // Fullness is checked before the append: the 64th frame leaves the lane held, and the next
    // write publishes it and lands at index 0 of the newly claimed lane.
    if (counts[(size_t) heldLane] >= (uint32_t) framesPerLane)
    {
        states[(size_t) heldLane].store (published, std::memory_order_release);
        heldLane = -1;
        if (! claimFreeLane())
            return false;
    }

    auto& count = counts[(size_t) heldLane];
    frames[(size_t) heldLane][count] = frame;
    ++count;
    return true;
}

void AdaptiveEvalCaptureLanes::releaseHeld() noexcept
{
    if (heldLane < 0)
        return;

    // An empty lane goes straight back to free, so the worker never takes one without frames.
    states[(size_t) heldLane].store (counts[(size_t) heldLane] > 0 ? published : free, std::memory_order_release);
    heldLane = -1;
}

int AdaptiveEvalCaptureLanes::drainInto (std::vector<AdaptiveEvalCaptureFrame>& target)
{
    int taken = 0;

    for (int lane = 0; lane < numLanes; ++lane)
    {
        auto expected = (uint8_t) published;
        if (! states[(size_t) lane].compare_exchange_strong (expected, (uint8_t) draining, std::memory_order_acquire))
            continue;

        const auto& laneFrames = frames[(size_t) lane];
        try
        {
            // The insert may allocate and throw; without the store in the handler the lane would
            // stay draining, a state neither side claims from.
            target.insert (target.end(), laneFrames.begin(), laneFrames.begin() + counts[(size_t) lane]);
        }
        catch (...)
        {
            states[(size_t) lane].store (published, std::memory_order_release);   // left for a later pass
            throw;
        }

        counts[(size_t) lane] = 0;
        states[(size_t) lane].store (free, std::memory_order_release);
        ++taken;
    }

    return taken;
}

int AdaptiveEvalCaptureLanes::discardPublished() noexcept
{
    int taken = 0;

    for (int lane = 0; lane < numLanes; ++lane)
    {
        auto expected = (uint8_t) published;
        if (! states[(size_t) lane].compare_exchange_strong (expected, (uint8_t) draining, std::memory_order_acquire))
            continue;

        counts[(size_t) lane] = 0;
        states[(size_t) lane].store (free, std::memory_order_release);
        ++taken;
    }

    return taken;
}
