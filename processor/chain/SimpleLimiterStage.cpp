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

// The family's block form called directly rather than through processFrame, so a subclass's frames never run here.
void SimpleLimiterStage::processBlock (const float* left, const float* right, int numFrames, float* leftGains, float* rightGains) noexcept
{
    SimpleLimiterFamily::simpleFullSidechainBlock (left, right, numFrames, settings, state, sampleRate, leftGains, rightGains);
}
