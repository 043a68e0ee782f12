#pragma once

#include <cstddef>
#include <vector>

// Loudness values kept in ascending order, each with an energy, for gates and percentiles over long
// sessions. Values live in sorted chunks of bounded size; two Fenwick trees over the chunks (counts and
// energy sums, summed from the top down) make an insertion, a gate and a percentile cost O(chunk + log n)
// however long the session has run.
class OrderedLoudnessSet
{
public:
    struct Tail
    {
        int count = 0;
        double energySum = 0.0;
    };

    void clear();
    void insert (double loudness, double energy);   // a NaN loudness is ignored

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

    template <typename InTail>
    Tail tail (InTail inTail) const;
    Tail sumOfChunksAbove (std::size_t chunkIndex) const;
    void splitChunk (std::size_t index);
    void rebuildTrees();
    void addToTrees (std::size_t chunkIndex, double energy);

    std::vector<Chunk> chunks;
    // 1-based Fenwick trees; chunk i sits at position chunks.size() - i, so prefixes run from the top.
    std::vector<int> countTree;
    std::vector<double> energyTree;
    int count = 0;
    double energySum = 0.0;
};
