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
