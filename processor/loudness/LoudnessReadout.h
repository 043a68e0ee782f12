#pragma once

#include <array>
#include <atomic>

class LoudnessMeterModule;

// The processor's twelve published loudness readings: for the input, then the output: momentary,
// short-term, integrated, loudness range, true peak left, true peak right. Written by the audio thread
// (and by resets from any thread), read by the interface; every field is an atomic.
class LoudnessReadout
{
public:
    enum Field
    {
        inputMomentary,
        inputShortTerm,
        inputIntegrated,
        inputRange,
        inputTruePeakL,
        inputTruePeakR,
        outputMomentary,
        outputShortTerm,
        outputIntegrated,
        outputRange,
        outputTruePeakL,
        outputTruePeakR,
        numFields
    };

    LoudnessReadout() noexcept { publishResetValues(); }

    // The full meters' readings (the larger field of each pair), input then output.
    void publishFullMeters (const LoudnessMeterModule& input, const LoudnessMeterModule& output) noexcept;

    // Momentary meters only: short-term, integrated and true peak -100, range 0.
    void publishMomentary (float inputMomentaryLufs, float outputMomentaryLufs) noexcept;

    // -100 for every value but the ranges, which read 0.
    void publishResetValues() noexcept;

    float get (Field field) const noexcept { return values[(size_t) field].load (std::memory_order_relaxed); }
    std::array<float, numFields> read() const noexcept;

private:
    void set (Field field, float value) noexcept { values[(size_t) field].store (value, std::memory_order_relaxed); }
    void setSide (Field first, const std::array<float, 6>& side) noexcept;

    std::array<std::atomic<float>, numFields> values;
};
