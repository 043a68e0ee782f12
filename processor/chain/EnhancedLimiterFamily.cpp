/*
 * Turns two channels of samples into limiter gains. Magnitudes enter the look-ahead ring, their
 * window peak is divided by the threshold, raised by a running average, linked across the channels
 * and smoothed into an envelope whose inverse is the gain. One route does this frame by frame;
 * processBlock takes it while a live chain warms up and then hands the rest to runFast, which
 * finds all peaks of the run before any envelope. The routes share ring, hold, average and
 * envelopes, so each must leave them as the other expects. Lengths are reserved and block settings
 * set beforehand.
 */
#include "processor/chain/EnhancedLimiterFamily.h"

#include "processor/chain/ChainMath.h"
#include "processor/chain/LookaheadDetector.h"
#include "processor/chain/VectorPaths.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>

#if defined(__SSE2__)
 #include <emmintrin.h>
#endif

EnhancedLimiterFamily::EnhancedLimiterFamily (IxenSlidingMaxBank& bankToUse, DetectionMode modeToUse)
    : bank (bankToUse), mode (modeToUse)
{
}

void EnhancedLimiterFamily::reserve (int workLength, int ringLength)
{
    ring.reserve (2, ringLength);
    hold.reserve (workLength);
    average.reserve (workLength);
}

namespace
{
[[gnu::always_inline]] inline float enhancedMagnitude (float x) noexcept
{
    // A NaN counts as silence: in the average's running sum it would stay for good, since
    // subtracting it later gives NaN again. Infinity passes through and is dealt with at the
    // envelope.
    return std::isnan (x) ? 0.0f : std::abs (x);
}

[[gnu::always_inline]] inline void linkEnhancedLevels (float& left, float& right, float link) noexcept
{
    // Above 1 the blend would overshoot the louder level. Levels 2 and 1 with a link of 0.5 become
    // 2 and 1.5; with a link of 1 both become 2.
    const auto amount = std::min (link, 1.0f);
    const auto loudest = std::max ({ left, right, 0.0f });
    left = (1.0f - amount) * left + amount * loudest;
    right = (1.0f - amount) * right + amount * loudest;
}

// One channel's envelope step towards `level`; returns the gain.
template <ChainMath::Form form = ChainMath::Form::vector>
[[gnu::always_inline]] inline float followEnhancedEnvelope (float& envelope, float level, float attackCoeff, float releaseCoeff) noexcept
{
    // The coefficient is the share of the old envelope that is kept: with 0.9, an envelope of 1
    // and a level of 2 step to 1.1.
    const auto coeff = ChainMath::chooseAbove<form> (level, envelope, attackCoeff, releaseCoeff);
    envelope = coeff * envelope + (1.0f - coeff) * level;

    // Taken before the reset below, so this frame's gain still belongs to the stepped envelope and
    // only the next frame starts from zero.
    const auto gain = ChainMath::gainOfEnvelope<form> (envelope);
    if (! std::isfinite (envelope))
        envelope = 0.0f;   // an envelope at infinity would hold the gain at 1 for good

    return gain;
}
} // namespace

void EnhancedLimiterFamily::updateCoefficients (const Settings& settings) noexcept
{
    // The rate is part of the test because setSampleRate only stores it. Its cached copy starts at
    // 0, so the first call at a real rate computes both coefficients.
    if (settings.attackMs != cachedAttackMs || settings.releaseMs != cachedReleaseMs || sampleRate != cachedRate)
    {
        cachedAttackMs = settings.attackMs;
        cachedReleaseMs = settings.releaseMs;
        cachedRate = sampleRate;
        attackCoeff = ChainMath::riseCoefficientSingle (settings.attackMs, sampleRate);
        releaseCoeff = ChainMath::riseCoefficientSingle (settings.releaseMs, sampleRate);
    }
}

PassResult EnhancedLimiterFamily::enhancedLocalFullSidechainPass (float left, float right, const Settings& settings) noexcept
{
    updateCoefficients (settings);

    PassResult result;
    const float input[2] = { left, right };
    const auto length = ring.getLength();
    // At least one sample and at most the whole ring, so one added length is enough to wrap the
    // read index below.
    const auto window = length > 0 ? std::max (1, std::min (settings.lookahead, length)) : 1;
    const auto warmingUp = LookaheadDetector::usesMaxFilter (mode, settings.maxFilterOn, warmupCounter);
    std::array<float, 2> delayed {}, levels {};

    for (int c = 0; c < 2; ++c)
    {
        const auto x = enhancedMagnitude (input[c]);
        auto peak = x;

        if (length > 0 && ring.hasChannel (c))
        {
            const auto w = ring.takeWritePosition (c, mode == DetectionMode::shadow || settings.bufferDefense);
            // The delayed sample is fetched before the new one is written. With length 8, w = 2
            // and a window of 8 the index wraps to 2, the very slot about to be overwritten; a
            // window of 5 reads slot 5.
            auto index = w - window;
            if (index < 0)
                index += length;

            // The ring holds magnitudes, so the output made from this value carries no sign of the
            // input.
            delayed[(size_t) c] = ring.sample (c, index);
            ring.readPosition[(size_t) c] = index + 1 < length ? index + 1 : 0;
            ring.write (c, x);

            // A tracking detector is fed even when the peak hold replaces its result below, so
            // that it already knows the ring's contents when its maximum is first used.
            if (LookaheadDetector::tracksSlidingMaximum (mode))
                peak = bank.feedRetained (ring.detectorHandle(), c, window, x, ring.getReadPointer (c), length,
                                          ring.writePosition[(size_t) c]);
        }

        if (warmingUp)
            peak = hold.process (bank, c, x, settings.maxFilterLength, settings.holdSamples);

        // From here on 1 means the threshold: a peak of 1 over a threshold of 0.5 is level 2, and
        // an envelope settled there gives a gain of 0.5.
        levels[(size_t) c] = peak / settings.threshold;
    }

    // Averaging comes before linking, so each channel's history holds its own level and not the
    // linked one. The run forms below keep this order.
    average.apply (levels, settings.averageSize, settings.averageWeight);

    if (settings.link > 0.0f)
        linkEnhancedLevels (levels[0], levels[1], settings.link);

    for (int c = 0; c < 2; ++c)
    {
        const auto level = levels[(size_t) c];
        detectorLevels[(size_t) c] = level;
        const auto gain = followEnhancedEnvelope (envelope[(size_t) c], level, attackCoeff, releaseCoeff);

        result.gain (0, c) = gain;
        result.output (0, c) = settings.driveGain * gain * delayed[(size_t) c];
    }

    LookaheadDetector::countWarmup (mode, settings.maxFilterOn, warmupCounter);

    return result;
}

// Does the block in up to two parts: warm-up frames singly, then the remainder either through
// runFast or, when the state does not suit it, through the base class. i counts the frames already
// done, and the second part starts there.
void EnhancedLimiterFamily::processBlock (const float* left, const float* right, int numFrames, float* leftGains, float* rightGains) noexcept
{
    if (numFrames <= 0)
        return;

    const auto& settings = blockSettings;
    const auto length = ring.getLength();
    const auto held = mode == DetectionMode::shadow || settings.maxFilterOn;
    const auto tracking = LookaheadDetector::tracksSlidingMaximum (mode);
    auto* detectors = bank.detectorsOf (ring.detectorHandle(), 2);
    auto i = 0;

    // Warm-up frames take the peak hold and move the warm-up count: frame by frame.
    if (! held)
        for (; i < numFrames && warmupCounter < LookaheadDetector::warmupSamples; ++i)
        {
            const auto result = enhancedLocalFullSidechainPass (left[i], right[i], settings);
            leftGains[i] = result.gain (0, 0);
            rightGains[i] = result.gain (0, 1);
        }

    // Begun after the warm-up frames because they move the average's sums and positions
    // themselves. The run carries these until runFast returns them through average.end.
    auto averageRun = average.begin (settings.averageSize, settings.averageWeight);
    const auto detectorsReady = detectors != nullptr && detectors[0].getCapacity() >= 1 && detectors[1].getCapacity() >= 1;
    // runFast averages either both channels or neither, so a single active channel takes the
    // general route. Detectors matter only when tracking; otherwise the peaks come from the hold.
    const auto runsFast = length > 0 && ring.getNumChannels() >= 2 && (detectorsReady || ! tracking)
                       && (averageRun.numActive == 0 || averageRun.numActive == 2);

    if (! runsFast)
    {
        LimiterStage::processBlock (left + i, right + i, numFrames - i, leftGains + i, rightGains + i);
        return;
    }

    // The warm-up may have used up the block, and peaksOf reads its first value without a test, so
    // an empty run must not go on.
    if (i >= numFrames)
        return;

    // The single-frame route refreshes the coefficients itself; the run forms only read them, so
    // this has to come first.
    updateCoefficients (settings);
    const auto window = std::max (1, std::min (settings.lookahead, length));
    const auto count = numFrames - i;
    left += i;
    right += i;
    leftGains += i;
    rightGains += i;

    // Averaging and linking become template arguments, which keeps both decisions out of the loop
    // over frames.
    if (averageRun.numActive > 0)
        settings.link > 0.0f ? runFast<true, true> (left, right, count, window, detectors, held, averageRun, leftGains, rightGains)
                             : runFast<true, false> (left, right, count, window, detectors, held, averageRun, leftGains, rightGains);
    else
        settings.link > 0.0f ? runFast<false, true> (left, right, count, window, detectors, held, averageRun, leftGains, rightGains)
                             : runFast<false, false> (left, right, count, window, detectors, held, averageRun, leftGains, rightGains);
}

void EnhancedLimiterFamily::peaksOf (int channel, float* values, int numFrames, int window, IxenSlidingMax* detectors, bool held) noexcept
{
    const auto length = ring.getLength();
    ring.takeWritePosition (channel, mode == DetectionMode::shadow || blockSettings.bufferDefense);
    ring.write (channel, values[0]);

    // The first frame through the bank, which rebuilds a detector whose window changed; after it the detector's
    // window is the one asked for, and the rest of the run is pushed into it directly. With the hold the look-ahead
    // maxima are not read, but a live detector must still follow the ring.
    const auto tracking = LookaheadDetector::tracksSlidingMaximum (mode);
    const auto firstPeak = tracking ? bank.feedRetained (ring.detectorHandle(), channel, window, values[0], ring.getReadPointer (channel),
                                                         length, ring.writePosition[(size_t) channel])
                                    : values[0];

    // The rest of the run in whole copies; the write position is inside the ring after the first write.
    auto& position = ring.writePosition[(size_t) channel];
    position = ChainMath::copyIntoRing (ring.getWritePointer (channel), length, position, values + 1, numFrames - 1);

    if (! held)
    {
        // The maxima replace their own input. The first peak is stored only here because the held
        // route still needs the magnitude in values[0].
        detectors[channel].pushRun (values + 1, numFrames - 1, values + 1);
        values[0] = firstPeak;
        return;
    }

    if (tracking)
    {
        // These maxima are dropped into a scratch array so that values keeps the magnitudes for
        // the hold below. A run of 600 frames pushes 599 values in pieces of 256, 256 and 87.
        float unread[256];

        for (int i = 1; i < numFrames; i += (int) std::size (unread))
            detectors[channel].pushRun (values + i, std::min (numFrames - i, (int) std::size (unread)), unread);
    }

    hold.processRun (bank, channel, values, numFrames, blockSettings.maxFilterLength, blockSettings.holdSamples, values);
}

#if defined(__SSE2__)
// The envelopes of a run with both channels in the lanes of one register, each lane the plain form's operations in
// its order. Inlined: its caller's state stays in registers.
template <bool averaging, bool linking>
[[gnu::always_inline]] inline void EnhancedLimiterFamily::followInLanes (int numFrames, RunningAverageStage<2>::Run& run, float* leftGains,
                                                                        float* rightGains) noexcept
{
    // Working copies of sum, position and data pointer; they go back into the run after the loop.
    auto averageLeft = run.channels[0], averageRight = run.channels[1];
    const auto n = run.n;
    const auto link = blockSettings.link;

    const auto threshold = _mm_set1_ps (blockSettings.threshold);
    const auto size = _mm_set1_ps ((float) n);
    const auto weight = _mm_set1_ps (run.weight), remainder = _mm_set1_ps (1.0f - run.weight);
    const auto one = _mm_set1_ps (1.0f), infinity = _mm_set1_ps (std::numeric_limits<float>::infinity());
    const auto magnitudeMask = _mm_castsi128_ps (_mm_set1_epi32 (0x7fffffff));
    const auto attack = _mm_set1_ps (attackCoeff), release = _mm_set1_ps (releaseCoeff);
    const auto attackRest = _mm_set1_ps (1.0f - attackCoeff), releaseRest = _mm_set1_ps (1.0f - releaseCoeff);
    // Lane 0 is left and lane 1 is right. The upper two lanes are padding, and whatever they
    // compute is never read back into the state.
    auto envelopes = _mm_setr_ps (envelope[0], envelope[1], 0.0f, 0.0f);
    auto sums = _mm_setr_ps (averageLeft.sum, averageRight.sum, 0.0f, 0.0f);
    auto levels = _mm_setzero_ps();

    const auto follow = [&] (int i, float peakLeft, float peakRight) __attribute__ ((always_inline))
    {
        levels = _mm_div_ps (_mm_setr_ps (peakLeft, peakRight, 0.0f, 0.0f), threshold);

        if constexpr (averaging)
        {
            // The slot at the position holds the value that leaves the sum, so it is read before
            // the new level overwrites it. The level stored is the one before raising, which keeps
            // the average from feeding on itself.
            const auto oldest = _mm_setr_ps (averageLeft.data[averageLeft.position], averageRight.data[averageRight.position], 0.0f, 0.0f);
            averageLeft.data[averageLeft.position] = _mm_cvtss_f32 (levels);
            averageRight.data[averageRight.position] = _mm_cvtss_f32 (_mm_shuffle_ps (levels, levels, 1));
            averageLeft.position = RunningAverageStage<2>::nextPosition (averageLeft.position, n);
            averageRight.position = RunningAverageStage<2>::nextPosition (averageRight.position, n);

            sums = _mm_add_ps (_mm_sub_ps (sums, oldest), levels);
            // With n = 4, a sum of 8 and a weight of 0.5, a level of 1 becomes 0.5 * 2 + 0.5 * 1 =
            // 1.5, while a level of 3 would drop to 2.5 and so stays at 3.
            const auto raised = _mm_add_ps (_mm_div_ps (_mm_mul_ps (weight, sums), size), _mm_mul_ps (remainder, levels));
            // The operand order matters: when either value is NaN this instruction returns the
            // second one, just as the comparison would.
            levels = _mm_max_ps (raised, levels);   // raised > level ? raised : level
        }

        if constexpr (linking)
        {
            // Goes through the scalar helper, so both run forms and the single-frame pass link
            // with the same arithmetic.
            auto l = _mm_cvtss_f32 (levels), r = _mm_cvtss_f32 (_mm_shuffle_ps (levels, levels, 1));
            linkEnhancedLevels (l, r, link);
            levels = _mm_setr_ps (l, r, 0.0f, 0.0f);
        }

        // followEnhancedEnvelope in each lane. Both candidate steps are computed and one is chosen, which keeps the
        // comparison off the path from one envelope to the next.
        const auto rising = _mm_cmpgt_ps (levels, envelopes);
        const auto attacked = _mm_add_ps (_mm_mul_ps (attack, envelopes), _mm_mul_ps (attackRest, levels));
        const auto released = _mm_add_ps (_mm_mul_ps (release, envelopes), _mm_mul_ps (releaseRest, levels));
        envelopes = _mm_or_ps (_mm_and_ps (rising, attacked), _mm_andnot_ps (rising, released));

        // Divides in both lanes whatever the envelope. An envelope of 0 gives infinity here, which
        // the mask below discards in favour of a gain of 1.
        const auto inverse = _mm_div_ps (one, envelopes);
        // Strictly between 1 and infinity: an envelope of 2 gives 0.5, while 1 or less, infinity
        // and NaN all give a gain of 1.
        const auto limiting = _mm_and_ps (_mm_cmpgt_ps (envelopes, one), _mm_cmplt_ps (envelopes, infinity));
        const auto gains = _mm_or_ps (_mm_and_ps (limiting, inverse), _mm_andnot_ps (limiting, one));
        // Infinity and NaN both fail the comparison and become 0. This has to follow the gains, as
        // in the scalar form, which also resets the envelope last.
        envelopes = _mm_and_ps (envelopes, _mm_cmplt_ps (_mm_and_ps (envelopes, magnitudeMask), infinity));

        // Replaces this frame's peaks, which were already passed in by value.
        _mm_store_ss (leftGains + i, gains);
        _mm_store_ss (rightGains + i, _mm_shuffle_ps (gains, gains, 1));
    };

    for (int i = 0; i < numFrames; ++i)
        follow (i, leftGains[i], rightGains[i]);

    // Puts the state back where the next block or single frame looks for it; levels still holds
    // the last frame's values after averaging and linking.
    float lanes[4];
    _mm_storeu_ps (lanes, envelopes);
    envelope = { lanes[0], lanes[1] };
    _mm_storeu_ps (lanes, levels);
    detectorLevels = { lanes[0], lanes[1] };
    _mm_storeu_ps (lanes, sums);
    averageLeft.sum = lanes[0];
    averageRight.sum = lanes[1];

    // Without averaging the sums and positions have not moved, so the run has nothing to take
    // back.
    if constexpr (averaging)
    {
        run.channels[0] = averageLeft;
        run.channels[1] = averageRight;
    }
}
#endif

// The envelopes of a run channel by channel, as targets without vector registers run them.
template <bool averaging, bool linking>
[[gnu::noinline]] void EnhancedLimiterFamily::followEachChannel (int numFrames, RunningAverageStage<2>::Run& run, float* leftGains,
                                                                float* rightGains) noexcept
{
    // Scalar counterpart of followInLanes with the same steps and the same state left behind; a
    // change to the arithmetic of one belongs in the other too.
    auto averageLeft = run.channels[0], averageRight = run.channels[1];
    const auto n = run.n;
    const auto link = blockSettings.link;
    auto levelLeft = 0.0f, levelRight = 0.0f;

    const auto threshold = blockSettings.threshold;
    const auto weight = run.weight;
    // Held in locals during the loop, so the float writes to the gain arrays cannot force a reload
    // of the members on each frame.
    auto envelopeLeft = envelope[0], envelopeRight = envelope[1];

    const auto follow = [&] (int i, float peakLeft, float peakRight)
    {
        levelLeft = peakLeft / threshold;
        levelRight = peakRight / threshold;

        if constexpr (averaging)
        {
            levelLeft = RunningAverageStage<2>::step (averageLeft, n, weight, levelLeft);
            levelRight = RunningAverageStage<2>::step (averageRight, n, weight, levelRight);
        }

        if constexpr (linking)
            linkEnhancedLevels (levelLeft, levelRight, link);

        // The link above has already used both levels, so the order of the two channels no longer
        // matters here.
        leftGains[i] = followEnhancedEnvelope<ChainMath::Form::plain> (envelopeLeft, levelLeft, attackCoeff, releaseCoeff);
        rightGains[i] = followEnhancedEnvelope<ChainMath::Form::plain> (envelopeRight, levelRight, attackCoeff, releaseCoeff);
    };

    for (int i = 0; i < numFrames; ++i)
        follow (i, leftGains[i], rightGains[i]);

    envelope = { envelopeLeft, envelopeRight };
    detectorLevels = { levelLeft, levelRight };

    if constexpr (averaging)
    {
        run.channels[0] = averageLeft;
        run.channels[1] = averageRight;
    }
}

template <bool averaging, bool linking>
void EnhancedLimiterFamily::runFast (const float* left, const float* right, int numFrames, int window, IxenSlidingMax* detectors, bool held,
                                     RunningAverageStage<2>::Run& run, float* leftGains, float* rightGains) noexcept
{
    const auto length = ring.getLength();

    // The magnitudes first, into the gain arrays: each frame reads its own before it writes its gains.
    LookaheadDetector::magnitudesOf (left, numFrames, leftGains);
    LookaheadDetector::magnitudesOf (right, numFrames, rightGains);

    // The peaks of the whole run, in place of the magnitudes; then the envelopes.
    peaksOf (0, leftGains, numFrames, window, detectors, held);
    peaksOf (1, rightGains, numFrames, window, detectors, held);

#if defined(__SSE2__)
    // The lanes are compiled in only with SSE2 and can still be declined at run time, so either
    // form may follow the other from one block to the next.
    if (VectorPaths::allowed())
        followInLanes<averaging, linking> (numFrames, run, leftGains, rightGains);
    else
#endif
        followEachChannel<averaging, linking> (numFrames, run, leftGains, rightGains);

    if constexpr (averaging)
        average.end (run);

    // Leaves the read position where the single-frame pass would have left it after the last
    // frame. With length 8, window 5 and a write position of 0, the last write was slot 7, the
    // delayed sample is slot 2 and the read position becomes 3.
    for (int c = 0; c < 2; ++c)
    {
        const auto written = ring.writePosition[(size_t) c];
        auto index = (written == 0 ? length : written) - 1 - window;
        if (index < 0)
            index += length;

        ring.readPosition[(size_t) c] = index + 1 < length ? index + 1 : 0;
    }
}

// Both callers also clear the hold and the average; this alone leaves the look-ahead ring, the
// envelopes and the warm-up count as they are.
void EnhancedLimiterFamily::zeroRunningState() noexcept
{
    hold.zero();
    average.zero();
}

// Returns the stage to silence without touching settings or coefficients, which depend only on
// times and rate and stay valid.
void EnhancedLimiterFamily::resetSidechainState (int workLength) noexcept
{
    ring.clear();
    hold.clear (bank);
    average.clear();
    // The detector entry is emptied along with the ring, since maxima of samples that are gone
    // would otherwise keep the gain down.
    bank.emptyEntry (ring.detectorHandle());
    ring.zeroPositions();
    zeroRunningState();
    envelope = {};
    detectorLevels = {};
    heldMaxFilterLength = workLength;
    heldAverageSize = workLength;
    // Sends a live chain back through the warm-up frames, because its detectors have to follow the
    // ring afresh.
    warmupCounter = 0;
}

bool EnhancedLimiterFamily::applyLengths (int maxFilterLength, int averageSize) noexcept
{
    // Unchanged lengths must leave the state alone, or repeated calls would keep restarting the
    // hold and the average.
    if (maxFilterLength == heldMaxFilterLength && averageSize == heldAverageSize)
        return false;

    heldMaxFilterLength = maxFilterLength;
    heldAverageSize = averageSize;
    zeroRunningState();
    hold.clear (bank);
    average.clear();
    // Tells the caller that the hold and average were restarted. The envelopes were not, so the
    // gain moves on from its present value.
    return true;
}
