#include "processor/chain/LookaheadDetector.h"

#include "processor/chain/ChainMath.h"
#include "processor/chain/VectorPaths.h"

#include <algorithm>
#include <cmath>
#include <limits>

#if defined(__SSE2__)
 #include <emmintrin.h>
#endif

namespace LookaheadDetector
{
namespace
{
// Four lanes at a time: lane by lane the same IEEE operations and selections as the scalar lines after them.
template <bool scaled>
void magnitudesOfScaled (const float* x, [[maybe_unused]] float gain, int n, float* out) noexcept
{
    int i = 0;
#if defined(__SSE2__)
    if (VectorPaths::allowed())
    {
        const auto magnitudeMask = _mm_castsi128_ps (_mm_set1_epi32 (0x7fffffff));
        [[maybe_unused]] const auto g = _mm_set1_ps (gain);
        for (; i + 4 <= n; i += 4)
        {
            auto v = _mm_loadu_ps (x + i);
            if constexpr (scaled)
                v = _mm_mul_ps (v, g);
            _mm_storeu_ps (out + i, _mm_and_ps (_mm_and_ps (v, magnitudeMask), _mm_cmpord_ps (v, v)));
        }
    }
#endif
    for (; i < n; ++i)
    {
        auto v = x[i];
        if constexpr (scaled)
            v *= gain;
        out[i] = IxenSlidingMax::magnitudeOf (v);
    }
}
} // namespace

void magnitudesOf (const float* x, int n, float* out) noexcept
{
    magnitudesOfScaled<false> (x, 1.0f, n, out);
}

void magnitudesOf (const float* x, float gain, int n, float* out) noexcept
{
    magnitudesOfScaled<true> (x, gain, n, out);
}

void levelsOf (float* peaks, int n, float threshold, bool silenceNonFinite) noexcept
{
    int i = 0;
#if defined(__SSE2__)
    if (VectorPaths::allowed())
    {
        const auto t = _mm_set1_ps (threshold);
        const auto zero = _mm_setzero_ps(), infinity = _mm_set1_ps (std::numeric_limits<float>::infinity());
        for (; i + 4 <= n; i += 4)
        {
            auto level = _mm_div_ps (_mm_loadu_ps (peaks + i), t);
            if (silenceNonFinite)   // kept where level >= 0 and level < inf: not NaN, not infinite, not negative
                level = _mm_and_ps (level, _mm_and_ps (_mm_cmpge_ps (level, zero), _mm_cmplt_ps (level, infinity)));
            _mm_storeu_ps (peaks + i, level);
        }
    }
#endif
    for (; i < n; ++i)
    {
        const auto level = peaks[i] / threshold;
        peaks[i] = silenceNonFinite && (! std::isfinite (level) || level < 0.0f) ? 0.0f : level;
    }
}

void detectRun (LookaheadRing& ring, IxenSlidingMaxBank& bank, IxenMaxFilter& maxFilter, int channel, const float* magnitudes,
                int numFrames, int window, int maxFilterFrames, bool wrapToStart, bool trackSlidingMaximum, float* peaks,
                float* delayed) noexcept
{
    if (numFrames <= 0)
        return;

    const auto length = ring.getLength();
    const auto hasRing = length > 0 && ring.hasChannel (channel);

    // The first frame (and every frame without a ring) takes the general path: it brings a stray write position
    // back into the ring and rebuilds the sliding maximum for a changed window. After it the positions are in
    // range and the window is current for the rest of the run.
    const auto general = hasRing ? 1 : numFrames;

    for (int i = 0; i < general; ++i)
    {
        auto d = 0.0f;
        peaks[i] = detect (ring, bank, maxFilter, channel, magnitudes[i], window, i < maxFilterFrames, wrapToStart,
                           trackSlidingMaximum, d);
        if (delayed != nullptr)
            delayed[i] = d;
    }

    const auto rest = numFrames - general;

    if (rest <= 0)
        return;

    // Frame by frame, each frame reads the ring `window` samples back and then writes its own value. So the
    // first `window` frames of the run read what the ring held before it, the later ones the run's own values
    // from `window` frames earlier; the writes land in order.
    const auto* x = magnitudes + general;
    auto* data = ring.getWritePointer (channel);
    const auto start = ring.writePosition[(size_t) channel];

    if (delayed != nullptr)
    {
        auto* d = delayed + general;
        const auto fromRing = std::min (window, rest);
        auto read = start - window;
        if (read < 0)
            read += length;

        const auto first = std::min (fromRing, length - read);
        std::copy_n (data + read, first, d);
        std::copy_n (data, fromRing - first, d + first);
        std::copy_n (x, rest - fromRing, d + fromRing);
    }

    const auto write = ChainMath::copyIntoRing (data, length, start, x, rest);

    auto read = write - window;
    if (read < 0)
        read += length;

    ring.readPosition[(size_t) channel] = read;
    ring.writePosition[(size_t) channel] = write;

    auto* out = peaks + general;

    if (! trackSlidingMaximum)
    {
        maxFilter.processRun (x, rest, out);
        return;
    }

    bank.feedRun (ring.detectorHandle(), channel, std::min (window, length), x, rest, out);
    maxFilter.processRun (x, std::clamp (maxFilterFrames - general, 0, rest), out);
}

void detectInputRun (LookaheadRing& ring, IxenSlidingMaxBank& bank, IxenMaxFilter& maxFilter, int channel, const float* input,
                     const float* gain, int numFrames, int window, int maxFilterFrames, bool wrapToStart, bool trackSlidingMaximum,
                     float* peaks, float* scratch) noexcept
{
    const auto magnitudes = [gain] (const float* x, int n, float* out)
    {
        if (gain != nullptr)
            magnitudesOf (x, *gain, n, out);
        else
            magnitudesOf (x, n, out);
    };

    if (numFrames <= 0)
        return;

    const auto length = ring.getLength();
    const auto start = ring.writePosition[(size_t) channel];
    auto* detector = trackSlidingMaximum ? bank.detectorAt (ring.detectorHandle(), channel) : nullptr;

    // The general path brings a stray write position back into the ring and rebuilds a detector for a changed
    // window; a run longer than the ring would overwrite values before the detectors read them.
    const auto ready = ring.hasChannel (channel) && start >= 0 && start < length && numFrames <= length
                    && (! trackSlidingMaximum
                        || (detector != nullptr && detector->getCapacity() >= 1
                            && std::clamp (window, 1, detector->getCapacity()) == detector->getWindow()));

    if (! ready)
    {
        magnitudes (input, numFrames, scratch);
        detectRun (ring, bank, maxFilter, channel, scratch, numFrames, window, maxFilterFrames, wrapToStart, trackSlidingMaximum,
                   peaks, nullptr);
        return;
    }

    // The magnitudes go straight into the ring, in at most two parts; the sliding maximum takes them on the way.
    auto* data = ring.getWritePointer (channel);
    const auto first = std::min (numFrames, length - start);
    float* parts[2] = { data + start, data };
    const int counts[2] = { first, numFrames - first };

    const auto fromMaxFilter = trackSlidingMaximum ? std::clamp (maxFilterFrames, 0, numFrames) : numFrames;
    const int maxFilterCounts[2] = { std::min (fromMaxFilter, first), std::max (fromMaxFilter - first, 0) };

    for (int p = 0, done = 0; p < 2; done += counts[p], ++p)
    {
        if (counts[p] == 0)
            continue;

        // A single frame, as a one-frame block brings, costs less pushed on its own than as a run.
        if (detector != nullptr && counts[p] > 1)
        {
            detector->pushInputRun (input + done, gain, counts[p], parts[p], peaks + done);
        }
        else if (detector != nullptr)
        {
            auto x = input[done];
            if (gain != nullptr)
                x *= *gain;
            parts[p][0] = IxenSlidingMax::magnitudeOf (x);
            peaks[done] = detector->push (parts[p][0]);
        }
        else
        {
            magnitudes (input + done, counts[p], parts[p]);
        }

        if (maxFilterCounts[p] > 0)
            maxFilter.processRun (parts[p], maxFilterCounts[p], peaks + done);
    }

    auto write = start + numFrames;
    if (write >= length)
        write -= length;

    auto read = write - window;
    if (read < 0)
        read += length;

    ring.readPosition[(size_t) channel] = read;
    ring.writePosition[(size_t) channel] = write;
}
} // namespace LookaheadDetector
