#pragma once

#include <array>
#include <cmath>

// The running sums behind a stereo view's correlation and balance read-outs: 512 frames of L·R, L², R²
// and 256 frames of L², R². Their feeders (the graph drain, the detached windows) update them in constant
// time per frame; a non-finite sample enters them as 0, so one bad sample cannot stick in a sum.
class StereoRunningWindows
{
public:
    static constexpr int correlationLength = 512;
    static constexpr int balanceLength = 256;

    void push (float left, float right) noexcept;

    // Sum L·R divided by the root of sum L² times sum R²; 0 when either sum is empty.
    double correlation() const noexcept;
    // (R² - L²) / (L² + R²) over the balance window: -1 all left, +1 all right, 0 when silent.
    double balance() const noexcept;

    bool correlationUpdated = false;
    bool balanceUpdated = false;

private:
    std::array<std::array<float, 3>, correlationLength> correlationEntries {};
    std::array<std::array<float, 2>, balanceLength> balanceEntries {};
    int correlationPosition = 0, balancePosition = 0;
    double sumLR = 0.0, sumLL = 0.0, sumRR = 0.0;
    double balanceLL = 0.0, balanceRR = 0.0;
};
