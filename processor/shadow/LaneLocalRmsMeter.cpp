/*
 * Keeps running sums of squares for four signals over a sliding window and turns them into dB
 * levels on request. Frames arrive through feedBlock, or are written by an outside step between
 * openWindow and windowFed; both ways share the window, the write position and the sums, which
 * must move together. Until prepare has run, feeding does nothing and the levels read -100.
 */
#include "processor/shadow/LaneLocalRmsMeter.h"

#include <algorithm>
#include <cmath>

namespace
{
// Two channels' sums side by side: each lane does what one channel's sum would, in the same order.
using Pair = double __attribute__ ((vector_size (16)));

struct Sums
{
    Pair input, output;
};

// Reads the frame that leaves the window before overwriting it: the sums match the window only if
// exactly what was added earlier is taken off again.
inline void step (Sums& s, float* frame, float inLeft, float inRight, float outLeft, float outRight) noexcept
{
    const Pair oldIn { (double) frame[0], (double) frame[1] }, oldOut { (double) frame[2], (double) frame[3] };
    const Pair newIn { (double) inLeft, (double) inRight }, newOut { (double) outLeft, (double) outRight };
    frame[0] = inLeft;
    frame[1] = inRight;
    frame[2] = outLeft;
    frame[3] = outRight;
    s.input += newIn * newIn - oldIn * oldIn;
    s.output += newOut * newOut - oldOut * oldOut;
}
} // namespace

void LaneLocalRmsMeter::prepare (int newWindowLength)
{
    // A failed allocation leaves the meter as it was.
    const auto length = std::max (1, newWindowLength);
    std::vector<float> fresh ((size_t) length * 4, 0.0f);
    window.swap (fresh);
    windowLength = length;
    windowClear = true;
    sums = {};
    writePosition = 0;
    fed = false;
}

void LaneLocalRmsMeter::release()
{
    std::vector<float>().swap (window);
    windowLength = 0;
    windowClear = true;
    sums = {};
    writePosition = 0;
    fed = false;
}

void LaneLocalRmsMeter::reset() noexcept
{
    // The flag spares the fill when nothing was fed since the last clear, so whatever writes the
    // window must lower it.
    if (! windowClear)
        std::fill (window.begin(), window.end(), 0.0f);
    windowClear = true;
    sums = {};
    writePosition = 0;
    fed = false;
}

void LaneLocalRmsMeter::feed (float inLeft, float inRight, float outLeft, float outRight) noexcept
{
    feedBlock (&inLeft, &inRight, &outLeft, &outRight, 1);
}

void LaneLocalRmsMeter::feedBlock (const float* inLeft, const float* inRight, const float* outLeft, const float* outRight,
                                   int numFrames) noexcept
{
    if (windowLength <= 0 || numFrames <= 0)
        return;

    Sums s { Pair { sums[0], sums[1] }, Pair { sums[2], sums[3] } };
    auto* const frames = window.data();

    for (int i = 0; i < numFrames;)
    {
        // Up to the window's end, then from its start.
        const auto run = std::min (numFrames - i, windowLength - writePosition);
        // With a window of 1000, position 900 and 256 frames, the runs are 100 and 156 frames long
        // and the position ends at 156.
        auto* frame = frames + (size_t) writePosition * 4;
        for (const auto end = i + run; i < end; ++i, frame += 4)
            step (s, frame, inLeft[i], inRight[i], outLeft[i], outRight[i]);

        writePosition += run;
        if (writePosition >= windowLength)
            writePosition = 0;
    }

    sums = { s.input[0], s.input[1], s.output[0], s.output[1] };
    windowClear = false;
    fed = true;
}

IXEN_LoudnessMomentary::SquareWindow LaneLocalRmsMeter::openWindow() noexcept
{
    return { window.data(), windowLength, writePosition, { sums[0], sums[1], sums[2], sums[3] } };
}

// Must follow a step that wrote through openWindow(), or the old sums and position would no longer
// match the frames.
void LaneLocalRmsMeter::windowFed (const IXEN_LoudnessMomentary::SquareWindow& fedWindow) noexcept
{
    writePosition = fedWindow.position;
    sums = { fedWindow.sums[0], fedWindow.sums[1], fedWindow.sums[2], fedWindow.sums[3] };
    windowClear = false;
    fed = true;
}

float LaneLocalRmsMeter::levelDb (int firstChannel) const noexcept
{
    if (windowLength <= 0)
        return -100.0f;

    auto loudest = -100.0f;
    for (int c = firstChannel; c < firstChannel + 2; ++c)
    {
        // Rounding can leave a running sum slightly below 0, hence the floor before the root. A
        // constant 0.5 gives about -6 dB over a full window, about -9 dB when fed for half of it.
        const auto rms = std::sqrt (std::max (0.0, sums[(size_t) c] / windowLength));
        if (rms > 0.000001)
            loudest = std::max (loudest, (float) (20.0 * std::log10 (rms)));
    }
    return loudest;
}
