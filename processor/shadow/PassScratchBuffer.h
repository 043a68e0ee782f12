#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// The history of one evaluator over one analysis session: its drive and acceleration after each evaluation.
// Plain value; a full history takes no more points.
struct PassScratchBuffer
{
    static constexpr int capacity = 2048;

    void clear() noexcept
    {
        count = 0;
        finalDriveDb = 0.0f;
    }

    void append (float driveDb, float acceleration) noexcept
    {
        if (count >= capacity)
            return;
        driveCurve[(size_t) count] = driveDb;
        accelerationCurve[(size_t) count] = acceleration;
        ++count;
    }

    std::array<float, capacity> driveCurve {};
    std::array<float, capacity> accelerationCurve {};
    int32_t count = 0;
    float finalDriveDb = 0.0f;
};
