#pragma once

#include "processor/chain/PassResult.h"

// One stage of a limiter family as the chain runs it. The chain prepares and resets every stage along with
// itself; once per block it picks the stage of the family in use, gives it the block's settings (in the
// family's own Settings type) and then passes it one stereo detector frame at a time.
class LimiterStage
{
public:
    virtual ~LimiterStage() = default;

    // Storage and rate; allocates. `workLength` is the longest block plus 20 ms.
    virtual void prepare (double sampleRate, int workLength) = 0;

    // Detector, envelopes and running state back to their start.
    virtual void reset() noexcept = 0;

    // One frame with the settings of the block.
    virtual PassResult processFrame (float left, float right) noexcept = 0;
};
