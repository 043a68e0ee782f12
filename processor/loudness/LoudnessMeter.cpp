/*
 * Measures the highest absolute value of a stereo batch, including peaks between its samples, by
 * upsampling it with a polyphase FIR filter and converting the maximum to decibels.
 * computeTruePeak drives the work: interpolateTruePeak picks the factor from sampleRate, fetches
 * the shared filter for it and runs the kernel over the stored history followed by the new frames.
 * The tail of that run becomes the history of the next call, so batches have to arrive in stream
 * order.
 */
#include "processor/loudness/LoudnessMeter.h"

#include "processor/loudness/LoudnessMeterPluginStackData.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace coder
{
namespace
{
constexpr double KAISER_BETA = 7.856158;

// Normalised sinc. x = 0 would give 0 / 0, so the caller handles the centre tap itself.
double sinc (double x) noexcept
{
    const auto px = 3.14159265358979323846 * x;
    return std::sin (px) / px;
}

// Sums the power series of the modified Bessel function I0, whose term k is (x * x / 4)^k /
// (k!)^2, until a term no longer matters. For x = 2 the terms are 1, 1, 0.25, 0.0278 and so on,
// about 2.28 in all.
double besselI0 (double x) noexcept
{
    auto sum = 1.0, term = 1.0;
    const auto quarterSquare = x * x / 4.0;
    for (int k = 1; k < 200 && term > sum * 1e-17; ++k)
    {
        term *= quarterSquare / ((double) k * (double) k);
        sum += term;
    }
    return sum;
}

// Taps at whole input periods from the centre are set to exactly 0 or 1 rather than computed, so
// phase 0 reproduces finite input samples unchanged, 12 periods late. A factor of 4 has 96 taps
// with the centre at 48.
std::vector<double> designInterpolationFilter (int factor)
{
    const int taps = loudnessMeter::TAPS_PER_PHASE * factor;
    const int centre = taps / 2;
    std::vector<double> h ((size_t) taps);
    const auto window0 = besselI0 (KAISER_BETA);
    for (int k = 0; k < taps; ++k)
    {
        const auto offset = k - centre;
        if (offset == 0)
            h[(size_t) k] = 1.0;
        else if (offset % factor == 0)
            h[(size_t) k] = 0.0;
        else
        {
            const auto x = sinc ((double) offset / factor);
            const auto r = (double) offset / centre;
            h[(size_t) k] = x * besselI0 (KAISER_BETA * std::sqrt (1.0 - r * r)) / window0;
        }
    }
    return h;
}

// Maps 256 to slot 0, 128 to 1 and so on down to 2 in slot 7; the filter table and the history
// share this order.
int historySlot (int factor) noexcept
{
    int slot = 0;
    for (int f = 256; f > factor; f /= 2)
        ++slot;
    return slot;
}

// Largest value, skipping NaN; NaN only when every value is NaN.
double maxSkippingNaN (double a, double b) noexcept
{
    // std::max keeps its first argument when a comparison with NaN fails, so a running peak that
    // starts as NaN would stay NaN without these tests.
    if (std::isnan (a))
        return b;
    if (std::isnan (b))
        return a;
    return std::max (a, b);
}
} // namespace

int loudnessMeter::oversamplingFactor (double rate) noexcept
{
    if (! (rate < 192000.0))
        return 1;
    // Doubles the factor until rate * factor reaches 192 kHz or the factor is 256: 44.1 kHz is
    // below the limits 96 and 48 kHz and gets 8 (352.8 kHz), while 48 kHz stops at 4.
    int factor = 2;
    for (double limit = 96000.0; rate < limit && factor < 256; limit /= 2.0)
        factor *= 2;
    return factor;
}

namespace
{
// Output iL + p is the sum over q of h[p + qL] * x[i - q]: only one tap in L meets a non-zero sample of
// the zero-stuffed stream. The L taps that meet x[i - q] lie side by side in h, so the L phases of an output
// frame are computed together (vectorised), while each phase still sums over q in ascending order.
template <int Factor>
void interpolateFixed (const double* taps, const double* input, int n, double* y) noexcept
{
    for (int i = 0; i < n; ++i)
    {
        std::array<double, (size_t) Factor> sums {};
        for (int q = 0; q < loudnessMeter::TAPS_PER_PHASE; ++q)
        {
            // Reads back to input[-23], so the caller must keep HISTORY_FRAMES valid samples in
            // front of input.
            const auto x = input[i - q];
            const auto* tapsOfDelay = taps + q * Factor;
            for (size_t p = 0; p < sums.size(); ++p)
                sums[p] += tapsOfDelay[p] * x;
        }
        std::copy (sums.begin(), sums.end(), y + i * Factor);
    }
}

// The same two frames at a time, which pays for the longer rows of a factor of 8 (measured: about a fifth
// less time at 44.1 kHz, but more at factors 2 and 4).
template <int Factor>
void interpolateFixedInPairs (const double* taps, const double* input, int n, double* y) noexcept
{
    int i = 0;
    for (; i + 1 < n; i += 2)
    {
        std::array<double, (size_t) Factor> first {}, second {};
        for (int q = 0; q < loudnessMeter::TAPS_PER_PHASE; ++q)
        {
            const auto x0 = input[i - q];
            const auto x1 = input[i + 1 - q];
            const auto* tapsOfDelay = taps + q * Factor;
            for (size_t p = 0; p < first.size(); ++p)
            {
                first[p] += tapsOfDelay[p] * x0;
                second[p] += tapsOfDelay[p] * x1;
            }
        }
        std::copy (first.begin(), first.end(), y + i * Factor);
        std::copy (second.begin(), second.end(), y + (i + 1) * Factor);
    }
    // Handles the last frame of an odd n; with an even n it gets 0 frames and does nothing.
    interpolateFixed<Factor> (taps, input + i, n - i, y + i * Factor);
}

void interpolateAnyFactor (const double* taps, const double* input, int n, int factor, double* y) noexcept
{
    for (int i = 0; i < n; ++i)
    {
        const auto* newest = input + i;
        auto* out = y + i * factor;
        std::fill (out, out + factor, 0.0);
        for (int q = 0; q < loudnessMeter::TAPS_PER_PHASE; ++q)
        {
            const auto x = newest[-q];
            const auto* tapsOfDelay = taps + q * factor;
            for (int p = 0; p < factor; ++p)
                out[p] += tapsOfDelay[p] * x;
        }
    }
}

void interpolate (const double* taps, const double* input, int n, int factor, double* y) noexcept
{
    switch (factor)
    {
        case 2:  interpolateFixed<2> (taps, input, n, y); break;
        case 4:  interpolateFixed<4> (taps, input, n, y); break;
        case 8:  interpolateFixedInPairs<8> (taps, input, n, y); break;
        default: interpolateAnyFactor (taps, input, n, factor, y); break;
    }
}
} // namespace

const std::vector<double>& loudnessMeter::interpolationFilter (int factor)
{
    // Built once, on the first call, which allocates and computes all eight filters; later calls
    // index the table. The factor must be a power of two from 2 to 256.
    static const auto filters = []
    {
        std::array<std::vector<double>, NUM_FACTORS> all;
        for (int f = 256; f >= 2; f /= 2)
            all[(size_t) historySlot (f)] = designInterpolationFilter (f);
        return all;
    }();
    return filters[(size_t) historySlot (factor)];
}

void loudnessMeter::clearInterpolationHistory() noexcept
{
    for (auto& history : interpolationHistory)
        history.fill (0.0);
}

void loudnessMeter::interpolateTruePeak (LoudnessMeterPluginStackData& stackData, const array<double, 2>& in,
                                         array<double, 2>& out)
{
    const int n = in.size (0);
    const int factor = oversamplingFactor (sampleRate);
    out.set_size (n * factor, 2);
    // Leaves before the slot lookup: historySlot (1) is 8, one past the end of the tables.
    if (factor == 1)
    {
        // One copy of 2 * n values covers both columns, which relies on them lying back to back in
        // memory.
        std::copy (in.column (0), in.column (0) + 2 * n, out.column (0));
        return;
    }

    const auto* taps = interpolationFilter (factor).data();
    auto& history = interpolationHistory[(size_t) historySlot (factor)];
    auto& extended = stackData.truePeakExtended;
    extended.resize ((size_t) (HISTORY_FRAMES + n));

    for (int channel = 0; channel < 2; ++channel)
    {
        auto* channelHistory = history.data() + channel * HISTORY_FRAMES;
        std::copy (channelHistory, channelHistory + HISTORY_FRAMES, extended.begin());
        std::copy (in.column (channel), in.column (channel) + n, extended.begin() + HISTORY_FRAMES);
        interpolate (taps, extended.data() + HISTORY_FRAMES, n, factor, out.column (channel));
        // Taken from the joined buffer, not from in, so short batches work too: after 10 new
        // frames the history holds 13 old samples and those 10.
        std::copy (extended.end() - HISTORY_FRAMES, extended.end(), channelHistory);
    }
}

void loudnessMeter::computeTruePeak (LoudnessMeterPluginStackData& stackData, const array<double, 2>& in,
                                     array<double, 2>& out)
{
    const int n = in.size (0);
    if (n == 0)
    {
        out.set_size (0, 2);
        return;
    }
    auto& interpolated = stackData.truePeakInterpolated;
    interpolateTruePeak (stackData, in, interpolated);

    auto peak = std::numeric_limits<double>::quiet_NaN();
    for (int channel = 0; channel < 2; ++channel)
    {
        auto channelPeak = std::numeric_limits<double>::quiet_NaN();
        const auto* y = interpolated.column (channel);
        for (int i = 0; i < interpolated.size (0); ++i)
            channelPeak = maxSkippingNaN (channelPeak, std::abs (y[i]));
        peak = maxSkippingNaN (peak, channelPeak);
    }
    out.set_size (1, 1);
    // A peak of 1.0 gives 0 dB, 0.5 about -6.02 and silence minus infinity; the result is NaN when
    // no sample was a number.
    out[0] = 20.0 * std::log10 (peak);
}
} // namespace coder
