#pragma once

#include <array>

class MultibandParameterSnapshot;

// Attack and release times per crossover band, spread around a stage's own times: with the spread on, the
// low bands get longer times and the high bands shorter ones, by an amount that grows with the frequency
// response and the tone balance. Coefficients are exp(-1000 / (t x rate)), 0 for t <= 0 or no rate.
struct MultibandTimingParameters
{
    static constexpr int numBands = 4;

    std::array<float, numBands> bandScale { 1.0f, 1.0f, 1.0f, 1.0f };
    std::array<float, numBands> attackMs {};
    std::array<float, numBands> releaseMs {};
    std::array<float, numBands> attackCoeff {};
    std::array<float, numBands> releaseCoeff {};

    // Reads attackReleaseScaleNew, freq_attack_scale and freq_release_scale from the record.
    static MultibandTimingParameters calculate (float attackMs, float releaseMs, float toneBalance, float frequencyResponse,
                                                const MultibandParameterSnapshot& record, double sampleRate) noexcept;
};
