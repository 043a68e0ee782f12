#include "processor/loudness/LoudnessRange.h"

#include <cmath>

void LoudnessRange::reset()
{
    values.clear();
    range = 0.0;
}

void LoudnessRange::addShortTerm (double loudness)
{
    if (! (loudness >= -70.0))
        return;

    values.insert (loudness, std::pow (10.0, loudness / 10.0));
    const auto relativeGate = 10.0 * std::log10 (values.getEnergySum() / values.size()) - 20.0;
    const auto kept = values.atOrAbove (relativeGate).count;
    if (kept > 0)
        range = percentile (kept, 95.0) - percentile (kept, 10.0);
}

// The kept values are the top `keptCount` of the ordered set. The percentile is the value at the 1-based
// position nearest to 1 + (n - 1) p / 100 among them, halves going up.
double LoudnessRange::percentile (int keptCount, double p) const
{
    const auto position = (int) std::floor (1.0 + (keptCount - 1) * p / 100.0 + 0.5);
    return values.valueAt (values.size() - keptCount + position - 1);
}
