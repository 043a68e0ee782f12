#pragma once

#include <chrono>
#include <cmath>

// The animation clock of the background styles: minutes since a start point, wrapping every 100 minutes.
// A monotonic clock, so wall-clock jumps and the 32-bit millisecond counter's wrap-around never make a
// background jump or run backwards.
class AnimationClock
{
public:
    AnimationClock() noexcept : start (std::chrono::steady_clock::now()) {}

    float phaseNow() const noexcept
    {
        const auto elapsed = std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();
        return (float) std::fmod (elapsed / 60.0, 100.0);
    }

private:
    std::chrono::steady_clock::time_point start;
};
