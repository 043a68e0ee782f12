/*
 * Turns stereo frames into four band signals with a threshold each. setOperatingPoint comes first:
 * it picks the crossover and the base threshold that later splits read. Frames then go one at a
 * time through splitFrame, or as a block through beginFrames and nextFrame, which splits up to 64
 * frames ahead and hands them out singly. Both routes share the tone weight cache, the start-up
 * state and setThresholds. Results for other threads are mirrored in relaxed atomics.
 */
#include "processor/chain/MultibandInputStage.h"

#include "processor/chain/DriveReductionCurves.h"
#include "processor/chain/VectorPaths.h"
#include "processor/parameters/MultibandParameterSnapshot.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#if defined(__SSE2__)
 #include <xmmintrin.h>
#endif

void MultibandInputStage::prepare (double sampleRate, int maximumBlockSize)
{
    // All four are prepared alike, so setOperatingPoint can switch family by index alone.
    for (auto& crossover : crossovers)
    {
        crossover.prepare (sampleRate, maximumBlockSize);
        crossover.setCrossoverFrequencies (160.0f, 800.0f, 4000.0f);
    }
}

void MultibandInputStage::requestCrossoverUpdateAndReset() noexcept
{
    for (auto& crossover : crossovers)
    {
        crossover.requestCoefficientUpdate();
        crossover.requestReset();
    }
}

std::array<float, 4> MultibandInputStage::calculateToneWeights (float b) noexcept
{
    std::array<float, 4> w;

    if (b >= 0.0f && b <= 0.3f)
    {
        const auto x = b / 0.3f;
        w = { 1.0f, 1.0f + 1.2f * x, 1.0f + x, 1.0f };
    }
    else if (b > 0.3f && b <= 0.6f)
    {
        const auto x = (b - 0.3f) / 0.3f;
        w = { 1.0f, 2.2f + 0.5f * x, 2.0f + 0.3f * x, 1.0f + 1.5f * x };
    }
    else if (b > 0.6f)
    {
        const auto x = (b - 0.6f) / 0.4f;
        w = { 1.0f, 2.7f + 0.8f * x, 2.3f + 0.2f * x, 2.5f + x };
    }
    else if (b > -0.3f)
    {
        const auto x = std::abs (b) / 0.3f;
        w = { 1.0f + 0.26f * x, 1.0f + 0.42f * x, 1.0f - 0.1f * x, 1.0f - 0.2f * x };
    }
    else if (b > -0.6f)
    {
        // Restarts at 1 at -0.3, like the step at -0.6 below.
        const auto x = std::abs (b + 0.3f) / 0.3f;
        w = { 1.0f + 1.3f * x, 1.0f + 1.36f * x, 1.0f - 0.2f * x, 1.0f - 0.3f * x };
    }
    else
    {
        const auto x = std::abs (b + 0.6f) / 0.4f;
        w = { 1.0f + 1.68f * x, 1.0f + 0.16f * x, 1.0f - 0.4f * x, 1.0f - 0.6f * x };
    }

    // Bites at the upper end: a balance of 1 arrives as 1, 3.5, 2.5, 3.5 and leaves as 1, 3, 2.5,
    // 3.
    for (auto& weight : w)
        weight = std::clamp (weight, 0.1f, 3.0f);

    return w;
}

const std::array<float, 4>& MultibandInputStage::toneWeightsFor (float toneBalance) noexcept
{
    // Compares with the balance last calculated, not the one last passed in, so a slow drift adds
    // up until it passes 1e-6 and triggers a new calculation.
    if (! toneWeightsValid || std::abs (toneBalance - cachedToneBalance) > 1.0e-6f)
    {
        cachedToneWeights = calculateToneWeights (toneBalance);
        cachedToneBalance = toneBalance;
        toneWeightsValid = true;
    }

    return cachedToneWeights;
}

// From idle, the first tone-on call leads to firstFrame, the second to secondFrame and the third
// to running. The two starting states ignore toneOn, so a start-up once begun runs through even if
// tone goes off.
void MultibandInputStage::advanceWarmup (bool toneOn) noexcept
{
    switch (warmupState)
    {
        case ToneStartUp::idle:
            if (toneOn)
            {
                warmupState = ToneStartUp::firstFrame;
                warmupCounter = 0;
            }
            break;

        case ToneStartUp::firstFrame:
            ++warmupCounter;
            warmupState = ToneStartUp::secondFrame;
            break;

        case ToneStartUp::secondFrame:
            // The counter is already 1 on arrival from firstFrame, so this state lasts a single
            // call.
            if (warmupCounter++ > 0)
                warmupState = ToneStartUp::running;
            break;

        case ToneStartUp::running:
            if (! toneOn)
            {
                warmupState = ToneStartUp::idle;
                toneWeightsValid = false;
            }
            break;
    }
}

void MultibandInputStage::setOperatingPoint (float threshold, float drive, float reductionScale, int family, bool useMath,
                                             const MultibandParameterSnapshot& record) noexcept
{
    // Also keeps crossoverFamily a valid index into the crossovers.
    family = family >= 1 && family <= 3 ? family : 0;
    const auto driveDb = DriveReductionCurves::driveToDecibels (drive);
    const auto reduction = DriveReductionCurves::reductionFor (family, driveDb, useMath, record);

    // Relaxed atomics keep each value whole but set no order among them, so a reader on another
    // thread may see fields of two different updates.
    lastReduction.store (reduction, std::memory_order_relaxed);
    lastDriveDb.store (driveDb, std::memory_order_relaxed);
    lastFamily.store (family, std::memory_order_relaxed);
    lastUseMath.store (useMath, std::memory_order_relaxed);
    lastValid.store (true, std::memory_order_relaxed);

    // One test covers all five pointers, since publishOperatingPointTo takes a complete target or
    // none.
    if (publishedPoint.published != nullptr)
    {
        publishedPoint.family->store (family, std::memory_order_relaxed);
        publishedPoint.driveDb->store (driveDb, std::memory_order_relaxed);
        publishedPoint.reduction->store (reduction, std::memory_order_relaxed);
        publishedPoint.useMath->store (useMath, std::memory_order_relaxed);
        publishedPoint.published->store (true, std::memory_order_relaxed);
    }

    // The floor keeps the division below from reaching zero when the reduction nears 1. With
    // threshold 0.5, drive 2, reduction 0.25 and scale 1, net is 1.5 and the base threshold 0.333
    // x 1.15 = 0.383.
    const auto net = std::max (0.001f, (1.0f - reduction) * drive);
    const auto k = reductionScale >= 0.0f ? 0.15f : 0.14f;
    currentBaseThreshold = (threshold / net) * (1.0f + k * reductionScale);
    crossoverFamily = family;

    netDrive.store (net, std::memory_order_relaxed);
    baseThreshold.store (currentBaseThreshold, std::memory_order_relaxed);
}

// Adds into totalLevel, so the record must come in with that at 0 and with bandSamples and
// toneWeights filled. A band's factor grows from 0.8 towards 1.2 with its share of the summed
// level: levels 0.3, 0.1, 0.05 and 0.05 give the lowest band a share of 0.6 and a factor of 1.04.
// Base threshold 0.5 and weight 1 then make 1.04 x 0.98 x 0.5 = 0.51.
void MultibandInputStage::setThresholds (MultibandInputs& inputs, [[maybe_unused]] bool vector) const noexcept
{
#if defined(__SSE2__)
    // The four bands side by side; the total is still summed in band order.
    if (vector)
    {
        // Each load spans two bands as L R L R, relying on the nested arrays lying end to end; the
        // shuffles then gather four left and four right samples.
        const auto low = _mm_loadu_ps (inputs.bandSamples[0].data()), high = _mm_loadu_ps (inputs.bandSamples[2].data());
        const auto l = _mm_shuffle_ps (low, high, _MM_SHUFFLE (2, 0, 2, 0)), r = _mm_shuffle_ps (low, high, _MM_SHUFFLE (3, 1, 3, 1));
        const auto squares = _mm_mul_ps (_mm_set1_ps (0.5f), _mm_add_ps (_mm_mul_ps (l, l), _mm_mul_ps (r, r)));
        const auto levels = _mm_max_ps (_mm_set1_ps (1.0e-6f), _mm_sqrt_ps (squares));   // std::max (level, 1e-6), NaN kept
        _mm_storeu_ps (inputs.bandLevels.data(), levels);

        for (const auto level : inputs.bandLevels)
            inputs.totalLevel += level;

        const auto share = inputs.totalLevel > 1.0e-6f ? _mm_div_ps (levels, _mm_set1_ps (inputs.totalLevel)) : _mm_set1_ps (0.25f);
        const auto weighted = _mm_mul_ps (_mm_set1_ps (0.98f * currentBaseThreshold), _mm_loadu_ps (inputs.toneWeights.data()));
        _mm_storeu_ps (inputs.bandThresholds.data(),
                       _mm_mul_ps (_mm_add_ps (_mm_set1_ps (0.8f), _mm_mul_ps (_mm_set1_ps (0.4f), share)), weighted));
        return;
    }
#endif

    for (size_t k = 0; k < MultibandInputs::numBands; ++k)
    {
        const auto l = inputs.bandSamples[k][0], r = inputs.bandSamples[k][1];
        inputs.bandLevels[k] = std::max (std::sqrt (0.5f * (l * l + r * r)), 1.0e-6f);
        inputs.totalLevel += inputs.bandLevels[k];
    }

    for (size_t k = 0; k < MultibandInputs::numBands; ++k)
    {
        // Levels are floored at 1e-6, so silence already gives equal shares. The 0.25 fallback
        // serves a NaN level, which makes the total NaN and fails the comparison.
        const auto share = inputs.totalLevel > 1.0e-6f ? inputs.bandLevels[k] / inputs.totalLevel : 0.25f;
        inputs.bandThresholds[k] = (0.8f + 0.4f * share) * (0.98f * currentBaseThreshold * inputs.toneWeights[k]);
    }
}

MultibandInputs MultibandInputStage::splitFrame (const float* sample, float toneBalance) noexcept
{
    advanceWarmup (true);

    MultibandInputs inputs;
    inputs.toneWeights = toneWeightsFor (toneBalance);
    crossovers[(size_t) crossoverFamily].processFrame (sample[0], sample[1], inputs.bandSamples);
    setThresholds (inputs, false);

    for (size_t k = 0; k < MultibandInputs::numBands; ++k)
        bandThresholds[k].store (inputs.bandThresholds[k], std::memory_order_relaxed);

    return inputs;
}

// Keeps the pointers and splits nothing yet, so the input must stay readable until its frames are
// split. Unread records of an earlier block are dropped, and a negative count becomes an empty
// block.
void MultibandInputStage::beginFrames (const float* left, const float* right, float gain, int numFrames, float toneBalance) noexcept
{
    blockLeft = left;
    blockRight = right;
    blockGain = gain;
    blockFrames = std::max (0, numFrames);
    blockSplit = aheadFill = aheadRead = 0;
    blockToneWeights = toneWeightsFor (toneBalance);
}

void MultibandInputStage::splitAhead() noexcept
{
    // A block of 150 frames goes in runs of 64, 64 and 22.
    const auto count = std::min (framesAhead, blockFrames - blockSplit);
    const auto* left = blockLeft != nullptr ? blockLeft + blockSplit : nullptr;
    const auto* right = blockRight != nullptr ? blockRight + blockSplit : nullptr;
    crossovers[(size_t) crossoverFamily].processBlock (left, right, blockGain, count, aheadLanes.data());
    const auto vector = VectorPaths::allowed();

    for (int i = 0; i < count; ++i)
    {
        auto& inputs = ahead[(size_t) i];
        const auto* lanes = aheadLanes.data() + 8 * i;

        // Lane order is the band samples' own order; copied whole, so that their wide reads find whole stores.
        std::memcpy (inputs.bandSamples.data(), lanes, sizeof (inputs.bandSamples));

        inputs.toneWeights = blockToneWeights;
        // Records are reused from run to run, and setThresholds adds to this field.
        inputs.totalLevel = 0.0f;
        setThresholds (inputs, vector);
    }

    // Publishes the newest frame split, which nextFrame may hand out up to 63 calls later.
    if (count > 0)
        for (size_t k = 0; k < MultibandInputs::numBands; ++k)
            bandThresholds[k].store (ahead[(size_t) count - 1].bandThresholds[k], std::memory_order_relaxed);

    blockSplit += count;
    aheadFill = count;
    aheadRead = 0;
}

const MultibandInputs& MultibandInputStage::nextFrame() noexcept
{
    // Start-up advances per frame handed out, not per frame split, so running ahead does not
    // shorten it.
    advanceWarmup (true);

    if (aheadRead >= aheadFill && blockSplit < blockFrames)
        splitAhead();

    // Past the frames beginFrames announced the last frame is given again rather than reading beyond them.
    if (aheadFill == 0)
        return emptyFrame;

    // After a last run of 22 frames, further calls keep giving index 21.
    return ahead[(size_t) std::min (aheadRead++, aheadFill - 1)];
}

MultibandInputs MultibandInputStage::prepareMultibandInputs (const float* sample, float threshold, float drive,
                                                             float toneBalance, float reductionScale, int family,
                                                             bool useMath, const MultibandParameterSnapshot& record) noexcept
{
    if (! record.tone.load())
    {
        advanceWarmup (false);

        // Each band carries the whole unsplit sample and the plain stage threshold. The crossover
        // is not run, and the last operating point stays as it was.
        MultibandInputs neutral;
        for (size_t k = 0; k < MultibandInputs::numBands; ++k)
        {
            neutral.bandSamples[k] = { sample[0], sample[1] };
            neutral.bandThresholds[k] = threshold;
            neutral.toneWeights[k] = 1.0f;
        }
        return neutral;
    }

    setOperatingPoint (threshold, drive, reductionScale, family, useMath, record);
    return splitFrame (sample, toneBalance);
}

void MultibandInputStage::publishOperatingPointTo (const PublishedOperatingPoint& target) noexcept
{
    const auto complete = target.family != nullptr && target.driveDb != nullptr && target.reduction != nullptr
                       && target.useMath != nullptr && target.published != nullptr;
    publishedPoint = complete ? target : PublishedOperatingPoint {};
}

void MultibandInputStage::invalidateOperatingPoint() noexcept
{
    // Clears the flags alone; the last values stay readable beside them.
    lastValid.store (false, std::memory_order_relaxed);

    if (publishedPoint.published != nullptr)
        publishedPoint.published->store (false, std::memory_order_relaxed);
}

MultibandInputStage::OperatingPoint MultibandInputStage::getOperatingPoint() const noexcept
{
    return { lastReduction.load (std::memory_order_relaxed), lastDriveDb.load (std::memory_order_relaxed),
             lastFamily.load (std::memory_order_relaxed), lastUseMath.load (std::memory_order_relaxed),
             lastValid.load (std::memory_order_relaxed) };
}
