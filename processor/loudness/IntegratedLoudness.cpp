/*
 * Keeps the energy sum and count of the blocks above the absolute gate, derives the relative gate
 * from them and averages the blocks above it.
 */
#include "processor/loudness/IntegratedLoudness.h"

#include <cmath>
#include <limits>

void IntegratedLoudness::reset()
{
    gatedBlocks.clear();
    absoluteSum = 0.0;
    absoluteCount = 0;
    relativeThreshold = std::numeric_limits<double>::infinity();
    integrated = -std::numeric_limits<double>::infinity();
}

void IntegratedLoudness::addBlock (double energy, double loudness)
{
    if (! (loudness > ABSOLUTE_GATE))
        return;   // neither the threshold nor the set of passing blocks changes

    gatedBlocks.insert (loudness, energy);
    absoluteSum += energy;
    ++absoluteCount;
    // A mean energy of 0.01 gives -20 - 0.691 - 10 = -30.691.
    relativeThreshold = 10.0 * std::log10 (absoluteSum / absoluteCount) - 0.691 - 10.0;

    const auto passing = gatedBlocks.above (relativeThreshold);
    // If no block passes, the previous result stays.
    if (passing.count > 0)
        integrated = 10.0 * std::log10 (passing.energySum / passing.count) - 0.691;
}
