#pragma once

#include "processor/loudness/OrderedLoudnessSet.h"

// Loudness range over the short-term values: an absolute gate at -70 LUFS and a relative gate 20 LU
// below the mean of the values above it (both gates keep values equal to the threshold), then the
// 95th minus the 10th percentile. The cost of a new value does not grow with the length of the session.
class LoudnessRange
{
public:
    void reset();
    void addShortTerm (double loudness);

    // LU; 0 until a short-term value has passed the absolute gate.
    double getRange() const noexcept { return range; }

private:
    double percentile (int keptCount, double p) const;

    OrderedLoudnessSet values;   // short-term values at or above the absolute gate, energy 10^(L/10)
    double range = 0.0;
};
