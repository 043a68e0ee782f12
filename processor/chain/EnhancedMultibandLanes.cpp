/*
 * Turns one frame of eight band samples into eight gains of at most 1. process() takes magnitudes,
 * gets each lane's peak from the look-ahead ring or else from the hold stage, scales it by the
 * band threshold, and passes it through the average and the link into an envelope whose reciprocal
 * is the gain. The ring, hold, average and envelope carry state between frames, so frames must
 * arrive in order. The coefficients depend on the sample rate, so setTiming() has to run again
 * after setSampleRate(). The bank is held by reference and must outlive the object.
 */
#include "processor/chain/EnhancedMultibandLanes.h"

#include "processor/chain/ChainMath.h"
#include "processor/chain/FourLanes.h"
#include "processor/chain/LookaheadDetector.h"

#include <cmath>

EnhancedMultibandLanes::EnhancedMultibandLanes (IxenSlidingMaxBank& bankToUse, DetectionMode modeToUse)
    : bank (bankToUse), mode (modeToUse)
{
}

void EnhancedMultibandLanes::reserve (int workLength, int laneLength)
{
    ring.reserve (laneLength);
    hold.reserve (workLength);
    average.reserve (workLength);
}

void EnhancedMultibandLanes::setTiming (const MultibandTimingParameters& timing, bool spreadOn) noexcept
{
    for (size_t lane = 0; lane < (size_t) numLanes; ++lane)
    {
        // Without the spread all lanes take the times of band 0; with it lanes 0 and 1 use band 0,
        // and lanes 6 and 7 band 3.
        const auto band = spreadOn ? lane / 2 : 0;
        attackCoeff[lane] = ChainMath::riseCoefficientSingle (timing.attackMs[band], sampleRate);
        releaseCoeff[lane] = ChainMath::riseCoefficientSingle (timing.releaseMs[band], sampleRate);
    }
}

PassResult EnhancedMultibandLanes::process (const MultibandInputs& inputs, const EnhancedLimiterFamily::Settings& settings,
                                            bool spreadOn) noexcept
{
    using namespace FourLanes;

    PassResult result;
    const auto plan = ring.plan (settings.lookahead, mode == DetectionMode::shadow, warmupCounter < LookaheadDetector::warmupSamples,
                                 settings.maxFilterOn, settings.bufferDefense);
    alignas (16) std::array<float, numLanes> magnitudes {}, levels {};
    const auto* samples = inputs.bandSamples[0].data();   // lane order

    for (size_t half = 0; half < 2; ++half)
    {
        const auto x = load (samples + 4 * half);
        // x == x fails only for NaN, so a NaN sample counts as 0 and does not lodge in the
        // recursive envelope.
        store (magnitudes.data() + 4 * half, select (x == x, FourLanes::abs (x), splat (0.0f)));
    }

    if (! ring.stepLanes (bank, plan, magnitudes, levels, spreadOn))
        for (int lane = 0; lane < numLanes; ++lane)
            levels[(size_t) lane] = hold.process (bank, lane, magnitudes[(size_t) lane], settings.maxFilterLength, settings.holdSamples);

    const auto& t = inputs.bandThresholds;
    const auto one = splat (1.0f);
    // From here 1.0 means "at the threshold": a peak of 0.5 over a threshold of 0.25 gives 2.0,
    // and an envelope settled there gives a gain of 0.5.
    store (levels.data(), load (levels.data()) * (one / Floats { t[0], t[0], t[1], t[1] }));
    store (levels.data() + 4, load (levels.data() + 4) * (one / Floats { t[2], t[2], t[3], t[3] }));

    average.apply (levels, settings.averageSize, settings.averageWeight);

    const auto link = splat (settings.link);

    for (size_t half = 0; half < 2; ++half)
    {
        const auto at = 4 * half;
        auto level = load (levels.data() + at);

        // Raises a channel to at least link times its partner and never lowers it: 2.0 and 0.5 at
        // link 0.5 become 2.0 and 1.0.
        if (settings.link > 0.0f)
            level = FourLanes::max (level, link * swapPairs (level));

        const auto previous = load (envelope.data() + at);
        const auto coeff = select (previous < level, load (attackCoeff.data() + at), load (releaseCoeff.data() + at));
        // The coefficient is the share of the old envelope that stays: previous 0, level 2 and
        // coefficient 0.75 give 0.5.
        const auto env = coeff * previous + (one - coeff) * level;
        store (envelope.data() + at, env);
        store (result.bandGains.data() + at, select (env > one, one / env, one));
    }

    LookaheadDetector::countWarmup (mode, settings.maxFilterOn, warmupCounter);

    return result;
}

void EnhancedMultibandLanes::zeroLaneStates() noexcept
{
    ring.zeroPositions();
    hold.zero();
    average.zero();
    envelope = {};
}

void EnhancedMultibandLanes::resetSidechainState (int workLength) noexcept
{
    ring.clear();
    hold.clear (bank);
    average.clear();
    bank.emptyEntry (ring.detectorHandle());
    zeroLaneStates();
    // applyLengths() compares against these, so the next call with other lengths restarts the hold
    // and the average once more.
    heldMaxFilterLength = workLength;
    heldAverageSize = workLength;
    warmupCounter = 0;
}

// Returns true when the hold and the average were restarted. The ring, the envelopes and the
// warm-up count run on, and the lengths themselves reach the stages through the settings given to
// process().
bool EnhancedMultibandLanes::applyLengths (int maxFilterLength, int averageSize) noexcept
{
    if (maxFilterLength == heldMaxFilterLength && averageSize == heldAverageSize)
        return false;

    heldMaxFilterLength = maxFilterLength;
    heldAverageSize = averageSize;
    hold.clear (bank);
    hold.zero();
    average.clear();
    average.zero();
    return true;
}
