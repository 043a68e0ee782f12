#pragma once

#include "processor/chain/LimiterStage.h"
#include "processor/chain/SimpleLimiterFamily.h"
#include "processor/chain/SimpleLimiterState.h"

// A stage of the SIMPLE family: the gain computer on a state the chain keeps, with the frame's samples as
// its peaks.
class SimpleLimiterStage : public LimiterStage
{
public:
    explicit SimpleLimiterStage (SimpleLimiterState& stateToUse) noexcept : state (stateToUse) {}

    void prepare (double newSampleRate, int, int) override { sampleRate = newSampleRate; }
    void reset() noexcept override;

    void setBlockSettings (const SimpleLimiterFamily::Settings& newSettings) noexcept { settings = newSettings; }
    PassResult processFrame (float left, float right) noexcept override;
    void processBlock (const float* left, const float* right, int numFrames, float* leftGains, float* rightGains) noexcept override;

protected:
    SimpleLimiterState& state;
    SimpleLimiterFamily::Settings settings;
    double sampleRate = 0.0;
};
