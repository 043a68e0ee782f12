#include "processor/chain/SimpleLimiterStage.h"

void SimpleLimiterStage::reset() noexcept
{
    state = {};
    state.recomputeCoefficients = true;
}

PassResult SimpleLimiterStage::processFrame (float left, float right) noexcept
{
    return SimpleLimiterFamily::simpleFullSidechainPass (left, right, settings, state, sampleRate);
}

// The pass called directly rather than through processFrame, so a subclass's frames never run here.
void SimpleLimiterStage::processBlock (const float* left, const float* right, int numFrames, float* leftGains, float* rightGains) noexcept
{
    for (int i = 0; i < numFrames; ++i)
    {
        const auto result = SimpleLimiterFamily::simpleFullSidechainPass (left[i], right[i], settings, state, sampleRate);
        leftGains[i] = result.gain (0, 0);
        rightGains[i] = result.gain (0, 1);
    }
}
