/*
 * Runs limiter stage 1 per band: a block's settings are gathered once, then each frame passes
 * through the input stage, the lanes of the selected family and the fold, which leaves two channel
 * gains and the gained samples for stage 2. With tone on, beginBlock comes first, beginFrames
 * second, then process or processRun, since the operating point and the block's samples must reach
 * the input stage before frames are drawn. The IXEN, standard and enhanced lanes share one
 * detector bank, so a changed ring length also empties that ring's bank entry; the simple lanes
 * are built without it.
 */
#include "processor/chain/MultibandStageOne.h"

#include "processor/parameters/MultibandParameterSnapshot.h"
#include "processor/state/RequestFlag.h"

#include <algorithm>

namespace
{
struct StageOneTimes
{
    float attackMs, releaseMs;
};

// Families 1 to 3 have their own pair of times; any other number, 0 included, takes the IXEN pair.
// The family switches below use the same mapping, so a new family has to be added to each of them.
StageOneTimes stageOneTimes (const MultibandParameterSnapshot& r, int family) noexcept
{
    switch (family)
    {
        case 1:  return { r.attackSimpleLimiter1Slot1.load(), r.releaseSimpleLimiter1Slot1.load() };
        case 2:  return { r.standardAttackL1S1.load(), r.standardReleaseL1S1.load() };
        case 3:  return { r.enhancedAttackL1S1.load(), r.enhancedReleaseL1S1.load() };
        default: return { r.attackLimiter1Slot1.load(), r.releaseLimiter1Slot1.load() };
    }
}

MultibandTimingParameters timingOf (const MultibandParameterSnapshot& r, int family, double sampleRate) noexcept
{
    const auto times = stageOneTimes (r, family);
    return MultibandTimingParameters::calculate (times.attackMs, times.releaseMs, r.tone_balance.load(),
                                                 r.frequency_response.load(), r, sampleRate);
}
} // namespace

// The lanes are declared before the bank member and so are built first; they must take the
// constructor argument, as the reference member is not bound yet. Both references are kept, so the
// bank and the IXEN family have to outlive this object.
MultibandStageOne::MultibandStageOne (IxenSlidingMaxBank& bankToUse, DetectionMode mode, IxenPassOneFamily& ixenStageOne)
    : ixenLanes (bankToUse, mode, ixenStageOne.getSmoothingCoefficients()),
      standardLanes (bankToUse, mode),
      enhancedLanes (bankToUse, mode),
      bank (bankToUse),
      ixenStage (ixenStageOne)
{
}

MultibandStageOne::BlockSettings MultibandStageOne::makeBlockSettings (const MultibandParameterSnapshot& r, int family,
                                                                       float thresholdComp, float driveGain,
                                                                       double sampleRate) noexcept
{
    BlockSettings s;
    s.tone = r.tone.load();
    s.family = family;
    s.thresholdComp = thresholdComp;
    s.driveGain = driveGain;
    s.toneBalance = r.tone_balance.load();
    s.reductionScale = r.driveReductionScale.load();
    s.useMath = r.useMathFunctions.load();
    // The same parameter decides inside timingOf whether the four bands get different times.
    s.spreadOn = r.attackReleaseScaleNew.load();
    s.timing = timingOf (r, family, sampleRate);

    s.fold.toneBalance = s.toneBalance;
    s.fold.frequencyResponse = r.frequency_response.load();
    s.fold.power = r.reconstruction_freq_power.load();
    s.fold.method = r.reconstruction_method.load();
    // The weights depend on the three fold fields set above, so they come last; computing them
    // here costs once per block instead of once per frame.
    s.fold.weights = BandGainReconstruction::computeBlockWeights (s.fold.toneBalance, s.fold.frequencyResponse, s.fold.power);
    return s;
}

//==============================================================================
MultibandLaneRing& MultibandStageOne::laneRing (int family) noexcept
{
    switch (family)
    {
        case 1:  return simpleLanes.ring;
        case 2:  return standardLanes.ring;
        case 3:  return enhancedLanes.ring;
        default: return ixenLanes.ring;
    }
}

int MultibandStageOne::getLaneRingLength (int family) const noexcept
{
    switch (family)
    {
        case 1:  return simpleLanes.ring.getLength();
        case 2:  return standardLanes.ring.getLength();
        case 3:  return enhancedLanes.ring.getLength();
        default: return ixenLanes.ring.getLength();
    }
}

void MultibandStageOne::setLaneRingLength (int family, int length) noexcept
{
    // The simple ring has no entry in the bank, so its length change needs no detector step.
    if (family == 1)
    {
        simpleLanes.setLength (length);
        return;
    }

    auto& ring = laneRing (family);
    // Only a real length change empties the detector; setting the same length again leaves the
    // running maximum intact.
    if (ring.setLength (length))
        bank.emptyEntry (ring.detectorHandle());
}

void MultibandStageOne::clearLaneRings() noexcept
{
    // The enhanced lanes are cleared by hand: samples, detector entry and positions go together,
    // so that the detector holds no maximum from samples the ring has lost.
    ixenLanes.resetLookahead();
    simpleLanes.clearRing();
    standardLanes.resetLookahead();
    enhancedLanes.ring.clear();
    bank.emptyEntry (enhancedLanes.ring.detectorHandle());
    enhancedLanes.ring.zeroPositions();
}

//==============================================================================
void MultibandStageOne::prepare (double newSampleRate, int maximumBlockSize, int work, int laneLength,
                                 const MultibandParameterSnapshot& record)
{
    // Kept because later timing updates, such as those in takeRequests, are computed from this
    // rate without being handed one.
    sampleRate = newSampleRate;
    // A work length of zero or less becomes 1, so the hold and average rings are never asked for
    // an empty size.
    workLength = std::max (1, work);

    ixenLanes.setSampleRate (sampleRate);
    simpleLanes.setSampleRate (sampleRate);
    standardLanes.setSampleRate (sampleRate);
    enhancedLanes.setSampleRate (sampleRate);

    ixenLanes.reserve (laneLength);
    simpleLanes.reserve (std::max (workLength, laneLength), laneLength);
    standardLanes.reserve (laneLength);
    enhancedLanes.reserve (workLength, laneLength);

    ixenLanes.setEnvelopeTimes (record.attackLimiter1Slot1.load(), record.releaseLimiter1Slot1.load());
    ixenLanes.setUpMaxFilters (64, 48);
    ixenLanes.ring.setLength (laneLength);

    standardLanes.setUpMaxFilters (64, 48);
    standardLanes.ring.setLength (laneLength);
    standardLanes.setSmoothingCoefficients (StandardLimiterFamily::smoothingLowPass (0.5f, (float) sampleRate));
    standardLanes.adaptEnvelopeTimes (timingOf (record, 2, sampleRate), false, false, false);

    // Detectors for every window the lanes can ask for: look-ahead windows never exceed the lane length.
    for (auto* ring : { &ixenLanes.ring, &standardLanes.ring, &enhancedLanes.ring })
        ring->prewarmDetectors (bank, laneLength);
    // The hold window is bounded by the work length, not by the lane length, so it is prewarmed
    // separately.
    enhancedLanes.hold.prewarmDetectors (bank, workLength);

    // The reset has to precede the next three lines: it hands the simple lanes a default timing
    // with zero coefficients, which the record's timing then replaces, and the held enhanced
    // lengths are set on top of the cleared state.
    resetState();
    enhancedLanes.heldMaxFilterLength = (int) record.enhancedMaxFilterLengthL1S1.load();
    enhancedLanes.heldAverageSize = (int) record.enhancedRunningAvgSizeL1S1.load();
    simpleLanes.resetSimpleMultibandSidechainState (timingOf (record, 1, sampleRate));

    inputs.prepare (sampleRate, maximumBlockSize);
}

// Relies on the work length stored by prepare. The two request flags are left alone, so a request
// raised before the reset is still carried out afterwards.
void MultibandStageOne::resetState() noexcept
{
    clearLaneRings();

    ixenLanes.zeroEnvelopes();
    ixenLanes.resetSmoothingFilters();
    ixenLanes.clearMaxFilterHistories();

    standardLanes.zeroLaneStates();
    standardLanes.clearMaxFilterHistories();
    standardLanes.warmupCounter = 0;

    enhancedLanes.resetSidechainState (workLength);
    simpleLanes.resetSimpleMultibandSidechainState (MultibandTimingParameters {});

    inputs.requestCrossoverUpdateAndReset();
}

void MultibandStageOne::clearMaxFilterHistories() noexcept
{
    ixenLanes.clearMaxFilterHistories();
    standardLanes.clearMaxFilterHistories();
}

//==============================================================================
void MultibandStageOne::requestToneChange() noexcept
{
    // The two flags are taken at different places: this one by applyToneRequests, the simple one
    // by takeRequests.
    laneResetPending.store (true);
    inputs.requestCrossoverUpdateAndReset();
    simpleResetPending.store (true);
}

void MultibandStageOne::takeRequests (const MultibandParameterSnapshot& record) noexcept
{
    // The timing is built for family 1 whichever family is running, so the simple lanes are ready
    // when they are selected.
    if (takeRequestFlag (simpleResetPending))
        simpleLanes.resetSimpleMultibandSidechainState (timingOf (record, 1, sampleRate));
}

void MultibandStageOne::setUpMaxFilters (int length, int hold)
{
    ixenLanes.setUpMaxFilters (length, hold);
    standardLanes.setUpMaxFilters (length, hold);
}

void MultibandStageOne::applyIxenTimes (float attackMs, float releaseMs, bool smoothingDesigned) noexcept
{
    ixenLanes.setEnvelopeTimes (attackMs, releaseMs);

    // A mere change of times leaves the smoothing filters running; their state is dropped only
    // when the caller reports a new design.
    if (smoothingDesigned)
        ixenLanes.resetSmoothingFilters();
}

void MultibandStageOne::applyStandardSettings (const MultibandParameterSnapshot& r, const BiquadFilter& smoothing,
                                               int maxLength, int maxHold)
{
    standardLanes.adaptEnvelopeTimes (timingOf (r, 2, sampleRate), r.attackReleaseScaleNew.load(),
                                      r.standardAutoEnvEnabledL1S1.load(), r.standardAutoReleaseEnabledL1S1.load());
    standardLanes.setSmoothingCoefficients (smoothing);
    standardLanes.setUpMaxFilters (maxLength, maxHold);
}

void MultibandStageOne::applyToneRequests (bool toneOn) noexcept
{
    // Returning before the exchange keeps a pending lane reset raised while tone is off, so the
    // rings are cleared once tone is on again.
    if (! toneOn)
        return;

    inputs.requestCrossoverUpdateAndReset();

    // Reading and lowering the flag in one step means a request raised by another thread at this
    // moment is either taken now or left for the next call.
    if (laneResetPending.exchange (false))
        clearLaneRings();
}

//==============================================================================
void MultibandStageOne::beginBlock (const BlockSettings& s, const MultibandParameterSnapshot& record) noexcept
{
    if (! s.tone)
        return;

    inputs.setOperatingPoint (s.thresholdComp, s.driveGain, s.reductionScale, s.family, s.useMath, record);

    switch (s.family)
    {
        case 1:  break;   // the simple lanes take their coefficients at their next recompute
        case 2:  standardLanes.setTiming (s.timing, s.spreadOn); break;
        case 3:  enhancedLanes.setTiming (s.timing, s.spreadOn); break;
        default: ixenLanes.setTiming (s.timing, s.spreadOn); break;
    }
}

void MultibandStageOne::beginFrames (const float* left, const float* right, float inputGain, int numFrames,
                                     const BlockSettings& s) noexcept
{
    if (s.tone)
        inputs.beginFrames (left, right, inputGain, numFrames, s.toneBalance);
}

void MultibandStageOne::process (const float* in, const BlockSettings& s, float* stageOneGains, float* stageTwoInput) noexcept
{
    // Each call advances the input stage by one frame, so it must happen exactly once per frame
    // and before the warm-up state is read for the fold.
    const auto& frame = inputs.nextFrame();
    PassResult result;

    switch (s.family)
    {
        case 1:  result = simpleLanes.process (frame, s.simple, s.timing, s.spreadOn); break;
        case 2:  result = standardLanes.process (frame, s.standard, s.timing, s.spreadOn); break;
        case 3:  result = enhancedLanes.process (frame, s.enhanced, s.spreadOn); break;
        // The IXEN warm-up count lives in the shared family object, not in these lanes, so
        // zeroWarmupCounters does not touch it.
        default: result = ixenLanes.process (frame, s.ixen, s.spreadOn, ixenStage.warmupCounter); break;
    }

    fold.reconstruct (result, inputs.getWarmupState(), s.fold, stageOneGains);

    for (int c = 0; c < 2; ++c)
        stageTwoInput[c] = in[c] * stageOneGains[c];
}

// The IXEN lanes take the frames in runs, each run as long as the input stage keeps the records of its frames.
void MultibandStageOne::processRun (const float* const* input, int channels, float inputGain, int numFrames, const BlockSettings& s,
                                    float* const* stageOneGains, float* const* stageTwoInput) noexcept
{
    const auto frameInput = [&] (int i, float* in)
    {
        // Starting from zeros gives a mono input a silent right channel. There is room for two
        // samples, so channels must not exceed 2.
        float sample[2] {};
        for (int c = 0; c < channels; ++c)
            sample[c] = input[c][i];
        for (int c = 0; c < 2; ++c)
            in[c] = sample[c] * inputGain;
    };

    // Everything but family 0 goes frame by frame; a number outside 0 to 3 also comes here and
    // reaches the IXEN lanes through the default case of process.
    if (s.family != 0)
    {
        for (int i = 0; i < numFrames; ++i)
        {
            float in[2], g1[2], x2[2];
            frameInput (i, in);
            process (in, s, g1, x2);
            for (int c = 0; c < 2; ++c)
            {
                stageOneGains[c][i] = g1[c];
                stageTwoInput[c][i] = x2[c];
            }
        }
        return;
    }

    constexpr auto maxRun = IxenMultibandLanes::maxRun;
    const MultibandInputs* frames[maxRun];
    ToneStartUp startUps[maxRun];
    PassResult results[maxRun];

    for (int start = 0; start < numFrames;)
    {
        int count = 0;
        // The first frame is taken unconditionally, so every run has at least one frame and the
        // outer loop always advances. With 10 frames and a split due before frame 6, the runs are
        // frames 0 to 5 and 6 to 9.
        do
        {
            // These are pointers to the input stage's own records, not copies, which is why a run
            // has to stop before a split replaces them.
            frames[count] = &inputs.nextFrame();
            // The warm-up state is stored per frame because folding starts only after the whole
            // run is drawn, when the input stage already stands at the last frame.
            startUps[count] = inputs.getWarmupState();
            ++count;
        } while (start + count < numFrames && count < maxRun && ! inputs.nextFrameSplits());

        ixenLanes.processRun (frames, count, s.ixen, s.spreadOn, ixenStage.warmupCounter, results);

        for (int j = 0; j < count; ++j)
        {
            // Results are indexed within the run, audio within the block: in a run starting at 6,
            // result 2 belongs to frame 8.
            const auto i = start + j;
            float in[2], g1[2];
            frameInput (i, in);
            fold.reconstruct (results[j], startUps[j], s.fold, g1);
            for (int c = 0; c < 2; ++c)
            {
                stageOneGains[c][i] = g1[c];
                stageTwoInput[c][i] = in[c] * g1[c];
            }
        }

        start += count;
    }
}
