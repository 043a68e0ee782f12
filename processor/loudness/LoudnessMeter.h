#pragma once

#include "processor/loudness/CoderArray.h"

#include <array>
#include <vector>

struct LoudnessMeterPluginStackData;

namespace coder
{
// True-peak measurement of the full meters: the batch is oversampled to at least 192 kHz with a
// windowed-sinc interpolator (24 taps per phase) and the largest absolute value is taken. The
// interpolation history carries the filter across batches, so the result does not depend on how the
// signal is cut into batches.
class loudnessMeter
{
public:
    static constexpr int TAPS_PER_PHASE = 24;
    static constexpr int HISTORY_FRAMES = TAPS_PER_PHASE - 1;
    static constexpr int NUM_FACTORS = 8;   // 256, 128, ... 2

    // 1 (no oversampling) from 192 kHz on and for a NaN rate.
    static int oversamplingFactor (double sampleRate) noexcept;

    // The 24 * factor taps of the interpolation filter of a factor of 2 to 256.
    static const std::vector<double>& interpolationFilter (int factor);

    void clearInterpolationHistory() noexcept;

    // in: n x 2 (left column, right column). out: 1 x 1 holding the batch's true peak in dBTP over both
    // channels, or 0 x 2 when n is 0 (nothing changes then).
    void computeTruePeak (LoudnessMeterPluginStackData& stackData, const array<double, 2>& in,
                          array<double, 2>& out);

    // out: the interpolated signal, (n * factor) x 2, each input sample delayed by 12 input periods.
    void interpolateTruePeak (LoudnessMeterPluginStackData& stackData, const array<double, 2>& in,
                              array<double, 2>& out);

    double sampleRate = 48000.0;

    // Per factor (256 first) the last HISTORY_FRAMES input samples of each channel, channel 1 first.
    std::array<std::array<double, 2 * HISTORY_FRAMES>, NUM_FACTORS> interpolationHistory {};
};
} // namespace coder
