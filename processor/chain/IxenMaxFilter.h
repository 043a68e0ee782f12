#pragma once

#include "processor/chain/ChainMath.h"
#include "processor/chain/IxenSlidingMax.h"

// A self-contained sliding maximum with a peak hold: a new peak is held for `holdSamples` calls in all
// (its own included) before the output follows the window maximum again.
class IxenMaxFilter
{
public:
    IxenMaxFilter();

    void reserve (int capacity);                       // allocates, so that later setups up to it do not
    void setup (int bufferLength, int holdSamples);    // each at least 1; empties the history
    void clearHistory() noexcept;                      // keeps window and hold
    float process (float x) noexcept { return ChainMath::holdPeak (slidingMax.push (x), heldPeak, holdCounter, holdSamples); }
    void processRun (const float* x, int n, float* out) noexcept;   // process for each value in turn; out may be x

    int getBufferLength() const noexcept { return bufferLength; }
    int getHoldSamples() const noexcept { return holdSamples; }

private:
    int bufferLength = 1;
    int holdSamples = 1;
    float heldPeak = 0.0f;
    int holdCounter = 0;
    IxenSlidingMax slidingMax;
};
