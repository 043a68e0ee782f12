/*
 * Keeps each sum current by subtracting the ring entry about to be overwritten and adding its
 * replacement, so the read-outs never walk the windows.
 */
#include "ui/visualisation/graphs/StereoRunningWindows.h"

void StereoRunningWindows::push (float left, float right) noexcept
{
    const auto l = std::isfinite (left) ? left : 0.0f;
    const auto r = std::isfinite (right) ? right : 0.0f;

    // This slot holds the oldest frame; entries start at zero, so a part-filled window counts as
    // padded with silence.
    auto& c = correlationEntries[(size_t) correlationPosition];
    sumLR -= c[0];
    sumLL -= c[1];
    sumRR -= c[2];
    c = { l * r, l * l, r * r };
    sumLR += c[0];
    sumLL += c[1];
    sumRR += c[2];
    correlationPosition = (correlationPosition + 1) % correlationLength;
    correlationUpdated = true;

    auto& b = balanceEntries[(size_t) balancePosition];
    balanceLL -= b[0];
    balanceRR -= b[1];
    b = { l * l, r * r };
    balanceLL += b[0];
    balanceRR += b[1];
    balancePosition = (balancePosition + 1) % balanceLength;
    balanceUpdated = true;
}

double StereoRunningWindows::correlation() const noexcept
{
    // Rounding could leave a sum just below zero, which the square root must not see.
    const auto denominator = std::sqrt (std::max (sumLL, 0.0) * std::max (sumRR, 0.0));
    return denominator > 1.0e-12 ? sumLR / denominator : 0.0;
}

double StereoRunningWindows::balance() const noexcept
{
    // One frame of (1, 0.5) gives (0.25 - 1) / 1.25 = -0.6.
    const auto total = balanceLL + balanceRR;
    return total > 1.0e-12 ? (balanceRR - balanceLL) / total : 0.0;
}
