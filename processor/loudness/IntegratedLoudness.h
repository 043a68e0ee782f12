#pragma once

#include "processor/loudness/OrderedLoudnessSet.h"

// Gated integrated loudness over 400 ms gating blocks: an absolute gate at -70 LUFS and a relative gate
// 10 LU below the loudness of the blocks above the absolute gate; both gates exclude values equal to
// the threshold. The cost of a new block does not grow with the length of the session.
class IntegratedLoudness
{
public:
    IntegratedLoudness() { reset(); }

    void reset();

    // energy: weighted sum of the channels' mean squares over the block; loudness = 10 log10 (energy) - 0.691
    void addBlock (double energy, double loudness);

    // LUFS; minus infinity until a block has passed both gates, then the last value that had one.
    double getIntegrated() const noexcept { return integrated; }
    double getRelativeThreshold() const noexcept { return relativeThreshold; }

    static constexpr double ABSOLUTE_GATE = -70.0;

private:
    OrderedLoudnessSet gatedBlocks;   // the blocks above the absolute gate
    double absoluteSum = 0.0;
    int absoluteCount = 0;
    double relativeThreshold = 0.0;
    double integrated = 0.0;
};
