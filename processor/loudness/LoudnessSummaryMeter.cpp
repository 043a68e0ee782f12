/*
 * Measures a signal batch by batch and keeps the highest momentary, short-term and true-peak
 * values beside the latest integrated loudness and range. Blocks of any size collect in left and
 * right until a batch is full, which then passes through the engine and the inner meter's
 * true-peak step. Call finish after the last input, since it measures the incomplete batch and the
 * filter's tail.
 */
#include "processor/loudness/LoudnessSummaryMeter.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
constexpr double MINUS_INFINITY = -std::numeric_limits<double>::infinity();

void raise (double& maximum, double value) noexcept
{
    // A NaN value compares false and leaves the maximum alone.
    if (value > maximum)
        maximum = value;
}
} // namespace

LoudnessSummaryMeter::LoudnessSummaryMeter (double sampleRate)
{
    const auto rate = std::isfinite (sampleRate) && sampleRate > 0.0 ? sampleRate : 48000.0;
    // A tenth of a second, at most 512 frames: 48000 Hz gives 4800, cut to 512, while 2000 Hz
    // gives 200. The lower bound keeps the buffers from being empty below 10 Hz.
    batchLength = (int) std::clamp (std::floor (0.1 * rate), 1.0, 512.0);
    left.resize ((size_t) batchLength);
    right.resize ((size_t) batchLength);
    persistentData.engine.configure (rate);
    reset();
}

void LoudnessSummaryMeter::reset()
{
    auto& engine = persistentData.engine;
    if (engine.getLifecycle() == derivedAudioPlugin::Lifecycle::setUp)
        engine.resetImpl (engine.getSampleRate());
    // Frames still waiting for a full batch are discarded unmeasured.
    pendingFrames = 0;
    summary = { MINUS_INFINITY, MINUS_INFINITY, MINUS_INFINITY, 0.0, MINUS_INFINITY };
}

void LoudnessSummaryMeter::process (const float* leftIn, const float* rightIn, int numFrames)
{
    if (leftIn == nullptr)
        return;
    if (rightIn == nullptr)
        rightIn = leftIn;
    for (int i = 0; i < numFrames; ++i)
    {
        left[(size_t) pendingFrames] = std::isfinite (leftIn[i]) ? leftIn[i] : 0.0f;
        right[(size_t) pendingFrames] = std::isfinite (rightIn[i]) ? rightIn[i] : 0.0f;
        // processBatch sets pendingFrames back to 0, which keeps the index inside the buffers.
        if (++pendingFrames == batchLength)
            processBatch (pendingFrames);
    }
}

void LoudnessSummaryMeter::flush()
{
    if (pendingFrames > 0)
        processBatch (pendingFrames);
}

void LoudnessSummaryMeter::finish()
{
    flush();
    // Silence as long as the filter's taps pushes the last samples through it, so a peak near the
    // end still counts. Only the true peak is computed here; the other summary values stay as they
    // are.
    const auto tail = coder::loudnessMeter::TAPS_PER_PHASE;
    batchArray.set_size (tail, 2);
    std::fill (batchArray.column (0), batchArray.column (0) + 2 * tail, 0.0);
    persistentData.engine.getInnerMeter().computeTruePeak (stackData, batchArray, truePeakResult);
    if (truePeakResult.numel() > 0)
        raise (summary.truePeakMax, truePeakResult[0]);
}

void LoudnessSummaryMeter::processBatch (int n)
{
    auto& engine = persistentData.engine;
    processEntryPoint (stackData, n, left.data(), n, right.data(), n);
    raise (summary.momentaryMax, engine.getMomentary());
    raise (summary.shortTermMax, engine.getShortTerm());
    summary.integrated = engine.getIntegrated();
    summary.range = engine.getRange();

    batchArray.set_size (n, 2);
    std::copy (left.begin(), left.begin() + n, batchArray.column (0));
    std::copy (right.begin(), right.begin() + n, batchArray.column (1));
    engine.getInnerMeter().computeTruePeak (stackData, batchArray, truePeakResult);
    // An empty result leaves the maximum unchanged.
    if (truePeakResult.numel() > 0)
        raise (summary.truePeakMax, truePeakResult[0]);
    pendingFrames = 0;
}
