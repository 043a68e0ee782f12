#include "processor/loudness/OrderedLoudnessSet.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <numeric>

namespace
{
constexpr size_t MAX_CHUNK_SIZE = 512;
}

void OrderedLoudnessSet::clear()
{
    chunks.clear();
    count = 0;
    energySum = 0.0;
}

void OrderedLoudnessSet::insert (double loudness, double energy)
{
    if (std::isnan (loudness))
        return;
    if (chunks.empty())
        chunks.emplace_back();

    auto chunkIt = std::partition_point (chunks.begin(), chunks.end() - 1,
                                         [loudness] (const Chunk& c) { return c.loudness.back() < loudness; });
    auto& chunk = *chunkIt;
    const auto pos = std::upper_bound (chunk.loudness.begin(), chunk.loudness.end(), loudness)
                     - chunk.loudness.begin();
    chunk.loudness.insert (chunk.loudness.begin() + pos, loudness);
    chunk.energy.insert (chunk.energy.begin() + pos, energy);
    chunk.energySum += energy;
    ++count;
    energySum += energy;

    if (chunk.loudness.size() > MAX_CHUNK_SIZE)
        splitChunk ((size_t) (chunkIt - chunks.begin()));
}

void OrderedLoudnessSet::splitChunk (size_t index)
{
    Chunk upper;
    {
        auto& lower = chunks[index];
        const auto half = (std::ptrdiff_t) lower.loudness.size() / 2;
        upper.loudness.assign (lower.loudness.begin() + half, lower.loudness.end());
        upper.energy.assign (lower.energy.begin() + half, lower.energy.end());
        lower.loudness.resize ((size_t) half);
        lower.energy.resize ((size_t) half);
        lower.energySum = std::accumulate (lower.energy.begin(), lower.energy.end(), 0.0);
        upper.energySum = std::accumulate (upper.energy.begin(), upper.energy.end(), 0.0);
    }
    chunks.insert (chunks.begin() + (std::ptrdiff_t) index + 1, std::move (upper));
}

template <typename FirstInTail>
OrderedLoudnessSet::Tail OrderedLoudnessSet::tail (double threshold, FirstInTail firstInTail) const
{
    Tail result;
    for (auto it = chunks.rbegin(); it != chunks.rend(); ++it)
    {
        const auto first = firstInTail (it->loudness, threshold);
        if (first == it->loudness.begin())
        {
            result.count += (int) it->loudness.size();
            result.energySum += it->energySum;
            continue;
        }
        const auto start = first - it->loudness.begin();
        result.count += (int) (it->loudness.end() - first);
        result.energySum += std::accumulate (it->energy.begin() + start, it->energy.end(), 0.0);
        break;
    }
    return result;
}

OrderedLoudnessSet::Tail OrderedLoudnessSet::above (double threshold) const
{
    return tail (threshold, [] (const std::vector<double>& v, double t)
                 { return std::upper_bound (v.begin(), v.end(), t); });
}

OrderedLoudnessSet::Tail OrderedLoudnessSet::atOrAbove (double threshold) const
{
    return tail (threshold, [] (const std::vector<double>& v, double t)
                 { return std::lower_bound (v.begin(), v.end(), t); });
}

double OrderedLoudnessSet::valueAt (int index) const
{
    for (const auto& chunk : chunks)
    {
        if (index < (int) chunk.loudness.size())
            return chunk.loudness[(size_t) index];
        index -= (int) chunk.loudness.size();
    }
    return chunks.empty() ? 0.0 : chunks.back().loudness.back();
}
