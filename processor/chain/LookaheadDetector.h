#pragma once

#include "processor/chain/DetectionMode.h"
#include "processor/chain/IxenMaxFilter.h"
#include "processor/chain/IxenSlidingMaxBank.h"
#include "processor/chain/LookaheadRing.h"

#include <algorithm>

// The detector front-end that the IXEN pass-1 and STANDARD stages share. One channel's magnitude goes into
// the stage's look-ahead ring and the bank's sliding maximum follows the ring. During the stage's first
// `warmupSamples` samples after a reset (while the bank's detector fills), in the shadow chain and in
// max-filter mode, the channel's max filter gives the peak instead.
namespace LookaheadDetector
{
constexpr int warmupSamples = 16;

inline bool usesMaxFilter (DetectionMode mode, bool maxFilterOn, int warmupCounter) noexcept
{
    return mode == DetectionMode::shadow || maxFilterOn || warmupCounter < warmupSamples;
}

// Whether the bank's sliding maximum has to follow the ring: a shadow chain always takes the max filter's peak,
// so its sliding maximum would never be read.
inline bool tracksSlidingMaximum (DetectionMode mode) noexcept
{
    return mode != DetectionMode::shadow;
}

// Counted once per sample, by a live stage outside max-filter mode only; stops at warmupSamples.
inline void countWarmup (DetectionMode mode, bool maxFilterOn, int& warmupCounter) noexcept
{
    if (mode == DetectionMode::live && ! maxFilterOn && warmupCounter < warmupSamples)
        ++warmupCounter;
}

// countWarmup for `numFrames` samples in turn.
inline void countWarmup (DetectionMode mode, bool maxFilterOn, int& warmupCounter, int numFrames) noexcept
{
    if (mode == DetectionMode::live && ! maxFilterOn && warmupCounter < warmupSamples)
        warmupCounter = std::min (warmupSamples, warmupCounter + std::max (numFrames, 0));
}

// How many of the next `numFrames` samples take the max filter's peak (usesMaxFilter, sample after sample,
// with countWarmup between them): always the first ones.
inline int maxFilterFrames (DetectionMode mode, bool maxFilterOn, int warmupCounter, int numFrames) noexcept
{
    if (mode == DetectionMode::shadow || maxFilterOn)
        return numFrames;

    return std::clamp (warmupSamples - warmupCounter, 0, std::max (numFrames, 0));
}

// The look-ahead window in samples: 1 to the ring's length.
inline int windowOf (const LookaheadRing& ring, int lookahead) noexcept
{
    const auto length = ring.getLength();
    return length > 0 ? std::max (1, std::min (lookahead, length)) : 1;
}

// One channel's peak for the magnitude `a`. `delayed` receives the ring's value from `window` samples
// before this one (read before `a` is written); the read position moves just past it. `trackSlidingMaximum`
// as tracksSlidingMaximum gives it for the stage's mode.
inline float detect (LookaheadRing& ring, IxenSlidingMaxBank& bank, IxenMaxFilter& maxFilter, int channel, float a,
                     int window, bool useMaxFilter, bool wrapToStart, bool trackSlidingMaximum, float& delayed) noexcept
{
    const auto length = ring.getLength();

    if (length <= 0 || ! ring.hasChannel (channel))
        return useMaxFilter ? maxFilter.process (a) : a;

    const auto w = ring.takeWritePosition (channel, wrapToStart);
    auto index = w - window;   // w < length, window in 1..length
    if (index < 0)
        index += length;

    delayed = ring.sample (channel, index);
    ring.readPosition[(size_t) channel] = index + 1 < length ? index + 1 : 0;
    ring.write (channel, a);

    if (! trackSlidingMaximum)
        return maxFilter.process (a);

    const auto retained = bank.feedRetained (ring.detectorHandle(), channel, window, a, ring.getReadPointer (channel), length,
                                             ring.writePosition[(size_t) channel]);
    return useMaxFilter ? maxFilter.process (a) : retained;
}

// |x| for each of `n` samples, 0 for NaN, as the per-sample passes take them.
void magnitudesOf (const float* x, int n, float* out) noexcept;

// The same for x * gain: the product the per-sample passes are given, and its magnitude.
void magnitudesOf (const float* x, float gain, int n, float* out) noexcept;

// Each of `n` peaks divided by the threshold, in place; with `silenceNonFinite`, a result that is not finite or
// is negative becomes 0.
void levelsOf (float* peaks, int n, float threshold, bool silenceNonFinite) noexcept;

// detect for `numFrames` magnitudes of one channel in turn, the first `maxFilterFrames` of them with
// useMaxFilter: the same peaks, delayed values and state as frame after frame. `delayed` may be nullptr.
void detectRun (LookaheadRing& ring, IxenSlidingMaxBank& bank, IxenMaxFilter& maxFilter, int channel, const float* magnitudes,
                int numFrames, int window, int maxFilterFrames, bool wrapToStart, bool trackSlidingMaximum, float* peaks,
                float* delayed) noexcept;

// detectRun for the magnitudes of `numFrames` input samples, each times *gain unless gain is nullptr. When the run
// fits the ring and needs no general first frame they are written straight into the ring; otherwise into
// `scratch` (numFrames values) first.
void detectInputRun (LookaheadRing& ring, IxenSlidingMaxBank& bank, IxenMaxFilter& maxFilter, int channel, const float* input,
                     const float* gain, int numFrames, int window, int maxFilterFrames, bool wrapToStart, bool trackSlidingMaximum,
                     float* peaks, float* scratch) noexcept;
} // namespace LookaheadDetector
