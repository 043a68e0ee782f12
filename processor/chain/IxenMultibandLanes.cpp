/*
 * Turns the band samples of one or several frames into eight gains of at most 1 per frame.
 * process() serves one frame, and processRun() works lane by lane over a run or falls back to
 * process(). Both share detectorLevels(), followEnvelope() and gainOfEnvelopes(), so a change
 * there reaches both paths. The ring, smoothing filters and envelopes carry state, so frames must
 * come in order. The warm-up count belongs to the caller, and both paths advance it.
 */
#include "processor/chain/IxenMultibandLanes.h"

#include "processor/chain/ChainMath.h"
#include "processor/chain/FourLanes.h"
#include "processor/chain/LookaheadDetector.h"

#include <cmath>

IxenMultibandLanes::IxenMultibandLanes (IxenSlidingMaxBank& bankToUse, DetectionMode modeToUse,
                                        juce::dsp::IIR::Coefficients<float>::Ptr smoothingCoefficients)
    : bank (bankToUse), mode (modeToUse)
{
    for (auto& filter : smoothingFilters)
    {
        // All lanes refer to one coefficient object but keep their own filter state, so writing to
        // that object changes every lane.
        filter.coefficients = smoothingCoefficients;
        filter.reset();
    }
}

void IxenMultibandLanes::reserve (int laneLength)
{
    ring.reserve (laneLength);

    // A later setUpMaxFilters() with a length of up to 512 then allocates nothing.
    for (auto& filter : maxFilters)
        filter.reserve (512);
}

void IxenMultibandLanes::setTiming (const MultibandTimingParameters& timing, bool spreadOn) noexcept
{
    for (size_t lane = 0; lane < (size_t) numLanes; ++lane)
    {
        const auto band = spreadOn ? lane / 2 : 0;

        // A time of zero or less leaves the coefficient from before in place; it does not make the
        // envelope instant.
        if (timing.attackMs[band] > 0.0f)
            followers.attackCoeff[lane] = ChainMath::onePoleCoefficient (timing.attackMs[band], sampleRate);
        if (timing.releaseMs[band] > 0.0f)
            followers.releaseCoeff[lane] = ChainMath::onePoleCoefficient (timing.releaseMs[band], sampleRate);
    }
}

// Sets one pair of times for all lanes, until setTiming() replaces it wherever its band times are
// positive.
void IxenMultibandLanes::setEnvelopeTimes (float attackMs, float releaseMs) noexcept
{
    if (attackMs > 0.0f)
        followers.attackCoeff.fill (ChainMath::onePoleCoefficient (attackMs, sampleRate));
    if (releaseMs > 0.0f)
        followers.releaseCoeff.fill (ChainMath::onePoleCoefficient (releaseMs, sampleRate));
}

PassResult IxenMultibandLanes::process (const MultibandInputs& inputs, const IxenPassOneFamily::Settings& settings,
                                        bool spreadOn, int& warmupCounter) noexcept
{
    using namespace FourLanes;

    PassResult result;
    const auto plan = ring.plan (settings.lookahead, mode == DetectionMode::shadow, warmupCounter < LookaheadDetector::warmupSamples,
                                 settings.maxFilterOn, settings.bufferDefense);

    // Lane = 2 x band + channel is also the order of the band samples in memory. A NaN sample is silence.
    alignas (16) std::array<float, numLanes> magnitudes {}, levels {};
    const auto* samples = inputs.bandSamples[0].data();

    for (size_t half = 0; half < 2; ++half)
    {
        const auto x = load (samples + 4 * half);
        store (magnitudes.data() + 4 * half, select (x == x, FourLanes::abs (x), splat (0.0f)));
    }

    // With the spread off only filters 0 and 1 run, each called four times a frame, so a hold of
    // 20 calls lasts five frames instead of twenty.
    if (! ring.stepLanes (bank, plan, magnitudes, levels, spreadOn))
    {
        // Without the spread, the channel's filter takes the four bands of that channel in turn.
        for (int lane = 0; lane < numLanes; ++lane)
            levels[(size_t) lane] = maxFilters[(size_t) (spreadOn ? lane : lane % 2)].process (magnitudes[(size_t) lane]);
    }

    finishFrame (levels, inputs, settings, result);
    LookaheadDetector::countWarmup (mode, settings.maxFilterOn, warmupCounter);

    return result;
}

namespace
{
FourLanes::Floats followEnvelope (FourLanes::Floats level, FourLanes::Floats previous, FourLanes::Floats attack, FourLanes::Floats release) noexcept
{
    const auto coeff = FourLanes::select (level > previous, attack, release);
    // The coefficient is the share of the distance that remains: level 2, previous 0 and
    // coefficient 0.75 give 2 + 0.75 x (0 - 2) = 0.5. When level and previous are equal the choice
    // of coefficient has no effect.
    return level + coeff * (previous - level);
}

FourLanes::Floats gainOfEnvelopes (FourLanes::Floats envelope) noexcept
{
    using namespace FourLanes;
    // An envelope of 2 gives 0.5, and one up to 1 gives 1. Infinity and NaN fail the comparisons
    // and also give 1. The division runs for every element, but its result for an envelope of 0 is
    // discarded.
    return select ((envelope > splat (1.0f)) & (envelope <= splat (FLT_MAX)), splat (1.0f) / envelope, splat (1.0f));
}
} // namespace

void IxenMultibandLanes::processRun (const MultibandInputs* const* frames, int numFrames, const IxenPassOneFamily::Settings& settings,
                                     bool spreadOn, int& warmupCounter, PassResult* results) noexcept
{
    using namespace FourLanes;

    const auto plan = ring.plan (settings.lookahead, mode == DetectionMode::shadow, warmupCounter < LookaheadDetector::warmupSamples,
                                 settings.maxFilterOn, settings.bufferDefense);

    // The local arrays below hold maxRun frames, so a longer run must take the frame-by-frame
    // path.
    if (numFrames > maxRun || ! ring.takesRuns (bank, plan))
    {
        for (int i = 0; i < numFrames; ++i)
            results[i] = process (*frames[i], settings, spreadOn, warmupCounter);
        // process() has already counted these frames, so the count at the end must not be reached.
        return;
    }

    // Lane by lane: the magnitudes of the run, then their peaks.
    alignas (16) float lanes[numLanes][maxRun];

    for (int i = 0; i < numFrames; ++i)
    {
        alignas (16) std::array<float, numLanes> magnitudes;
        const auto* samples = frames[i]->bandSamples[0].data();

        for (size_t half = 0; half < 2; ++half)
        {
            const auto x = load (samples + 4 * half);
            store (magnitudes.data() + 4 * half, select (x == x, FourLanes::abs (x), splat (0.0f)));
        }

        // Turned from frame order to lane order, because the ring takes the consecutive values of
        // one lane.
        for (int lane = 0; lane < numLanes; ++lane)
            lanes[lane][i] = magnitudes[(size_t) lane];
    }

    // Source and destination are the same row: the peaks replace the magnitudes.
    for (int lane = 0; lane < numLanes; ++lane)
        ring.stepLaneRun (bank, lane, lanes[lane], numFrames, lanes[lane]);

    // Every frame's detector levels first, then the envelopes frame after frame, kept in registers for the run.
    alignas (16) std::array<float, numLanes> levels[maxRun];

    for (int i = 0; i < numFrames; ++i)
    {
        for (int lane = 0; lane < numLanes; ++lane)
            levels[i][(size_t) lane] = lanes[lane][i];

        // Has to go in frame order, since the smoothing filters carry state from one frame to the
        // next. Each frame brings its own thresholds, which may differ within the run.
        detectorLevels (levels[i], *frames[i], settings);
    }

    auto* envelopes = followers.envelope.data();
    Floats envelope[2] { load (envelopes), load (envelopes + 4) };
    const Floats attack[2] { load (followers.attackCoeff.data()), load (followers.attackCoeff.data() + 4) };
    const Floats release[2] { load (followers.releaseCoeff.data()), load (followers.releaseCoeff.data() + 4) };

    for (int i = 0; i < numFrames; ++i)
    {
        results[i] = {};

        for (size_t half = 0; half < 2; ++half)
        {
            envelope[half] = followEnvelope (load (levels[i].data() + 4 * half), envelope[half], attack[half], release[half]);
            store (results[i].bandGains.data() + 4 * half, gainOfEnvelopes (envelope[half]));
        }
    }

    // The next call starts from the stored envelopes, so without this the whole run would be lost
    // to them.
    store (envelopes, envelope[0]);
    store (envelopes + 4, envelope[1]);
    LookaheadDetector::countWarmup (mode, settings.maxFilterOn, warmupCounter, numFrames);
}

// Works on the levels in place, in a fixed order: scale by the threshold, drop unusable values,
// smooth, link. Linking comes last so that a level raised by the partner channel does not enter
// this lane's smoothing filter.
void IxenMultibandLanes::detectorLevels (std::array<float, numLanes>& levels, const MultibandInputs& inputs,
                                         const IxenPassOneFamily::Settings& settings) noexcept
{
    using namespace FourLanes;

    const auto& t = inputs.bandThresholds;
    const Floats scale[2] { splat (1.0f) / Floats { t[0], t[0], t[1], t[1] }, splat (1.0f) / Floats { t[2], t[2], t[3], t[3] } };

    for (size_t half = 0; half < 2; ++half)
    {
        const auto level = load (levels.data() + 4 * half) * scale[half];
        // Negative, infinite and NaN levels become 0 before they can reach the recursive filter,
        // where a NaN would stay. A zero peak over a zero threshold, 0 x infinity, is such a NaN.
        store (levels.data() + 4 * half, select ((level >= splat (0.0f)) & (level <= splat (FLT_MAX)), level, splat (0.0f)));
    }

    if (settings.detectorFilterOn)
        for (size_t lane = 0; lane < (size_t) numLanes; ++lane)
            levels[lane] = ChainMath::smoothDetectorLevel (smoothingFilters[lane], levels[lane]);

    if (settings.link > 0.0f)
    {
        const auto link = splat (settings.link);

        for (size_t half = 0; half < 2; ++half)
        {
            const auto level = load (levels.data() + 4 * half);
            // Both channels are compared with the partner's unlinked level: 1.6 and 0.4 at link
            // 0.5 become 1.6 and 0.8.
            store (levels.data() + 4 * half, FourLanes::max (level, link * swapPairs (level)));
        }
    }
}

// The one-frame counterpart of the second half of processRun(): the envelopes are loaded and
// stored on each call instead of once per run.
void IxenMultibandLanes::finishFrame (std::array<float, numLanes>& levels, const MultibandInputs& inputs,
                                      const IxenPassOneFamily::Settings& settings, PassResult& result) noexcept
{
    using namespace FourLanes;

    detectorLevels (levels, inputs, settings);

    for (size_t half = 0; half < 2; ++half)
    {
        auto* envelopes = followers.envelope.data() + 4 * half;
        const auto envelope = followEnvelope (load (levels.data() + 4 * half), load (envelopes), load (followers.attackCoeff.data() + 4 * half),
                                              load (followers.releaseCoeff.data() + 4 * half));
        store (envelopes, envelope);
        store (result.bandGains.data() + 4 * half, gainOfEnvelopes (envelope));
    }
}

void IxenMultibandLanes::resetLookahead() noexcept
{
    ring.clear();
    // The detector's entry sits in the shared bank, apart from the ring, so it is emptied along
    // with it. The envelopes, smoothing filters and window filters keep their state.
    bank.emptyEntry (ring.detectorHandle());
    ring.zeroPositions();
}

// setup() also empties each filter's history and hold, so calling this with unchanged values still
// restarts them.
void IxenMultibandLanes::setUpMaxFilters (int length, int hold)
{
    for (auto& filter : maxFilters)
        filter.setup (length, hold);
}

void IxenMultibandLanes::clearMaxFilterHistories() noexcept
{
    for (auto& filter : maxFilters)
        filter.clearHistory();
}

void IxenMultibandLanes::resetSmoothingFilters() noexcept
{
    for (auto& filter : smoothingFilters)
        filter.reset();
}

void IxenMultibandLanes::zeroEnvelopes() noexcept
{
    // From 0 the gains start at 1 and fall only once an envelope has climbed past 1.
    followers.envelope.fill (0.0f);
}
