/*
 * Hands a batch of stereo frames to the engine that stackData points at.
 */
#include "processor/loudness/LoudnessMeterPlugin.h"

#include <algorithm>
#include <cmath>

void processEntryPoint (LoudnessMeterPluginStackData& stackData, double frameCount, const double* left,
                        int leftLength, const double* right, int rightLength)
{
    const auto limit = std::min (leftLength, rightLength);
    // A non-finite count becomes 0, since casting NaN to int is undefined.
    const auto n = std::isfinite (frameCount) ? (int) std::clamp (frameCount, 0.0, (double) limit) : 0;
    stackData.pd->engine.step (stackData, left, right, n);
}
