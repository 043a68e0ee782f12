#pragma once

#include <cstddef>
#include <vector>

// Loudness values kept in ascending order, each with an energy, for gates and percentiles over long
// sessions. Values live in sorted chunks of bounded size, each with its energy sum, so that an insertion,
// a gate and a percentile cost a few thousand operations even after many hours of values.
class OrderedLoudnessSet
{
public:
    struct Tail
    {
        int count = 0;
        double energySum = 0.0;
    };

    void clear();
    void insert (double loudness, double energy);

    int size() const noexcept { return count; }
    double getEnergySum() const noexcept { return energySum; }

    Tail above (double threshold) const;       // values strictly greater than the threshold
    Tail atOrAbove (double threshold) const;   // values greater than or equal to it

    // The value at a 0-based position in ascending order; the position must be below size().
    double valueAt (int index) const;

private:
    struct Chunk
    {
        std::vector<double> loudness;   // ascending
        std::vector<double> energy;     // in the same order
        double energySum = 0.0;
    };

    template <typename FirstInTail>
    Tail tail (double threshold, FirstInTail firstInTail) const;
    void splitChunk (std::size_t index);

    std::vector<Chunk> chunks;
    int count = 0;
    double energySum = 0.0;
};
