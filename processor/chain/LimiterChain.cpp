/*
 * Limits audio blocks with one or two gain stages of four families, multiband lanes and optional
 * safety stages. prepare must come before process, which takes pending requests, refreshes the
 * block constants and either leaves by a bypass or goes through processNormalPath. There stage 1
 * sees the input at once, while stage 2 and the output read it stageOneLookahead samples later
 * from a delay line, so the gain can fall ahead of a peak. Each family has such a line holding the
 * input without gain; the one being read is written, while the others mostly count what they lack
 * and copy it later.
 */
#include "processor/chain/LimiterChain.h"

#include "processor/chain/ChainMath.h"
#include "processor/chain/DenormalGuard.h"
#include "processor/chain/FourLanes.h"
#include "processor/chain/NonFiniteSamples.h"
#include "processor/chain/SampleCopy.h"
#include "processor/chain/VectorPaths.h"
#include "processor/parameters/MultibandParameterSnapshot.h"
#include "processor/state/RequestFlag.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace
{
// The numbers index familyStages and delayLines and are compared directly with the limiter type
// parameters, so a change of order must be carried into the table the constructor fills.
enum Family
{
    ixenFamily = 0,
    simpleFamily = 1,
    standardFamily = 2,
    enhancedFamily = 3
};

// Slots of the look-ahead lengths the parameter application compares against.
enum LookaheadSlot
{
    // The look-ahead lists in prepare and applyLookaheadStructure are filled by position in this
    // order. SIMPLE has a slot for stage 1 alone.
    ixenStageOne,
    ixenStageTwo,
    simpleStageOne,
    standardStageOne,
    standardStageTwo,
    enhancedStageOne,
    enhancedStageTwo
};

constexpr int maxFilterCapacity = 512;   // the largest IXEN max-filter length a parameter can ask for

// JUCE marks a cleared buffer, and asking it for a write pointer drops the mark, so clearing an
// untouched buffer again costs nothing.
void clearIfNeeded (juce::AudioBuffer<float>& buffer) noexcept
{
    if (! buffer.hasBeenCleared())
        buffer.clear();
}

// Sizes a buffer without giving back storage; allocates only when it must grow.
void sizeAndClear (juce::AudioBuffer<float>& buffer, int numChannels, int numSamples)
{
    // setSize does nothing when the dimensions already match and would leave old samples in place;
    // the clear after it covers that case.
    buffer.setSize (numChannels, numSamples, false, true, true);
    clearIfNeeded (buffer);
}

// index modulo length, in [0, length); without a division when index is less than a length out of range.
int wrapIndex (int index, int length) noexcept
{
    // The length must be above zero. With a length of 8, index 10 gives 2 here by one subtraction,
    // and index 5 is returned unchanged below.
    if (index >= length && index - length < length)
        return index - length;
    if (index >= 0 && index < length)
        return index;
    // The remainder in C++ keeps the sign of the index, hence the second step: for -3 and a length
    // of 8, -3 + 8 gives 5.
    return (index % length + length) % length;
}
} // namespace

LimiterChain::LimiterChain (DetectionMode detectionMode)
    : mode (detectionMode),
      ixenStages { IxenPassOneFamily { bank, detectionMode }, IxenPassOneFamily { bank, detectionMode } },
      standardStages { StandardLimiterFamily { bank, detectionMode }, StandardLimiterFamily { bank, detectionMode } },
      enhancedStages { EnhancedLimiterFamily { bank, detectionMode }, EnhancedLimiterFamily { bank, detectionMode } },
      multiband (bank, detectionMode, ixenStages[0])
{
    // Indexed by stage, then by family in the order of Family. The pointers refer to members of
    // this object. SIMPLE has a different stage type in each row, because its first stage takes
    // peaks from the chain's delay line while its second works on the samples it is handed.
    familyStages = { { { &ixenStages[0], &simpleWindowStage, &standardStages[0], &enhancedStages[0] },
                       { &ixenStages[1], &simpleStageTwo, &standardStages[1], &enhancedStages[1] } } };

    // updateAllParameters clamps the filter length to this same capacity, so a later length change
    // stays within what is reserved here.
    for (auto& stage : ixenStages)
        for (auto& filter : stage.maxFilters)
            filter.reserve (maxFilterCapacity);

    for (auto& stage : standardStages)
        for (auto& filter : stage.maxFilters)
            filter.reserve (maxFilterCapacity);
}

//==============================================================================
LimiterChain::ProcessingMode LimiterChain::selectProcessingMode (double rate, int typeStageOne, int typeStageTwo,
                                                                bool stageTwoEnabled) noexcept
{
    // A type chosen for stage 2 counts only while that stage is enabled.
    const auto enhancedInUse = typeStageOne == enhancedFamily || (typeStageTwo == enhancedFamily && stageTwoEnabled);
    const auto standardInUse = typeStageOne == standardFamily || (typeStageTwo == standardFamily && stageTwoEnabled);

    // The order of the tests decides: the rate alone comes first, and ENHANCED goes before
    // STANDARD when both are in use. At 96000 with both the result is enhancedHighRate, at 88200
    // with both it is standardHighRate since ENHANCED starts at 96000, and at 48000 it is normal
    // whatever the types.
    if (rate > 196000.0)
        return ProcessingMode::veryHighRate;
    if (rate >= 96000.0 && enhancedInUse)
        return ProcessingMode::enhancedHighRate;
    if (rate > 48000.0 && standardInUse)
        return ProcessingMode::standardHighRate;
    return ProcessingMode::normal;
}

bool LimiterChain::isWarmupRunning() const noexcept
{
    // Both must hold: the mode says warmup and the state has not gone back to idle. While this is
    // true, parameter updates leave the mode alone.
    return processingMode.load() == ProcessingMode::warmup && warmupState.load() != WarmupState::idle;
}

int LimiterChain::preparedLatency (const MultibandParameterSnapshot& record, double rate) noexcept
{
    return rate > 0.0 ? ChainBlockConstants::stageOneLatencyOf (record, rate) : 0;
}

int LimiterChain::workLength() const noexcept
{
    // One block plus 20 ms: at 48000 and blocks of 512 that is 512 + 960 = 1472 samples.
    return std::max (1, maximumBlockSize) + (int) (0.02 * sampleRate);
}

int LimiterChain::lookaheadBufferLength() const noexcept
{
    // Also a block plus 20 ms, but rounded instead of truncated and capped at the ring's capacity,
    // so it can differ from workLength. Unless the cap applies, a full block written into a line
    // of this length leaves 20 ms of older samples intact, which is what lets the output be made
    // after all the frames.
    return std::clamp ((int) (0.02f * (float) sampleRate + 0.5f) + maximumBlockSize, 1, LookaheadRing::capacity);
}

bool LimiterChain::isReady() const noexcept
{
    for (const auto& line : delayLines)
        if (line.getNumSamples() == 0)
            return false;

    // SIMPLE is not asked for a ring, as its first stage looks back through the chain's own delay
    // line.
    for (int stage = 0; stage < 2; ++stage)
        if (ixenStages[(size_t) stage].ring.getLength() == 0 || standardStages[(size_t) stage].ring.getLength() == 0
            || enhancedStages[(size_t) stage].ring.getLength() == 0)
            return false;

    return maximumBlockSize > 0;
}

void LimiterChain::requestWarmup() noexcept
{
    // This leaves a request; runWarmup starts the count in the next process call. Both values are
    // stored here so that isWarmupRunning is already true by then and a parameter update in
    // between does not replace the mode.
    processingMode.store (ProcessingMode::warmup);
    warmupState.store (WarmupState::requested);
}

void LimiterChain::publishProcessingMode() noexcept
{
    // The display is optional. Relaxed order is enough because this number stands alone and
    // announces no other data.
    if (processingModeDisplay != nullptr)
        processingModeDisplay->store ((int) processingMode.load(), std::memory_order_relaxed);
}

void LimiterChain::reselectProcessingMode (const MultibandParameterSnapshot& record) noexcept
{
    // Nothing is lost by returning: runWarmup selects the mode itself when the warm-up ends.
    if (isWarmupRunning())
        return;

    processingMode.store (selectProcessingMode (sampleRate, record.typeLimiter1Slot1.load(), record.typeLimiter2Slot1.load(),
                                                record.enabledSimpleLimiter2Slot1.load()));
}

//==============================================================================
void LimiterChain::prepare (double newSampleRate, int maximumBlock, int numInputs, int numOutputs,
                            const MultibandParameterSnapshot& record)
{
    // The rate and block size are set first because workLength and lookaheadBufferLength, used
    // throughout the rest, are made from them.
    sampleRate = newSampleRate;
    maximumBlockSize = std::max (1, maximumBlock);
    // The rate is not part of the key the block constants are cached under, so without this reset
    // the same record version would bring back constants made for the former rate.
    blockConstantsSource.reset();
    numInputChannels = std::max (0, numInputs);
    numOutputChannels = std::max (0, numOutputs);

    for (auto& stages : familyStages)
        for (auto* stage : stages)
            stage->prepare (sampleRate, workLength(), lookaheadBufferLength());

    // Handles taken before this line find nothing from here on, so the prewarmDetectors calls
    // further down must follow it.
    bank.removeAll();

    if (! isWarmupRunning())
        reselectProcessingMode (record);

    const auto lookaheadOf = [this] (float ms) { return ChainMath::lookaheadSamplesPrecise (ms, sampleRate); };
    // Recorded now so that updateAllParameters at the end finds no look-ahead changed; a line or
    // ring of the wrong length is still resized there.
    storedLookaheads = { lookaheadOf (record.lookaheadLimiter1Slot1.load()), lookaheadOf (record.lookaheadLimiter2Slot1.load()),
                         lookaheadOf (record.lookaheadSimpleLimiter1Slot1.load()), lookaheadOf (record.standardLookaheadL1S1.load()),
                         lookaheadOf (record.standardLookaheadL2S1.load()), lookaheadOf (record.enhancedLookaheadL1S1.load()),
                         lookaheadOf (record.enhancedLookaheadL2S1.load()) };

    // The parameter application may later give the delay lines the look-ahead length; storage for both
    // is taken here so that the audio thread never grows them.
    const auto work = workLength();

    for (size_t f = 0; f < delayLines.size(); ++f)
    {
        // This first call takes storage for the larger of the two lengths. The next one sets the
        // working length without giving the surplus back, so resizeDelayLine can later switch to
        // the other length without allocating.
        delayLines[f].setSize (delayLineChannels(), std::max (work, lookaheadBufferLength()), false, true, true);
        sizeAndClear (delayLines[f], delayLineChannels(), work);
        delayWritePositions[f] = 0;
    }

    // The lines are silent and start together at 0, so none lacks samples from another.
    delayLineLags = {};

    simplePeakWindow.reserve (std::max (work, lookaheadBufferLength()));

    sizeAndClear (gainReductionBuffer, 2, maximumBlockSize);
    sizeAndClear (preSafetyBuffer, 2, maximumBlockSize);
    // Six work channels: 0 and 1 hold stage 1's scaled input and later stage 2's input, 2 and 3
    // the stage gains, 4 and 5 the gains of stage 2 and, once those are multiplied in, of the hard
    // safety.
    sizeAndClear (stageOneAhead, 6, maximumBlockSize);
    // Wide enough for the inputs or the outputs, whichever are more, so that process can size it
    // to a block without growing it.
    sizeAndClear (dryCopy, std::max ({ 2, numInputChannels, numOutputChannels }), maximumBlockSize);

    const float attacks[2] = { record.attackLimiter1Slot1.load(), record.attackLimiter2Slot1.load() };
    const float releases[2] = { record.releaseLimiter1Slot1.load(), record.releaseLimiter2Slot1.load() };

    for (size_t stage = 0; stage < 2; ++stage)
    {
        auto& ixenStage = ixenStages[stage];
        ixenStage.resetSidechainState();
        ixenStage.setEnvelopeTimes (attacks[stage], releases[stage]);
        // Starting length and hold; updateAllParameters may replace them with the record's values.
        ixenStage.setUpMaxFilters (64, 48);
    }

    clearIfNeeded (delayLines[simpleFamily]);
    simplePeakWindow.invalidate();

    const auto defaultSmoothing = StandardLimiterFamily::smoothingLowPass (0.5f, (float) sampleRate);
    const float standardAttacks[2] = { record.standardAttackL1S1.load(), record.standardAttackL2S1.load() };
    const float standardReleases[2] = { record.standardReleaseL1S1.load(), record.standardReleaseL2S1.load() };

    for (size_t stage = 0; stage < 2; ++stage)
    {
        auto& standardStage = standardStages[stage];
        standardStage.resetSidechainState();
        standardStage.setSmoothingCoefficients (defaultSmoothing);
        standardStage.setUpMaxFilters (64, 48);
        standardStage.ring.setLength (lookaheadBufferLength());
        standardStage.setEnvelopeTimes (standardAttacks[stage], standardReleases[stage]);
    }

    // Look-ahead windows never exceed the ring length.
    for (auto& stage : ixenStages)
        stage.ring.prewarmDetectors (bank, lookaheadBufferLength());
    for (auto& stage : standardStages)
        stage.ring.prewarmDetectors (bank, lookaheadBufferLength());
    for (auto& stage : enhancedStages)
        stage.ring.prewarmDetectors (bank, lookaheadBufferLength());
    // The hold has detectors apart from the ring's, prewarmed for the work length instead of the
    // ring length.
    for (auto& stage : enhancedStages)
        stage.hold.prewarmDetectors (bank, work);

    for (auto& stage : enhancedStages)
        stage.resetSidechainState (work);

    prepareSimpleStates (record);

    ixenStages[0].designButterworthSmoothingFilter (record.maxFilterCutoffLimiter1Slot1.load());
    ixenStages[1].designButterworthSmoothingFilter (record.maxFilterCutoffLimiter2Slot1.load());

    multiband.prepare (sampleRate, maximumBlockSize, work, lookaheadBufferLength(), record);

    softSafety.prepare (sampleRate, maximumBlockSize);
    inputLeveling.prepare (sampleRate, maximumBlockSize);
    softSafetyMVP2.setDefaults();
    softSafetyMVP2.prepare (sampleRate, maximumBlockSize);

    delayWriteCount = 0;
    // Requests left from earlier are dropped, since the states they concern have just been set up
    // and updateAllParameters runs next.
    parameterRefreshRequested.store (false);
    maxFilterClearRequested.store (false);
    safetyResetRequested.store (false);

    // Runs last because it resizes lines and rings within the storage taken above and uses the
    // detector handles prewarmed there.
    updateAllParameters (record);
    // Set here so that the latency is known before a first block has passed.
    wantedLatencySamples = preparedLatency (record, sampleRate);
}

void LimiterChain::prepareSimpleStates (const MultibandParameterSnapshot& record) noexcept
{
    // Stage 1 leaves its coefficients to its first pass, while stage 2 gets them from the record
    // below.
    simpleStates[0] = {};
    simpleStates[0].initialised = true;
    simpleStates[0].recomputeCoefficients = true;

    // After ms worth of samples the remaining distance has shrunk to one ninth, the step from 90
    // to 10 percent. For 1 ms at 48000 that is exp(-ln 9 / 48), about 0.955, applied 48 times. A
    // time of 0 would divide by zero, so it gives the coefficient 0, an immediate response.
    const auto rise = [this] (double ms) { return ms == 0.0 ? 0.0 : std::exp (-ChainMath::ln9 / (ms * 0.001 * sampleRate)); };

    simpleStates[1] = {};
    simpleStates[1].attackCoeff = rise (record.attackSimpleLimiter2Slot1.load());
    simpleStates[1].releaseCoeff = rise (record.releaseSimpleLimiter2Slot1.load());
    simpleStates[1].initialised = true;

    hardSafetyState = {};
    hardSafetyState.attackCoeff = rise (1.0);
    hardSafetyState.releaseCoeff = rise (20.0);
    hardSafetyState.initialised = true;
}

void LimiterChain::release (bool keepSafetyLimiterState, bool fullRelease)
{
    // A full release frees the detectors, and feeds through older handles then act as a window of
    // one until prepare prewarms them again. Otherwise the detectors are emptied and keep their
    // capacity, so processing can go on without a new prepare.
    if (fullRelease)
        bank.removeAll();
    else
        bank.emptyAll();

    // The lines lose their contents but keep their size, so isReady does not change on their
    // account.
    for (auto& line : delayLines)
        clearIfNeeded (line);

    simplePeakWindow.invalidate();
    clearIfNeeded (gainReductionBuffer);

    for (auto& stage : ixenStages)
    {
        stage.ring.clear();
        stage.resetSmoothingFilters();
        stage.zeroEnvelopes();
        stage.clearMaxFilterHistories();
    }

    for (auto& stage : standardStages)
    {
        stage.ring.clear();
        stage.clearMaxFilterHistories();
    }

    for (auto& stage : enhancedStages)
        stage.reset();

    multiband.resetState();
    parameterRefreshRequested.store (true);

    for (auto& stage : ixenStages)
        stage.reset();
    for (auto& stage : standardStages)
        stage.reset();

    simpleStageTwo.reset();

    // Keeping the state lets the hard safety's envelope go on across the release. A fresh one is
    // marked so that applyHardSafetyTimes fills in its coefficients at the next update.
    if (! keepSafetyLimiterState)
    {
        hardSafetyState = {};
        hardSafetyState.recomputeCoefficients = true;
    }

    softSafety.resetState();
    inputLeveling.resetState();
    softSafetyMVP2.resetState();
    clearIfNeeded (preSafetyBuffer);

    delayWritePositions = {};
    delayLineLags = {};

    // Forgets stage 1's look-aheads, so the refresh requested below takes a non-zero one as
    // changed and goes through its line, ring and lanes again. Stage 2's slots keep their values.
    for (auto slot : { ixenStageOne, simpleStageOne, standardStageOne, enhancedStageOne })
        storedLookaheads[(size_t) slot] = 0;

    parameterRefreshRequested.store (true);
}

void LimiterChain::clearDelayLines() noexcept
{
    for (auto& line : delayLines)
        clearIfNeeded (line);

    // With silence in each line there is nothing left to copy between them. The write positions
    // stay where they are.
    delayLineLags = {};

    // The window keeps peaks of samples that have just been wiped, so it has to start over from
    // the line.
    simplePeakWindow.invalidate();
}

//==============================================================================
bool LimiterChain::resizeDelayLine (int family, int numSamples) noexcept
{
    auto& line = delayLines[(size_t) family];
    const auto channels = delayLineChannels();

    // A line that already has this size keeps its samples and its position, even when the caller
    // came here because of a changed look-ahead. The result tells whether the line was started
    // anew.
    if (line.getNumSamples() == numSamples && line.getNumChannels() == channels)
        return false;

    // The other lines may still lack samples only this one holds.
    if ((size_t) family == writtenLine)
        catchUpDelayLines();

    // Within the storage preparation reserved; clears the line and starts it at 0.
    line.setSize (channels, numSamples, false, true, true);
    line.clear();
    delayWritePositions[(size_t) family] = 0;
    delayLineLags[(size_t) family] = 0;

    if (family == simpleFamily)
        simplePeakWindow.invalidate();

    return true;
}

void LimiterChain::setUpAllMaxFilters (int length, int hold)
{
    for (auto& stage : ixenStages)
        stage.setUpMaxFilters (length, hold);
    for (auto& stage : standardStages)
        stage.setUpMaxFilters (length, hold);
    multiband.setUpMaxFilters (length, hold);
}

void LimiterChain::updateAllParameters (const MultibandParameterSnapshot& r) noexcept
{
    // The mode is settled first because the max-filter test below depends on it.
    if (! isWarmupRunning())
        reselectProcessingMode (r);

    publishProcessingMode();
    // Acts on a stale mark set before this call: markSimpleCoefficientsStale sets it again further
    // down, so the pass that follows recomputes the coefficients from its own values.
    applyHardSafetyTimes (r);
    applyLookaheadStructure (r);

    // The upper limit is the capacity the constructor reserved, so a larger value in the record
    // cannot make the filters grow on the audio thread. The lower limit keeps at least one sample.
    const auto maxLength = std::clamp ((int) r.ixenMaxFilterBufferLength.load(), 1, maxFilterCapacity);
    const auto maxHold = std::max (1, (int) r.ixenMaxFilterHoldSamples.load());

    // A shadow chain always takes its peaks from the max filters, so it sets them up on every application.
    if (r.isIxenMaxFilter.load() || processingMode.load() != ProcessingMode::normal || mode == DetectionMode::shadow)
        setUpAllMaxFilters (maxLength, maxHold);

    applyStageSettings (r, maxLength, maxHold);
    markSimpleCoefficientsStale();
    multiband.applyToneRequests (r.tone.load());
    applyLevelingSettings (r);
    applySoftSafetySettings (r);
    applyEnhancedLengths (r);
}

void LimiterChain::applyHardSafetyTimes (const MultibandParameterSnapshot& r) noexcept
{
    // Without the mark the coefficients stay, which spares the exponentials.
    if (! hardSafetyState.recomputeCoefficients)
        return;

    const auto fs = (float) sampleRate;
    hardSafetyState.attackCoeff = ChainMath::riseCoefficient (r.safety_attack.load(), fs);
    hardSafetyState.releaseCoeff = ChainMath::riseCoefficient (r.safety_release.load(), fs);
    hardSafetyState.recomputeCoefficients = false;
}

// Sizes of the delay lines, look-ahead rings and lane rings for the look-ahead lengths of the record; a
// changed length or a wrong size resizes (and so clears) what the stage reads and restarts its warm-up.
void LimiterChain::applyLookaheadStructure (const MultibandParameterSnapshot& r) noexcept
{
    const auto lb = lookaheadBufferLength();
    const auto lineChannels = delayLineChannels();
    const auto lengthOf = [this] (float ms) { return ChainMath::lookaheadSamplesPrecise (ms, sampleRate); };
    const std::array<int, 7> lengths { lengthOf (r.lookaheadLimiter1Slot1.load()), lengthOf (r.lookaheadLimiter2Slot1.load()),
                                       lengthOf (r.lookaheadSimpleLimiter1Slot1.load()), lengthOf (r.standardLookaheadL1S1.load()),
                                       lengthOf (r.standardLookaheadL2S1.load()), lengthOf (r.enhancedLookaheadL1S1.load()),
                                       lengthOf (r.enhancedLookaheadL2S1.load()) };

    // The lengths are compared in samples, so a change in milliseconds too small to move the
    // sample count restarts nothing.
    const auto changed = [&] (LookaheadSlot slot) { return lengths[(size_t) slot] != storedLookaheads[(size_t) slot]; };
    const auto lineWrong = [&] (int family)
    {
        const auto& line = delayLines[(size_t) family];
        return line.getNumSamples() != lb || line.getNumChannels() != lineChannels;
    };
    const auto store = [&] (LookaheadSlot slot) { storedLookaheads[(size_t) slot] = lengths[(size_t) slot]; };
    const auto laneWrong = [&] (int family) { return multiband.getLaneRingLength (family) != lb; };

    // Stage 1 owns three things per family that must agree in length: the delay line, its
    // look-ahead ring and the lanes' ring. One of them being off sends all three through the
    // resize, and each resize leaves what already fits.
    if (changed (ixenStageOne) || lineWrong (ixenFamily) || ixenStages[0].ring.getLength() != lb || laneWrong (ixenFamily))
    {
        resizeDelayLine (ixenFamily, lb);
        resizeRing (ixenStages[0].ring, lb);
        multiband.setLaneRingLength (ixenFamily, lb);
        store (ixenStageOne);
        ixenStages[0].warmupCounter = 0;
    }

    // Stage 2 has neither a line nor lane rings, since it is fed from the line of stage 1's
    // family; its own ring is all there is to size.
    if (changed (ixenStageTwo) || ixenStages[1].ring.getLength() != lb)
    {
        resizeRing (ixenStages[1].ring, lb);
        store (ixenStageTwo);
        ixenStages[1].warmupCounter = 0;
    }

    // SIMPLE has no ring here and no warm-up counter to restart.
    if (changed (simpleStageOne) || lineWrong (simpleFamily) || laneWrong (simpleFamily))
    {
        resizeDelayLine (simpleFamily, lb);
        multiband.setLaneRingLength (simpleFamily, lb);
        store (simpleStageOne);
    }

    if (changed (standardStageOne) || lineWrong (standardFamily) || standardStages[0].ring.getLength() != lb
        || laneWrong (standardFamily))
    {
        resizeDelayLine (standardFamily, lb);
        resizeRing (standardStages[0].ring, lb);
        multiband.setLaneRingLength (standardFamily, lb);
        store (standardStageOne);
        standardStages[0].warmupCounter = 0;
    }

    if (changed (standardStageTwo) || standardStages[1].ring.getLength() != lb)
    {
        resizeRing (standardStages[1].ring, lb);
        store (standardStageTwo);
        standardStages[1].warmupCounter = 0;
    }

    // The sizes are compared only once the look-ahead has changed; applyStageSettings sets the
    // ring length again whenever ENHANCED is the running family.
    if (changed (enhancedStageOne))
    {
        if (delayLines[enhancedFamily].getNumSamples() != lb || enhancedStages[0].ring.getLength() != lb || laneWrong (enhancedFamily))
        {
            resizeDelayLine (enhancedFamily, lb);
            resizeRing (enhancedStages[0].ring, lb);
            multiband.setLaneRingLength (enhancedFamily, lb);
        }

        store (enhancedStageOne);
        enhancedStages[0].warmupCounter = 0;
    }

    if (changed (enhancedStageTwo))
    {
        resizeRing (enhancedStages[1].ring, lb);
        store (enhancedStageTwo);
        enhancedStages[1].warmupCounter = 0;
    }
}

void LimiterChain::resizeRing (LookaheadRing& ring, int length) noexcept
{
    // The detectors follow the ring, so when setLength reports a change they are emptied too and
    // carry no maximum over from before it. An unchanged length leaves them running.
    if (ring.setLength (length))
        bank.emptyEntry (ring.detectorHandle());
}

// Envelope times, detector smoothing and max filters of the family each stage runs; stage 1 hands its
// settings on to the multiband lanes as well.
void LimiterChain::applyStageSettings (const MultibandParameterSnapshot& r, int maxLength, int maxHold) noexcept
{
    struct StageValues
    {
        float attack, release, cutoff, slope;
        bool detectorFilter;
        float standardAttack, standardRelease, smoothAmount;
        bool autoAttack, autoRelease;
    };

    // Filled by position in the order of the struct. Neighbouring fields share a type, so two
    // swapped entries would still compile.
    const StageValues stageValues[2] {
        { r.attackLimiter1Slot1.load(), r.releaseLimiter1Slot1.load(), r.maxFilterCutoffLimiter1Slot1.load(),
          r.maxFilterSlopeLimiter1Slot1.load(), r.maxFilterEnableLimiter1Slot1.load(), r.standardAttackL1S1.load(),
          r.standardReleaseL1S1.load(), r.standardSmoothAmountL1S1.load(), r.standardAutoEnvEnabledL1S1.load(),
          r.standardAutoReleaseEnabledL1S1.load() },
        { r.attackLimiter2Slot1.load(), r.releaseLimiter2Slot1.load(), r.maxFilterCutoffLimiter2Slot1.load(),
          r.maxFilterSlopeLimiter2Slot1.load(), r.maxFilterEnableLimiter2Slot1.load(), r.standardAttackL2S1.load(),
          r.standardReleaseL2S1.load(), r.standardSmoothAmountL2S1.load(), r.standardAutoEnvEnabledL2S1.load(),
          r.standardAutoReleaseEnabledL2S1.load() }
    };

    const int families[2] = { ChainBlockConstants::familyOf (r.typeLimiter1Slot1.load()), ChainBlockConstants::familyOf (r.typeLimiter2Slot1.load()) };
    const auto lb = lookaheadBufferLength();
    const auto fs = (float) sampleRate;

    for (size_t stage = 0; stage < 2; ++stage)
    {
        const auto& v = stageValues[stage];
        const auto stageOne = stage == 0;

        switch (families[stage])
        {
            // The smoothing filter is designed only while it is enabled. A filter switched off
            // keeps its last design until the update that switches it on.
            case ixenFamily:
                resizeRing (ixenStages[stage].ring, lb);
                ixenStages[stage].setEnvelopeTimes (v.attack, v.release);
                if (v.detectorFilter)
                    ixenStages[stage].designSmoothingFilter (v.cutoff, v.slope);
                if (stageOne)
                    multiband.applyIxenTimes (v.attack, v.release, v.detectorFilter);
                break;

            case standardFamily:
                // This test must stand before resizeRing: the stage's ring length is the sign that
                // the lanes need a new length too, and after the resize it would already match.
                if (stageOne && standardStages[stage].ring.getLength() != lb)
                    multiband.setLaneRingLength (standardFamily, lb);
                resizeRing (standardStages[stage].ring, lb);
                standardStages[stage].setEnvelopeTimes (v.standardAttack, v.standardRelease);
                standardStages[stage].adaptEnvelopeTimes (v.standardAttack, v.standardRelease, v.autoAttack, v.autoRelease);
                standardStages[stage].designSmoothing (v.smoothAmount);
                standardStages[stage].setUpMaxFilters (maxLength, maxHold);
                if (stageOne)
                    multiband.applyStandardSettings (r, StandardLimiterFamily::smoothingLowPass (v.smoothAmount, fs), maxLength, maxHold);
                break;

            case enhancedFamily:
                if (stageOne && enhancedStages[stage].ring.getLength() != lb)
                    multiband.setLaneRingLength (enhancedFamily, lb);
                resizeRing (enhancedStages[stage].ring, lb);
                break;

            // SIMPLE has nothing to set here. Its coefficients are marked stale after this pass
            // and its other settings arrive per block through stageForBlock.
            default:
                break;
        }
    }
}

// The SIMPLE states (both stages, the hard safety and the lanes) recompute their coefficients from the
// values of their next pass.
void LimiterChain::markSimpleCoefficientsStale() noexcept
{
    for (auto& state : simpleStates)
        state.recomputeCoefficients = true;
    hardSafetyState.recomputeCoefficients = true;
    multiband.markSimpleCoefficientsStale();
}

// The input-leveling and the output-leveling gain processors take their settings unchanged.
void LimiterChain::applyLevelingSettings (const MultibandParameterSnapshot& r) noexcept
{
    inputLeveling.rmsSmoother = r.inputRmsSmoother.load();
    inputLeveling.peakSmoother = r.inputPeakSmoother.load();
    inputLeveling.limiterRelease = r.inputLimiterRelease.load();
    inputLeveling.maxGainDb = r.inMaxGainDb.load();
    inputLeveling.minGainDb = r.inMinGainDb.load();
    inputLeveling.crestComp = r.inCrestComp.load();
    inputLeveling.blockSize = r.inputBlockSize.load();
    inputLeveling.overlap = r.inputOverlap.load();

    softSafety.rmsSmoother = r.outputRmsSmoother.load();
    softSafety.peakSmoother = r.outputPeakSmoother.load();
    softSafety.limiterRelease = r.outputLimiterRelease.load();
    softSafety.maxGainDb = r.outMaxGainDb.load();
    softSafety.minGainDb = r.outMinGainDb.load();
    softSafety.crestComp = r.outCrestComp.load();
    softSafety.blockSize = r.outputBlockSize.load();
    softSafety.overlap = r.outputOverlap.load();
}

void LimiterChain::applySoftSafetySettings (const MultibandParameterSnapshot& r) noexcept
{
    auto& mvp2 = softSafetyMVP2;
    mvp2.blockSize = std::max (1, r.outputBlockSize.load());
    mvp2.overlap = std::max (0, r.outputOverlap.load());
    // The step from one analysis block to the next, at least 1 so that it always moves on: a block
    // of 512 with an overlap of 384 gives 128, and an overlap of 600 gives 1.
    mvp2.hop = std::max (1, mvp2.blockSize - mvp2.overlap);
    mvp2.peakSmoother = r.softSafetyPeakSmootherMVP2.load();
    mvp2.rmsSmoother = r.softSafetyRmsSmootherMVP2.load();
    mvp2.safetyRelease = std::clamp (r.softSafetyLimiterReleaseMVP2.load(), 0.0f, 1.0f);
    mvp2.maxGainDb = r.outMaxGainDb.load();
    mvp2.minGainDb = r.outMinGainDb.load();
    mvp2.crestComp = r.outCrestComp.load();
    mvp2.referenceMode = std::clamp (r.softSafetyReferenceMode.load(), 0, 2);
    mvp2.deadbandDb = std::max (0.0f, r.softSafetyDeadband.load());
    mvp2.holdMs = std::max (0.0f, r.softSafetyHoldMs.load());
    // Truncated to whole samples: 50 ms at 48000 gives 2400. holdMs was raised to at least 0
    // above, so the count cannot be negative.
    mvp2.holdSamples = (int) (sampleRate * mvp2.holdMs * 0.001);
    mvp2.crestBias = r.softSafetyCrestBias.load();
    mvp2.exploitAmount = r.softSafetyExploitAmount.load();
}

void LimiterChain::applyEnhancedLengths (const MultibandParameterSnapshot& r) noexcept
{
    enhancedStages[0].applyLengths ((int) r.enhancedMaxFilterLengthL1S1.load(), (int) r.enhancedRunningAvgSizeL1S1.load());
    enhancedStages[1].applyLengths ((int) r.enhancedMaxFilterLengthL2S1.load(), (int) r.enhancedRunningAvgSizeL2S1.load());
    // The lanes take stage 1's lengths, as they stand in for stage 1 when the multiband path runs.
    multiband.applyEnhancedLengths ((int) r.enhancedMaxFilterLengthL1S1.load(), (int) r.enhancedRunningAvgSizeL1S1.load());
}

//==============================================================================
void LimiterChain::zeroWarmupCounters() noexcept
{
    for (auto& stage : ixenStages)
        stage.warmupCounter = 0;
    for (auto& stage : standardStages)
        stage.warmupCounter = 0;
    multiband.zeroWarmupCounters();
}

void LimiterChain::runWarmup (int numSamples, const MultibandParameterSnapshot& record) noexcept
{
    // The state goes from requested to running to idle. The block that picks up the request is
    // already counted below, so at 48000 the 72000 samples of 1.5 seconds are reached in the 141st
    // block of 512.
    if (warmupState.load() == WarmupState::requested)
    {
        processingMode.store (ProcessingMode::warmup);
        warmupActive = true;
        warmupElapsed = 0;
        warmupLength = std::max (1, (int) std::round (sampleRate * 1.5));
        zeroWarmupCounters();
        warmupState.store (WarmupState::running);
        publishProcessingMode();
    }

    if (warmupState.load() == WarmupState::idle)
        return;

    warmupElapsed += std::max (0, numSamples);

    if (warmupElapsed >= warmupLength)
    {
        // The mode is stored directly because reselectProcessingMode would return at once: the
        // state is not idle yet, so the warm-up still counts as running.
        processingMode.store (selectProcessingMode (sampleRate, record.typeLimiter1Slot1.load(), record.typeLimiter2Slot1.load(),
                                                    record.enabledSimpleLimiter2Slot1.load()));
        // Counters that ran during the warm-up are restarted, so the stages enter the selected
        // mode from zero.
        zeroWarmupCounters();
        warmupState.store (WarmupState::idle);
        warmupActive = false;
        publishProcessingMode();
    }
}

void LimiterChain::takeRequests() noexcept
{
    // The flag is raised elsewhere and acted on here at the start of a block, so the histories do
    // not change under a stage that is running.
    if (takeRequestFlag (maxFilterClearRequested))
    {
        for (auto& stage : ixenStages)
            stage.clearMaxFilterHistories();
        for (auto& stage : standardStages)
            stage.clearMaxFilterHistories();
        multiband.clearMaxFilterHistories();
    }

    if (takeRequestFlag (safetyResetRequested))
        hardSafetyState.clear();
}

// The exp and pow work of the block constants runs again only when something they are made from moved.
const LimiterChain::BlockConstants& LimiterChain::blockConstantsFor (const MultibandParameterSnapshot& record, float adaptDriveDb,
                                                                    std::optional<uint64_t> recordVersion) noexcept
{
    const auto processing = processingMode.load();
    // The adaptive drive matters only while input leveling is on and the chain is not bypassed.
    // Otherwise 0 goes into the key, so a moving drive does not force a rebuild.
    const auto leveled = record.inputLevelingEnabled.load() && ! record.bypass.load();
    std::optional<BlockConstantsSource> source;
    if (recordVersion.has_value())
        source = BlockConstantsSource { *recordVersion, leveled ? std::bit_cast<uint32_t> (adaptDriveDb) : 0u, processing };

    // The first test is needed because two empty optionals compare equal: a caller without a
    // record version would otherwise be handed the previous constants.
    if (! source.has_value() || source != blockConstantsSource)
    {
        blockConstants = ChainBlockConstants::make (record, adaptDriveDb, processing != ProcessingMode::normal, sampleRate,
                                                   bufferDefenseEnabled);
        blockConstantsSource = source;
    }

    return blockConstants;
}

//==============================================================================
LimiterChain::Path LimiterChain::process (juce::AudioBuffer<float>& buffer, const MultibandParameterSnapshot& record,
                                          float adaptDriveDb, std::optional<uint64_t> recordVersion, InputSamples input) noexcept
{
    // Must live until the end of the function so that it covers all the recursive filters and
    // envelopes of the block.
    const DenormalGuard noDenormals;
    const auto numSamples = buffer.getNumSamples();

    // The work buffers hold maximumBlockSize samples, so a longer block is refused with its
    // samples left as they came. An unprepared chain ends here too.
    if (numSamples > maximumBlockSize || maximumBlockSize <= 0)
        return Path::stopped;

    // Comes before the parameter update, because the end of the warm-up selects the mode the
    // update then works with.
    runWarmup (numSamples, record);

    const auto inputChannels = std::min (numInputChannels, buffer.getNumChannels());

    // Output channels without an input may hold leftovers from the host; they are silenced before
    // the dry copy is taken.
    for (int c = inputChannels; c < std::min (numOutputChannels, buffer.getNumChannels()); ++c)
        if (! buffer.hasBeenCleared())
            buffer.clear (c, 0, numSamples);

    if (takeRequestFlag (parameterRefreshRequested))
        updateAllParameters (record);

    takeRequests();
    multiband.takeRequests (record);
    multiband.getInputStage().invalidateOperatingPoint();
    // blockConstantsFor reads this member, so it has to be set before the constants are made.
    bufferDefenseEnabled = record.buff_defense.load();
    // Has to come before the dry copy and the delay lines: a NaN written there would come back a
    // look-ahead later and could stay in the envelopes for good. A caller that vouches for finite
    // samples saves the scan.
    lastNonFiniteCount = input == InputSamples::allFinite ? 0 : replaceNonFiniteSamples (buffer);

    const auto dryChannels = std::min (buffer.getNumChannels(), dryCopy.getNumChannels());
    // The buffer is overwritten with the output, so the dry signal is kept now. The last argument
    // makes setSize stay within the storage it has.
    dryCopy.setSize (dryChannels, numSamples, false, false, true);
    for (int c = 0; c < dryChannels; ++c)
        copySamples (dryCopy.getWritePointer (c), buffer.getReadPointer (c), numSamples);

    const auto& k = blockConstantsFor (record, adaptDriveDb, recordVersion);

    // The samples pass as they are, and nothing is written into the delay lines, so these keep the
    // input from before the bypass.
    if (record.bypass.load())
        return Path::bypass;

    if (record.limiter_bypass.load())
    {
        for (int c = 0; c < inputChannels; ++c)
        {
            // Only the output gain is applied, in place and without the look-ahead delay; the gain
            // reduction is filled with 1, meaning none.
            buffer.applyGain (c, 0, numSamples, k.outputGain);
            if (c < gainReductionBuffer.getNumChannels())
                juce::FloatVectorOperations::fill (gainReductionBuffer.getWritePointer (c), 1.0f, numSamples);
        }

        return Path::limiterBypass;
    }

    wantedLatencySamples = k.stageOneLatency;
    // The lanes need their block settings before processNormalPath calls beginFrames and
    // processRun.
    if (k.multiband.tone)
        multiband.beginBlock (k.multiband, record);
    return processNormalPath (buffer, k) ? Path::normal : Path::stopped;
}

int LimiterChain::readPosition (int family, int lookahead, bool outputRule) const noexcept
{
    // The write position is the slot the current frame has just filled or is about to fill, so a
    // delay of 0 reads that same frame. With 1472 samples, a write position of 100 and a
    // look-ahead of 240 the read position is 1332.
    const auto length = delayLines[(size_t) family].getNumSamples();
    const auto write = delayWritePositions[(size_t) family];

    if (outputRule && family != ixenFamily)
    {
        const auto delay = std::min (std::max (2, length) - 1, lookahead);
        return wrapIndex (write + length - delay, length);
    }

    // The delay stops at length - 1, because a full length would wrap round to the newest sample
    // instead of the oldest. For a line of two samples or more both rules arrive at the same
    // position.
    const auto delay = std::min (std::max (1, length - 1), lookahead);
    return std::clamp (wrapIndex (write + length - delay, length), 0, length - 1);
}

bool LimiterChain::processNormalPath (juce::AudioBuffer<float>& buffer, const BlockConstants& k) noexcept
{
    // Stage 2 and the output read two channels of the line without asking again, hence the check
    // of the channel count.
    for (const auto& line : delayLines)
        if (line.getNumSamples() <= 0 || line.getNumChannels() < 2)
            return false;

    const auto numSamples = buffer.getNumSamples();
    const auto channels = std::min ({ numInputChannels, buffer.getNumChannels(), 2 });

    // This also hands the stage its settings for the block, so it must come before any of its
    // frames.
    auto& stageOne = stageForBlock (0, k.stageOneFamily, k);
    const auto readLine = (size_t) k.stageOneFamily;

    // Both read positions of the stage-1 family's line keep a fixed distance behind its write position,
    // which moves by one each sample: they are found once and then moved along with it.
    const auto lineLength = delayLines[readLine].getNumSamples();
    auto detectorRead = readPosition (k.stageOneFamily, k.stageOneLookahead, false);
    auto outputRead = readPosition (k.stageOneFamily, k.stageOneLookahead, true);

    if (k.multiband.tone)
        multiband.beginFrames (channels > 0 ? buffer.getReadPointer (0) : nullptr, channels > 1 ? buffer.getReadPointer (1) : nullptr,
                               k.inputGain, numSamples, k.multiband);

    const auto out = outputPointersFor (buffer, k);
    // Input and output share the host's buffer. Each use of an input frame, by stage 1, the lanes
    // or the delay lines, therefore has to come before the output of that frame is written.
    const float* const* input = buffer.getArrayOfReadPointers();
    const auto firstOutputRead = outputRead;

    // Without the safety stages each output sample depends on its own frame alone: the frames only leave
    // their gains, and one pass after the loop makes the output, as long as no write of the block reaches
    // a line sample the output still has to read.
    const auto outputDelay = wrapIndex (delayWritePositions[(size_t) k.stageOneFamily] - outputRead + lineLength, lineLength);
    // With a line of 1472 samples, a delay of 240 and a block of 512 the test is 240 <= 960 and
    // holds. A delay of 1000 fails it: the last writes of the block would replace samples the
    // output has not read yet.
    const auto outputAfterFrames = ! k.softSafetyOn && ! k.hardSafetyOn && outputDelay <= lineLength - numSamples;

    // With stage 1 run ahead and neither stage 2 nor the output needing the frames one by one, nothing is
    // left for them to do: stage 1 leaves its gains where the block's gain reduction goes, and every line
    // takes the block whole.
    if (runsStageOneAhead (k) && ! k.stageTwoEnabled && outputAfterFrames)
    {
        auto* const* work = stageOneAhead.getArrayOfWritePointers();
        // Stage 1 writes two gains whatever the channel count; the gain of a missing channel goes
        // into a work channel.
        float* gains[2] = { out.channels > 0 ? out.gainReduction[0] : work[2], out.channels > 1 ? out.gainReduction[1] : work[3] };
        runStageOneAhead (stageOne, input, channels, numSamples, k, gains);
        // Before the read line's own write: catching a line up takes the newest samples as ending
        // at both write positions, and that is true only while the read line has not moved on.
        writeBlockIntoOtherLines (readLine, input, channels, numSamples);
        writeBlockIntoLine (readLine, input, channels, numSamples);

        delayWriteCount += (uint64_t) numSamples;
        writeOutputBlock (numSamples, k, firstOutputRead, lineLength, out);
        return true;
    }

    const float* aheadGains[2] {};
    if (runsStageOneAhead (k))
    {
        auto* const* work = stageOneAhead.getArrayOfWritePointers();
        float* gains[2] = { work[2], work[3] };
        runStageOneAhead (stageOne, input, channels, numSamples, k, gains);
        aheadGains[0] = gains[0];
        aheadGains[1] = gains[1];
    }

    auto* stageTwo = k.stageTwoEnabled ? &stageForBlock (1, k.stageTwoFamily, k) : nullptr;

    // Only the stage-1 family's line is read while the frames run, and it takes them one by one.
    writeBlockIntoOtherLines (readLine, input, channels, numSamples);
    float* const* line = delayLines[readLine].getArrayOfWritePointers();
    // A reference, so the position moved on in the frame loop is already stored for the next
    // block.
    auto& write = delayWritePositions[readLine];

    // Stage 1's frames, stage 2 and the output stage each take a run of frames in turn, the run going no
    // further than the frame whose write would reach a line sample the run's output still has to read.
    // Work: stage 2's input left and right, the frames' gains, stage 2's or the safety's gains.
    auto* const* work = stageOneAhead.getArrayOfWritePointers();
    float* const gains[2] = { work[2], work[3] };
    // At least 1, as the delay is below the line length, so the loop below moves on. With 1472
    // samples and a delay of 1000, a block of 512 is taken as runs of 472 and 40.
    const auto runLength = lineLength - outputDelay;

    for (int start = 0; start < numSamples; start += runLength)
    {
        const auto end = std::min (numSamples, start + runLength);

        // The lanes compute their gains and stage 2's input for the whole run; the frame loop
        // below is then left with writing the line.
        if (k.multiband.tone)
        {
            const float* runInput[2] {};
            for (int c = 0; c < channels; ++c)
                runInput[c] = input[c] + start;
            float* const runGains[2] = { gains[0] + start, gains[1] + start };
            float* const runStageTwoInput[2] = { work[0] + start, work[1] + start };
            multiband.processRun (runInput, channels, k.inputGain, end - start, k.multiband, runGains, runStageTwoInput);
        }

        for (int i = start; i < end; ++i)
        {
            float s[2] {};
            for (int c = 0; c < channels; ++c)
                s[c] = input[c][i];

            // Written before any read of this frame, so that a look-ahead of 0 finds the current
            // sample. The line holds the input without gain; the input gain is applied wherever
            // the line is read for the output.
            for (int c = 0; c < channels; ++c)
                line[c][write] = s[c];

            // Counted between the write and the stage: SIMPLE's first stage hands this number to
            // its peak window together with the sample just written.
            ++delayWriteCount;

            if (! k.multiband.tone)
            {
                const float in[2] = { s[0] * k.inputGain, s[1] * k.inputGain };
                float x2[2] {};
                const auto g1 = aheadGains[0] != nullptr ? stageTwoInput (StereoGain { aheadGains[0][i], aheadGains[1][i] }, k, detectorRead, x2)
                                                          : runStageOne (stageOne, in, k, detectorRead, x2);

                gains[0][i] = g1.left;
                gains[1][i] = g1.right;
                work[0][i] = x2[0];
                work[1][i] = x2[1];
            }

            // Moved on only after the stage has run, because SIMPLE's first stage takes the write
            // position as that of the newest sample.
            if (++write >= lineLength)
                write = 0;
            if (++detectorRead >= lineLength)
                detectorRead = 0;
        }

        if (stageTwo != nullptr)
        {
            stageTwo->processBlock (work[0] + start, work[1] + start, end - start, work[4] + start, work[5] + start);

            // The gains of both stages multiply: 0.5 from stage 1 and 0.8 from stage 2 leave 0.4
            // for the output.
            for (int i = start; i < end; ++i)
            {
                gains[0][i] *= work[4][i];
                gains[1][i] *= work[5][i];
            }
        }

        if (outputAfterFrames)
        {
            // The gains wait in the gain reduction buffer, from which writeOutputBlock takes them
            // after the last run.
            for (int c = 0; c < out.channels; ++c)
                copySamples (out.gainReduction[c] + start, gains[c] + start, end - start);
        }
        else if (k.hardSafetyOn && ! k.softSafetyOn)
        {
            runSafetyOutput (start, end, gains, k, outputRead, lineLength, out);
        }
        else
        {
            // The soft safety adapts from sample to sample, and a hard safety after it needs its
            // result, so these frames go one by one.
            for (int i = start; i < end; ++i)
            {
                const float frameGains[2] = { gains[0][i], gains[1][i] };
                runOutputStage (i, frameGains, k, outputRead, out);

                if (++outputRead >= lineLength)
                    outputRead = 0;
            }
        }
    }

    if (outputAfterFrames)
        writeOutputBlock (numSamples, k, firstOutputRead, lineLength, out);

    return true;
}

void LimiterChain::writeBlockIntoLine (size_t f, const float* const* input, int channels, int numSamples) noexcept
{
    auto& line = delayLines[f];
    auto* const* to = line.getArrayOfWritePointers();
    // The helper splits the block where the ring ends and returns the next write position: 512
    // samples into 1472 from position 1300 become runs of 172 and 340, and the position becomes
    // 340.
    delayWritePositions[f] = ChainMath::forEachRingRun (line.getNumSamples(), delayWritePositions[f], numSamples,
                                                        [&] (int at, int from, int run)
    {
        for (int c = 0; c < channels; ++c)
            copySamples (to[c] + at, input[c] + from, run);
    });
}

// The lines other than the one the block reads only move their write positions on and count what they lack,
// as long as the read line will still hold it. A block of other channels than the usual, or a line longer than
// the read line that would lack more than the read line holds, is written as it comes.
void LimiterChain::writeBlockIntoOtherLines (size_t readLine, const float* const* input, int channels, int numSamples) noexcept
{
    const auto usualChannels = channels == std::min (numInputChannels, 2);

    // The lags are counted against writtenLine, so they are settled from it before another line
    // takes its place. This also brings the new read line up to date before it is read.
    if (readLine != writtenLine || ! usualChannels)
    {
        catchUpDelayLines();
        writtenLine = readLine;
    }

    const auto heldByReadLine = delayLines[readLine].getNumSamples();

    for (size_t f = 0; f < delayLines.size(); ++f)
    {
        if (f == readLine)
            continue;

        const auto length = delayLines[f].getNumSamples();
        auto& lag = delayLineLags[f];

        // A line cannot lack more than its own length, as older samples would have been
        // overwritten anyway: a lag of 1400 plus 512 in a line of 1472 counts as 1472.
        if (usualChannels && std::min (length, lag + numSamples) <= heldByReadLine)
        {
            lag = std::min (length, lag + numSamples);
            // Moved on as if the samples had been written, which keeps the slots right for a later
            // copy. The sum is taken in 64 bits so that it cannot overflow.
            delayWritePositions[f] = (int) (((int64_t) delayWritePositions[f] + numSamples) % length);
        }
        else
        {
            // The missing samples end at the present write position, so they must go in before the
            // block moves it.
            catchUpDelayLine (f);
            writeBlockIntoLine (f, input, channels, numSamples);
        }
    }
}

// Gives line f the newest samples it lacks from the line that was written: they end at both write positions.
void LimiterChain::catchUpDelayLine (size_t f) noexcept
{
    auto count = delayLineLags[f];
    delayLineLags[f] = 0;

    if (count == 0 || f == writtenLine)
        return;

    const auto& from = delayLines[writtenLine];
    auto& to = delayLines[f];
    const auto fromLength = from.getNumSamples(), toLength = to.getNumSamples();
    const auto channels = std::min ({ from.getNumChannels(), to.getNumChannels(), std::min (numInputChannels, 2) });
    // Each line steps back by the same count from its own position. The count does not exceed the
    // written line's length, because lags beyond what that line holds are not allowed to build up.
    auto read = wrapIndex (delayWritePositions[writtenLine] - count, fromLength);
    auto write = wrapIndex (delayWritePositions[f] - count, toLength);

    while (count > 0)
    {
        const auto run = std::min ({ count, fromLength - read, toLength - write });
        for (int c = 0; c < channels; ++c)
            std::copy_n (from.getReadPointer (c) + read, run, to.getWritePointer (c) + write);

        count -= run;
        read = (read + run) % fromLength;
        write = (write + run) % toLength;
    }
}

void LimiterChain::catchUpDelayLines() noexcept
{
    for (size_t f = 0; f < delayLines.size(); ++f)
        catchUpDelayLine (f);
}

const juce::AudioBuffer<float>& LimiterChain::getDelayLine (int family) noexcept
{
    // Brings the lines up to date first, since a line that was not being read may hold a gap where
    // only its position moved.
    catchUpDelayLines();
    return delayLines[(size_t) family];
}

LimiterStage& LimiterChain::stageForBlock (int stage, int family, const BlockConstants& k) noexcept
{
    const auto index = (size_t) stage;

    switch (family)
    {
        case simpleFamily:
            // The first SIMPLE stage reads the line, which holds the input without gain, so it
            // needs the gain and the look-ahead on top of the usual settings.
            if (stage == 0)
                simpleWindowStage.setBlockInput (k.inputGain, k.simpleLookahead);
            // The cast relies on the constructor placing SIMPLE stages, and no others, in this
            // column of the table.
            static_cast<SimpleLimiterStage&> (*familyStages[index][simpleFamily]).setBlockSettings (k.simple[index]);
            break;
        case standardFamily: standardStages[index].setBlockSettings (k.standard[index]); break;
        case enhancedFamily: enhancedStages[index].setBlockSettings (k.enhanced[index]); break;
        // A family number outside the three cases above gets IXEN's settings.
        default:             ixenStages[index].setBlockSettings (k.ixen[index]); break;
    }

    return *familyStages[index][(size_t) ChainBlockConstants::familyOf (family)];
}

PassResult LimiterChain::SimpleStageOne::processFrame (float left, float right) noexcept
{
    const auto& line = chain.delayLines[simpleFamily];
    const auto length = line.getNumSamples();
    // The same limit readPosition applies, so the window reaches back exactly to the sample the
    // output reads for this frame.
    const auto delay = std::min (std::max (1, length - 1), lookahead);
    float peaks[2] = { left, right };

    // Below a delay of 2 the frame's own samples serve as the peaks. From 2 on the arguments are
    // replaced by the peaks of the line.
    if (length > 0 && delay >= 2)
    {
        const auto newest = chain.delayWritePositions[simpleFamily];
        // A look-ahead of 240 gives 241 samples: the newest one and the 240 before it. The peak is
        // multiplied by the input gain afterwards because the line holds samples without it.
        const auto window = std::min (length, delay + 1);

        for (int c = 0; c < 2; ++c)
            peaks[c] = chain.simplePeakWindow.peak (c, line.getReadPointer (c), length, newest, window, chain.delayWriteCount)
                     * inputGain;
    }

    return SimpleLimiterStage::processFrame (peaks[0], peaks[1]);
}

// A single-band family with a look-ahead ring of its own needs nothing from the chain between frames.
bool LimiterChain::runsStageOneAhead (const BlockConstants& k) noexcept
{
    // SIMPLE depends on the chain's line being written frame by frame, and the multiband path
    // makes its gains in processRun, so neither can run ahead of the frame loop.
    return ! k.multiband.tone && k.stageOneFamily != simpleFamily;
}

// Stage 1 over the whole block; leaves the left and right gains of every frame in gains.
void LimiterChain::runStageOneAhead (LimiterStage& stage, const float* const* input, int channels, int numSamples,
                                     const BlockConstants& k, float* const* gains) noexcept
{
    // The IXEN stage takes the input gain in its first pass over the input.
    if (&stage == &ixenStages[0] && channels == 2)
    {
        ixenStages[0].processScaledBlock (input[0], input[1], k.inputGain, numSamples, gains[0], gains[1]);
        return;
    }

    using FVO = juce::FloatVectorOperations;
    auto* const* work = stageOneAhead.getArrayOfWritePointers();

    // The stage takes two channels; one the input lacks is fed as silence.
    for (int c = 0; c < 2; ++c)
    {
        if (c < channels)
            FVO::multiply (work[c], input[c], k.inputGain, numSamples);
        else
            FVO::clear (work[c], numSamples);
    }

    stage.processBlock (work[0], work[1], numSamples, gains[0], gains[1]);
}

LimiterChain::StereoGain LimiterChain::runStageOne (LimiterStage& stage, const float* in, const BlockConstants& k, int r, float* x2) noexcept
{
    const auto result = stage.processFrame (in[0], in[1]);

    // Read one lane at a time: the pass stores them one by one, and a paired read would wait for both stores
    // to leave the store buffer.
    const volatile float* lanes = result.bandGains.data();
    return stageTwoInput ({ lanes[0], lanes[1] }, k, r, x2);
}

// Stage 2 takes the look-ahead line's sample under stage 1's gain.
LimiterChain::StereoGain LimiterChain::stageTwoInput (StereoGain g1, const BlockConstants& k, int r, float* x2) const noexcept
{
    // With stage 2 off, x2 keeps the zeros the caller gave it and the line is not read.
    if (k.stageTwoEnabled)
    {
        const auto& line = delayLines[(size_t) k.stageOneFamily];
        // The drive is included so that stage 2 reacts to the level it will be multiplied into at
        // the output.
        x2[0] = line.getSample (0, r) * g1.left * k.driveGain;
        x2[1] = line.getSample (1, r) * g1.right * k.driveGain;
    }

    return g1;
}

void LimiterChain::runStageTwo (LimiterStage& stage, const float* x2, float* g2) noexcept
{
    const auto result = stage.processFrame (x2[0], x2[1]);
    g2[0] = result.gain (0, 0);
    g2[1] = result.gain (0, 1);
}

LimiterChain::OutputPointers LimiterChain::outputPointersFor (juce::AudioBuffer<float>& buffer, const BlockConstants& k) noexcept
{
    // The pointers are taken once per block and stay valid because no buffer is resized while the
    // frames run. The line's channels were checked by processNormalPath; a dry copy of one channel
    // serves both sides.
    const auto& line = delayLines[(size_t) k.stageOneFamily];
    const auto inputChannels = std::min (numInputChannels, buffer.getNumChannels());
    const auto dryChannels = dryCopy.getNumChannels();

    // Every member given here: a default-initialised one would cost a fill of the whole struct first.
    return {
        .channels = std::min (inputChannels, 2),
        .line = { line.getReadPointer (0), line.getReadPointer (1) },
        .gainReduction = { gainReductionBuffer.getWritePointer (0), gainReductionBuffer.getWritePointer (1) },
        .preSafety = { preSafetyBuffer.getWritePointer (0), preSafetyBuffer.getWritePointer (1) },
        .dry = { dryChannels > 0 ? dryCopy.getReadPointer (0) : nullptr,
                 dryChannels > 0 ? dryCopy.getReadPointer (std::min (1, dryChannels - 1)) : nullptr },
        .drySamples = dryChannels > 0 ? dryCopy.getNumSamples() : 0,
        .output = inputChannels > 0 ? buffer.getArrayOfWritePointers() : nullptr,
        // A mono input still fills a stereo output.
        .outputChannels = inputChannels > 0 ? std::max (inputChannels, std::min (2, buffer.getNumChannels())) : 0,
    };
}

void LimiterChain::runOutputStage (int i, const float* gains, const BlockConstants& k, int r, const OutputPointers& p) noexcept
{
    const auto channels = p.channels;

    float y[2] {};
    float* const* gainReduction = p.gainReduction;

    for (int c = 0; c < channels; ++c)
    {
        // writeOutputRun and runSafetyOutput multiply in this same order. Rounding depends on the
        // order, so a change made here alone would let the paths drift apart in the last bits.
        y[c] = p.line[c][r] * k.inputGain * gains[c] * k.driveGain * ChainMath::outputTrim;
        gainReduction[c][i] = gains[c];
    }

    // A mono input goes through the safety stages as two equal channels, which lets it fill a
    // stereo output.
    if (channels == 1)
        y[1] = y[0];

    p.preSafety[0][i] = y[0];
    p.preSafety[1][i] = y[1];

    float* frame[2] = { &y[0], &y[1] };

    if (k.softSafetyOn)
    {
        if (k.softSafetyAlgorithm == 1)
        {
            // Starts from the processed samples, so a dry copy that does not reach this frame
            // still leaves a usable reference.
            float dry[2] = { y[0], y[1] };
            if (p.drySamples > i)
            {
                dry[0] = p.dry[0][i];
                dry[1] = p.dry[1][i];
            }

            const float* reference[2] = { p.preSafety[0] + i, p.preSafety[1] + i };
            const float* dryFrame[2] = { &dry[0], &dry[1] };
            const float* input[2] = { &y[0], &y[1] };
            // Mode 1 measures against the dry input; the other modes use the signal before the
            // safety stages.
            softSafetyMVP2.process (k.softSafetyReferenceMode == 1 ? dryFrame : reference, input, frame, 2, 1);

            // Gain above 1 is left out, so the display shows reduction only: a safety gain of 1.2
            // leaves a reduction of 0.5 at 0.5, and 0.8 makes it 0.4.
            for (int c = 0; c < channels; ++c)
                gainReduction[c][i] *= std::min (1.0f, softSafetyMVP2.getCurrentGain (c));
        }
        else
        {
            const float* input[2] = { &y[0], &y[1] };
            softSafety.processWithAdaptiveGain (input, input, frame, 2, 1);

            for (int c = 0; c < channels; ++c)
                gainReduction[c][i] *= std::min (1.0f, softSafety.getCurrentGain (c));
        }
    }

    if (k.hardSafetyOn)
    {
        // Runs after the soft safety, so it also catches peaks that one has raised. Its envelope
        // lives in hardSafetyState and goes on from block to block.
        const auto result = SimpleLimiterFamily::simpleFullSidechainPass (y[0], y[1], k.safety, hardSafetyState, sampleRate);

        for (int c = 0; c < 2; ++c)
            y[c] *= result.gain (0, c);

        for (int c = 0; c < channels; ++c)
            gainReduction[c][i] *= result.gain (0, c);
    }

    if (p.output == nullptr)
        return;

    p.output[0][i] = y[0] * k.outputGain;

    // Channels past the second repeat the right one.
    for (int c = 1; c < p.outputChannels; ++c)
        p.output[c][i] = y[1] * k.outputGain;
}

// runOutputStage for frames [start, end) with the hard safety and without the soft one: the pre-safety
// samples of the run first, then the safety over them at once.
void LimiterChain::runSafetyOutput (int start, int end, const float* const* gains, const BlockConstants& k, int& read, int lineLength,
                                    const OutputPointers& p) noexcept
{
    const auto channels = p.channels;

    for (int i = start; i < end; ++i)
    {
        float y[2] {};

        for (int c = 0; c < channels; ++c)
        {
            y[c] = p.line[c][read] * k.inputGain * gains[c][i] * k.driveGain * ChainMath::outputTrim;
            p.gainReduction[c][i] = gains[c][i];
        }

        if (channels == 1)
            y[1] = y[0];

        // Kept for two uses: the block pass below reads the run from here, and the loop after it
        // multiplies the same samples by the safety's gains.
        p.preSafety[0][i] = y[0];
        p.preSafety[1][i] = y[1];

        // read belongs to the caller and moves on with the frames, so the next run starts where
        // this one stopped.
        if (++read >= lineLength)
            read = 0;
    }

    auto* const* work = stageOneAhead.getArrayOfWritePointers();
    // Stage 2 had its gains for this run in the same two channels; they are already multiplied
    // into gains, so the room is free again.
    float* const safety[2] = { work[4], work[5] };
    SimpleLimiterFamily::simpleFullSidechainBlock (p.preSafety[0] + start, p.preSafety[1] + start, end - start, k.safety, hardSafetyState,
                                                   sampleRate, safety[0] + start, safety[1] + start);

    for (int i = start; i < end; ++i)
    {
        const float y[2] = { p.preSafety[0][i] * safety[0][i], p.preSafety[1][i] * safety[1][i] };

        for (int c = 0; c < channels; ++c)
            p.gainReduction[c][i] *= safety[c][i];

        // Without an output the gain reduction above is still brought up to date.
        if (p.output == nullptr)
            continue;

        p.output[0][i] = y[0] * k.outputGain;

        for (int c = 1; c < p.outputChannels; ++c)
            p.output[c][i] = y[1] * k.outputGain;
    }
}

void LimiterChain::writeOutputBlock (int numSamples, const BlockConstants& k, int firstRead, int lineLength, const OutputPointers& p) noexcept
{
    using FVO = juce::FloatVectorOperations;

    for (int c = 0; c < p.channels; ++c)
    {
        auto read = firstRead;

        for (int i = 0; i < numSamples;)
        {
            // Cut where the line ends: a block of 512 read from 1332 in a line of 1472 becomes
            // runs of 140 and 372.
            const auto run = std::min (numSamples - i, lineLength - read);
            writeOutputRun (p.line[c] + read, p.gainReduction[c] + i, p.preSafety[c] + i, p.output[c] + i, run, k);
            i += run;
            read = 0;
        }
    }

    // Channels the input lacks: silence, or a copy of the left for a mono input.
    if (p.channels == 0)
        FVO::clear (p.preSafety[0], numSamples);
    // Follows the clear above, so that with no input channel at all the second channel copies
    // silence.
    if (p.channels < 2)
        FVO::copy (p.preSafety[1], p.preSafety[0], numSamples);

    if (p.output == nullptr)
        return;

    // Channels written in the loop above are skipped. For a mono input the second channel takes
    // the copied left; further ones repeat channel 1.
    for (int c = p.channels; c < p.outputChannels; ++c)
        FVO::multiply (p.output[c], p.preSafety[std::min (c, 1)], k.outputGain, numSamples);
}

// Each sample's products in the order the per-frame output stage takes them. The line, the gains, the
// pre-safety buffer and the host's channel are separate buffers.
void LimiterChain::writeOutputRun (const float* __restrict line, const float* __restrict gains, float* __restrict preSafety,
                                   float* __restrict output, int count, const BlockConstants& k) noexcept
{
    const auto inputGain = k.inputGain, driveGain = k.driveGain, outputGain = k.outputGain;
    int i = 0;

    // Where vector code is not allowed, i stays 0 and the loop at the end handles the whole run.
    if (VectorPaths::allowed())
    {
        using namespace FourLanes;
        const auto input = splat (inputGain), drive = splat (driveGain), trim = splat (ChainMath::outputTrim), gain = splat (outputGain);

        for (; i + 4 <= count; i += 4)
        {
            // The factors follow the order of the scalar loop, so a sample comes out the same
            // whichever loop takes it.
            const auto y = load (line + i) * input * load (gains + i) * drive * trim;
            store (preSafety + i, y);
            store (output + i, y * gain);
        }
    }

    // Takes what the groups of four leave over: for a count of 10 that is the last 2 samples.
    for (; i < count; ++i)
    {
        const auto y = line[i] * inputGain * gains[i] * driveGain * ChainMath::outputTrim;
        preSafety[i] = y;
        output[i] = y * outputGain;
    }
}
