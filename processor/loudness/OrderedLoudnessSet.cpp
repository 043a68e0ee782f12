/*
 * Keeps loudness values sorted across a list of chunks and answers tail sums and positional
 * lookups without walking them all. An insertion finds its chunk by binary search, then either
 * updates the Fenwick trees along one path or, when the chunk overflows, splits it and rebuilds
 * them. Queries combine a tree prefix for the whole chunks above a boundary with work inside one
 * chunk. This relies on no chunk being empty once insert returns, and on chunks and trees changing
 * together.
 */
#include "processor/loudness/OrderedLoudnessSet.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <numeric>

namespace
{
constexpr std::size_t MAX_CHUNK_SIZE = 512;

// Isolates the lowest set bit by unsigned wraparound: 12 gives 4. Zero gives 0, which would never
// advance an upward walk, so tree positions start at 1.
std::size_t lowestBit (std::size_t p) noexcept { return p & (~p + 1); }
} // namespace

void OrderedLoudnessSet::clear()
{
    chunks.clear();
    countTree.clear();
    energyTree.clear();
    count = 0;
    energySum = 0.0;
}

void OrderedLoudnessSet::insert (double loudness, double energy)
{
    // NaN compares false with everything and would break the ordering that the binary searches
    // depend on.
    if (std::isnan (loudness))
        return;
    if (chunks.empty())
    {
        chunks.emplace_back();
        // Sizes the trees for the one empty chunk, so that addToTrees below has a position to
        // update.
        rebuildTrees();
    }

    // The last chunk is left out of the search, so a value above all others lands in it, and the
    // empty first chunk never has back() called on it.
    const auto chunkIt = std::partition_point (chunks.begin(), chunks.end() - 1,
                                               [loudness] (const Chunk& c) { return c.loudness.back() < loudness; });
    const auto chunkIndex = (std::size_t) (chunkIt - chunks.begin());
    auto& chunk = *chunkIt;
    const auto pos = std::upper_bound (chunk.loudness.begin(), chunk.loudness.end(), loudness)
                     - chunk.loudness.begin();
    chunk.loudness.insert (chunk.loudness.begin() + pos, loudness);
    chunk.energy.insert (chunk.energy.begin() + pos, energy);
    chunk.energySum += energy;
    ++count;
    energySum += energy;

    // A split rebuilds the trees from the chunks, which already hold the new value; adding it to
    // the trees as well would count it twice.
    if (chunk.loudness.size() > MAX_CHUNK_SIZE)
        splitChunk (chunkIndex);
    else
        addToTrees (chunkIndex, energy);
}

void OrderedLoudnessSet::splitChunk (std::size_t index)
{
    Chunk upper;
    {
        // This reference ends with the scope, before the insertion below can move the chunks. An
        // overfull chunk of 513 values leaves 256 here and 257 in the upper half.
        auto& lower = chunks[index];
        const auto half = (std::ptrdiff_t) lower.loudness.size() / 2;
        upper.loudness.assign (lower.loudness.begin() + half, lower.loudness.end());
        upper.energy.assign (lower.energy.begin() + half, lower.energy.end());
        lower.loudness.resize ((std::size_t) half);
        lower.energy.resize ((std::size_t) half);
        lower.energySum = std::accumulate (lower.energy.begin(), lower.energy.end(), 0.0);
        upper.energySum = std::accumulate (upper.energy.begin(), upper.energy.end(), 0.0);
    }
    chunks.insert (chunks.begin() + (std::ptrdiff_t) index + 1, std::move (upper));
    // One more chunk shifts the tree position of every chunk at or below the split, so a
    // single-path update would not do.
    rebuildTrees();
}

void OrderedLoudnessSet::rebuildTrees()
{
    const auto n = chunks.size();
    countTree.assign (n + 1, 0);
    energyTree.assign (n + 1, 0.0);
    for (std::size_t i = 0; i < n; ++i)
    {
        countTree[n - i] = (int) chunks[i].loudness.size();
        energyTree[n - i] = chunks[i].energySum;
    }
    // Ascending order matters: each position is complete before it is added to its parent. With
    // four chunks, 1 goes into 2, then 2 and 3 go into 4.
    for (std::size_t p = 1; p <= n; ++p)
        if (const auto parent = p + lowestBit (p); parent <= n)
        {
            countTree[parent] += countTree[p];
            energyTree[parent] += energyTree[p];
        }
}

void OrderedLoudnessSet::addToTrees (std::size_t chunkIndex, double energy)
{
    const auto n = chunks.size();
    // With five chunks, chunk 2 sits at position 3, so positions 3 and 4 are updated and the walk
    // stops at 8. The index must be below the chunk count, or p would start at 0 and stay there.
    for (auto p = n - chunkIndex; p <= n; p += lowestBit (p))
    {
        countTree[p] += 1;
        energyTree[p] += energy;
    }
}

OrderedLoudnessSet::Tail OrderedLoudnessSet::sumOfChunksAbove (std::size_t chunkIndex) const
{
    Tail result;
    // With five chunks, those above chunk 1 fill positions 1 to 3: the walk reads 3, then 2, and
    // stops. For the topmost chunk p starts at 0 and the sum is empty.
    for (auto p = chunks.size() - chunkIndex - 1; p > 0; p -= lowestBit (p))
    {
        result.count += countTree[p];
        result.energySum += energyTree[p];
    }
    return result;
}

// Chunks above the one holding the boundary lie wholly in the tail; only that one is scanned.
template <typename InTail>
OrderedLoudnessSet::Tail OrderedLoudnessSet::tail (InTail inTail) const
{
    // The predicate must turn from false to true at most once in ascending order. A chunk's
    // largest value then tells whether any of it belongs to the tail.
    const auto boundary = std::partition_point (chunks.begin(), chunks.end(),
                                                [&inTail] (const Chunk& c) { return ! inTail (c.loudness.back()); });
    if (boundary == chunks.end())
        return {};

    auto result = sumOfChunksAbove ((std::size_t) (boundary - chunks.begin()));
    const auto& values = boundary->loudness;
    const auto first = std::partition_point (values.begin(), values.end(), [&inTail] (double v) { return ! inTail (v); });
    result.count += (int) (values.end() - first);
    result.energySum += std::accumulate (boundary->energy.begin() + (first - values.begin()), boundary->energy.end(), 0.0);
    return result;
}

OrderedLoudnessSet::Tail OrderedLoudnessSet::above (double threshold) const
{
    return tail ([threshold] (double v) { return v > threshold; });
}

OrderedLoudnessSet::Tail OrderedLoudnessSet::atOrAbove (double threshold) const
{
    return tail ([threshold] (double v) { return v >= threshold; });
}

double OrderedLoudnessSet::valueAt (int index) const
{
    // Outside the range the largest value is returned, or 0 for an empty set.
    if (index < 0 || index >= count)
        return chunks.empty() ? 0.0 : chunks.back().loudness.back();

    // Descend the count tree to the chunk holding the (fromTop + 1)-th value counted from the top.
    const auto n = chunks.size();
    std::size_t pos = 0;
    auto remaining = count - index;
    auto step = (std::size_t) 1;
    while (step * 2 <= n)
        step *= 2;
    for (; step > 0; step /= 2)
        if (pos + step <= n && countTree[pos + step] < remaining)
        {
            pos += step;
            remaining -= countTree[pos];
        }
    const auto& chunk = chunks[n - (pos + 1)];
    return chunk.loudness[chunk.loudness.size() - (std::size_t) remaining];
}
