#pragma once

#include <array>

// Coefficient sets of the four-band crossover. A set holds 60 floats: four groups of fifteen (second-order
// low-pass, first-order low-pass, second-order high-pass, first-order high-pass), each group three rows of
// b0, b1, b2, a1, a2 (a0 = 1), one row per split point from low to high. First-order rows carry b2 = a2 = 0.
//
// The six standard rates have stored sets: Q = 1/sqrt(2) bilinear designs at exactly 160, 800 and 4000 Hz.
// Any other rate is designed from the split frequencies.
namespace CrossoverCoefficients
{
using Set = std::array<float, 60>;

inline constexpr int numGroups = 4;
inline constexpr int numPoints = 3;
inline constexpr int rowLength = 5;

enum Group
{
    lowPass2 = 0,
    lowPass1 = 1,
    highPass2 = 2,
    highPass1 = 3
};

inline constexpr int index (int group, int point, int coefficient) noexcept
{
    return group * numPoints * rowLength + point * rowLength + coefficient;
}

namespace SR_44100 { extern const Set coefficients; }
namespace SR_48000 { extern const Set coefficients; }
namespace SR_88200 { extern const Set coefficients; }
namespace SR_96000 { extern const Set coefficients; }
namespace SR_176400 { extern const Set coefficients; }
namespace SR_192000 { extern const Set coefficients; }

// The stored set of a rate within 1 Hz of a standard rate (tested in the order 44.1, 48, 88.2, 96, 176.4,
// 192 kHz), or nullptr.
const Set* findStoredSet (double sampleRate) noexcept;

// The designed set: split frequencies below 20 Hz count as 20 Hz, above 0.45 x rate as 0.45 x rate;
// second-order sections with Q = 0.7071.
Set design (double sampleRate, const std::array<float, 3>& frequencies) noexcept;

// The stored set when there is one, else the designed set. Allocates nothing.
Set forRate (double sampleRate, const std::array<float, 3>& frequencies) noexcept;
} // namespace CrossoverCoefficients
