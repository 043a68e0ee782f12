/*
 * Measures stereo loudness block by block. Each step K-weights both channels, squares the samples
 * and feeds them to a momentary and a short-term window, which share one hop-based summing
 * routine. A full momentary window updates the integrated loudness, a full short-term window the
 * loudness range. Setup is lazy: configure and releaseEngine only change the state, and the next
 * step builds the engine. A reset of a running engine clears its history at once but leaves the
 * filter redesign to the next step.
 */
#include "processor/loudness/DerivedAudioPlugin.h"

#include "processor/loudness/LoudnessMeterPluginStackData.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
constexpr double EMPTY_WINDOW_LOUDNESS = -std::numeric_limits<double>::infinity();

// Sums in order in blocks of 1,024 values whose partial sums are then added in order.
double sumInBlocks (const double* values, int n) noexcept
{
    auto total = 0.0;
    // 2,500 values are added as partial sums of 1,024, 1,024 and 452. The grouping affects
    // floating-point rounding, so changing the block size can change the last digits.
    for (int start = 0; start < n; start += 1024)
    {
        auto partial = 0.0;
        for (int i = start, end = std::min (n, start + 1024); i < end; ++i)
            partial += values[i];
        total += partial;
    }
    return total;
}

// An energy of 1 gives -0.691, and zero energy gives minus infinity, the same value an empty
// window reports.
double loudnessOf (double energy) noexcept { return 10.0 * std::log10 (energy) - 0.691; }
} // namespace

void derivedAudioPlugin::SlidingWindow::clear() noexcept
{
    left.fill (0.0);
    right.fill (0.0);
    samplesInHop = 0.0;
    index = 0;
    hopsCompleted = 0.0;
    result = EMPTY_WINDOW_LOUDNESS;
}

void derivedAudioPlugin::configure (double newSampleRate)
{
    sampleRate = newSampleRate;
    channelWeights = { 1.0, 1.0, 1.0, 1.41, 1.41 };
    channelCount = -1;
    lifecycle = Lifecycle::notSetUp;
    innerMeter.sampleRate = newSampleRate;
}

void derivedAudioPlugin::resetImpl (double newSampleRate)
{
    sampleRate = newSampleRate;
    innerMeter.sampleRate = newSampleRate;
    // An engine that is not set up needs only the new rate, since setUp does all the clearing and
    // designing itself.
    if (lifecycle != Lifecycle::setUp)
        return;
    computeWindowLengths();
    // The window sums were scaled by the old window lengths, so they cannot be continued after the
    // lengths change.
    clearMeasurements();
    for (auto& memory : filterMemory)
        memory.fill (0.0);
    // Audio from before the reset must not reach the new true-peak readings through the interpolator.
    innerMeter.clearInterpolationHistory();
    redesignPending = true;
}

// The next step finds a state other than setUp and builds the engine afresh.
void derivedAudioPlugin::releaseEngine()
{
    lifecycle = Lifecycle::released;
    channelCount = -1;
}

void derivedAudioPlugin::setUp()
{
    channelCount = 2;
    computeWindowLengths();
    clearMeasurements();
    innerMeter.clearInterpolationHistory();
    designFilter();
    for (auto& memory : filterMemory)
        memory.fill (0.0);
    redesignPending = false;
    lifecycle = Lifecycle::setUp;
}

void derivedAudioPlugin::computeWindowLengths() noexcept
{
    // The hop must be at least one sample. With zero, advance would need no samples to finish a
    // hop and its loop would never end.
    const auto hop = [] (double h) { return std::isfinite (h) ? std::max (1.0, h) : 1.0; };
    // At 44,100 Hz both hops are 4,410 samples, the momentary window is about 17,640 and the
    // short-term window 132,300. hopsPerWindow must stay within MAX_HOPS_PER_WINDOW, the size of
    // the slot arrays.
    momentaryWindow.hopLength = hop (std::floor (0.10000000000000003 * sampleRate));
    momentaryWindow.windowLength = momentaryWindow.hopLength * 3.999999999999999;
    momentaryWindow.hopsPerWindow = 4;
    shortTermWindow.hopLength = hop (std::floor (0.1 * sampleRate));
    shortTermWindow.windowLength = 30.0 * shortTermWindow.hopLength;
    shortTermWindow.hopsPerWindow = 30;
}

void derivedAudioPlugin::designFilter() noexcept
{
    coefficients = KWeighting::design (sampleRate);
    designRate = sampleRate;
}

void derivedAudioPlugin::clearMeasurements() noexcept
{
    momentaryWindow.clear();
    shortTermWindow.clear();
    integratedLoudness.reset();
    loudnessRange.reset();
}

void derivedAudioPlugin::kWeight (const double* in, double* out, int n, int channel) noexcept
{
    // The first two values belong to the pre-filter and the last two to the high-pass. They carry
    // over between calls, so a channel's blocks must arrive in order and without gaps.
    auto* memory = filterMemory[(size_t) channel].data();
    for (int i = 0; i < n; ++i)
    {
        const auto a = KWeighting::processSection (coefficients.preFilter, in[i] * gains[0], memory);
        out[i] = KWeighting::processSection (coefficients.highPass, a * gains[1], memory + 2) * gains[2];
    }
}

// Each slot sums a window that began one hop after its neighbour's, so a window is complete at
// each hop without adding up old hops again. With four slots, slot 3 first reports hops 1 to 4,
// then slot 0 reports hops 2 to 5.
template <typename OnFullWindow>
void derivedAudioPlugin::advance (SlidingWindow& w, const double* squaresLeft, const double* squaresRight, int n,
                                  OnFullWindow onFullWindow)
{
    const auto addToAll = [&w] (double sumLeft, double sumRight)
    {
        for (int i = 0; i < w.hopsPerWindow; ++i)
        {
            w.left[(size_t) i] += sumLeft;
            w.right[(size_t) i] += sumRight;
        }
    };

    int pos = 0;
    // A hop may span several calls: with a hop of 4,800, 4,500 samples already in and n = 512, the
    // first 300 finish the hop and 212 start the next.
    for (auto needed = (int) (w.hopLength - w.samplesInHop); n - pos >= needed;
         needed = (int) (w.hopLength - w.samplesInHop))
    {
        addToAll (sumInBlocks (squaresLeft + pos, needed), sumInBlocks (squaresRight + pos, needed));
        pos += needed;
        w.hopsCompleted += 1.0;
        const auto slot = (size_t) w.index;
        // The slots closed before this hold fewer hops than a window; with four hops the first
        // report comes at the fourth.
        if (w.hopsCompleted > w.hopsPerWindow - 1)
            onFullWindow (channelWeights[0] * w.left[slot] + channelWeights[1] * w.right[slot]);
        // Cleared only after reporting, so that the slot starts its next window empty.
        w.left[slot] = w.right[slot] = 0.0;
        w.index = (w.index + 1) % w.hopsPerWindow;
        w.samplesInHop = 0.0;
    }
    if (const auto rest = n - pos; rest > 0)
    {
        // The unfinished hop is added to all slots now, as the caller's samples are not kept;
        // samplesInHop records how much is in.
        addToAll (sumInBlocks (squaresLeft + pos, rest), sumInBlocks (squaresRight + pos, rest));
        w.samplesInHop += rest;
    }
}

void derivedAudioPlugin::step (LoudnessMeterPluginStackData& scratch, const double* left, const double* right,
                               int n)
{
    // Setup comes before the check for an empty block, so even a step with no frames brings the
    // engine up.
    if (lifecycle != Lifecycle::setUp)
        setUp();
    else if (redesignPending)
    {
        designFilter();
        redesignPending = false;
    }
    if (n <= 0)
        return;

    scratch.prepareFor (n);
    auto* weightedLeft = scratch.weighted[0].data();
    auto* weightedRight = scratch.weighted[1].data();
    kWeight (left, weightedLeft, n, 0);
    kWeight (right, weightedRight, n, 1);

    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < n; ++i)
        {
            const auto square = scratch.weighted[(size_t) ch][(size_t) i] * scratch.weighted[(size_t) ch][(size_t) i];
            // Dividing each square by the window length up front turns a full window's sum
            // directly into a mean square.
            scratch.momentarySquares[(size_t) ch][(size_t) i] = square / momentaryWindow.windowLength;
            scratch.shortTermSquares[(size_t) ch][(size_t) i] = square / shortTermWindow.windowLength;
        }

    advance (momentaryWindow, scratch.momentarySquares[0].data(), scratch.momentarySquares[1].data(), n,
             [this] (double energy)
             {
                 // Set before addBlock, which takes this loudness together with the energy.
                 momentaryWindow.result = loudnessOf (energy);
                 integratedLoudness.addBlock (energy, momentaryWindow.result);
             });
    advance (shortTermWindow, scratch.shortTermSquares[0].data(), scratch.shortTermSquares[1].data(), n,
             [this] (double energy)
             {
                 shortTermWindow.result = loudnessOf (energy);
                 loudnessRange.addShortTerm (shortTermWindow.result);
             });
}
