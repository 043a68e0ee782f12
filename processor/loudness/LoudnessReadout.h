#pragma once

#include "processor/loudness/HeldPeak.h"

#include <array>
#include <atomic>
#include <cstdint>

class LoudnessMeterModule;

// The processor's twelve published loudness readings: for the input, then the output: momentary,
// short-term, integrated, loudness range, true peak left, true peak right. Written by the audio thread
// (and by resets from any thread), read by the interface; every field is an atomic.
//
// The true peaks are also held for up to maxTruePeakReaders readers (the loudness panels), each of which
// takes the highest value published since its own previous take, so an over in a single batch reaches
// every panel however seldom it reads.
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

    static constexpr int maxTruePeakReaders = 4;

    LoudnessReadout() noexcept { publishResetValues(); }

    // The full meters' readings (the larger field of each pair), input then output. The true peaks are the
    // highest the meters measured since the previous call; without a new batch they keep their values.
    void publishFullMeters (LoudnessMeterModule& input, LoudnessMeterModule& output) noexcept;

    // Momentary meters only: short-term, integrated and true peak -100, range 0.
    void publishMomentary (float inputMomentaryLufs, float outputMomentaryLufs) noexcept;

    // -100 for every value but the ranges, which read 0.
    void publishResetValues() noexcept;

    float get (Field field) const noexcept { return values[(size_t) field].load (std::memory_order_relaxed); }
    std::array<float, numFields> read() const noexcept;

    // Message thread. A reader number for take, or -1 when every one is in use.
    int claimTruePeakReader() noexcept;
    void releaseTruePeakReader (int reader) noexcept;

    // A true-peak field: the highest value published since this reader's previous take, or the field's
    // value when none was. Any other field, or a reader of -1: get.
    float take (Field field, int reader) noexcept;

private:
    void set (Field field, float value) noexcept { values[(size_t) field].store (value, std::memory_order_relaxed); }
    void setSide (Field first, const std::array<float, 6>& side) noexcept;
    void publishFullMeter (Field first, LoudnessMeterModule& meter) noexcept;
    void publishTruePeak (Field field, float peak) noexcept;
    void resetTruePeak (Field field, float value) noexcept;
    static int truePeakSlot (Field field) noexcept;

    std::array<std::atomic<float>, numFields> values;
    std::array<std::array<HeldPeak, maxTruePeakReaders>, 4> heldTruePeaks;   // input L, R, output L, R
    std::atomic<std::uint32_t> claimedReaders { 0 };
};
