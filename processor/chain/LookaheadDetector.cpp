#include "processor/chain/LookaheadDetector.h"

#include <algorithm>

namespace LookaheadDetector
{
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
        delayed[i] = 0.0f;
        peaks[i] = detect (ring, bank, maxFilter, channel, magnitudes[i], window, i < maxFilterFrames, wrapToStart,
                           trackSlidingMaximum, delayed[i]);
    }

    const auto rest = numFrames - general;

    if (rest <= 0)
        return;

    const auto* x = magnitudes + general;
    auto* data = ring.getWritePointer (channel);
    auto write = ring.writePosition[(size_t) channel];
    auto read = write - window;
    if (read < 0)
        read += length;

    for (int i = 0; i < rest; ++i)
    {
        delayed[general + i] = data[read];
        data[write] = x[i];

        if (++read == length)
            read = 0;
        if (++write == length)
            write = 0;
    }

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
} // namespace LookaheadDetector
