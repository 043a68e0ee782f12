#pragma once

#include <vector>

// Reduces a run of history columns to at most one point per pixel column, keeping the peak of each
// bucket (the highest level, or the deepest reduction).
namespace WaveformDecimation
{
enum class Keep
{
    maximum,
    minimum
};

void reduce (const float* columns, int n, int target, Keep keep, std::vector<float>& points);
} // namespace WaveformDecimation
