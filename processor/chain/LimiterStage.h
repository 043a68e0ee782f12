#pragma once

#include "processor/chain/PassResult.h"

// One stage of a limiter family as the chain runs it. The chain prepares and resets every stage along with
// itself; once per block it picks the stage of the family in use, gives it the block's settings (in the
// family's own Settings type) and then passes it one stereo detector frame at a time, or a run of frames at
// once when nothing else in the chain has to happen between them.
class LimiterStage
{
public:
    virtual ~LimiterStage() = default;

    // Storage and rate; allocates. `workLength` is the longest block plus 20 ms; `ringLength` the look-ahead
    // ring's length, the longest it is ever given until the next preparation.
    virtual void prepare (double sampleRate, int workLength, int ringLength) = 0;

    // Detector, envelopes and running state back to their start.
    virtual void reset() noexcept = 0;

    // One frame with the settings of the block.
    virtual PassResult processFrame (float left, float right) noexcept = 0;

    // `numFrames` frames with the settings of the block: each frame's band-0 gains, the very values
    // processFrame gives frame after frame. A family that can keep its state in registers across the run
    // overrides this.
    virtual void processBlock (const float* left, const float* right, int numFrames, float* leftGains, float* rightGains) noexcept
    {
        for (int i = 0; i < numFrames; ++i)
        {
            const auto result = processFrame (left[i], right[i]);
            leftGains[i] = result.gain (0, 0);
            rightGains[i] = result.gain (0, 1);
        }
    }
};
