/*
 * Runs a limiter chain of its own over the blocks it is given and compares the chain's dry copy
 * with its output, so that the analysis can work from loudness, RMS and gain reduction. A block is
 * processed only when storage is prepared, no preparation is pending and a parameter record has
 * arrived since the ring was last emptied. Resets asked for through flags are taken at the start
 * of the next block or session. While preparationPending is set, those requests wait and the
 * runtime resets leave the chain alone.
 */
#include "processor/shadow/IxenLimiterShadowProcessor.h"


#include <cmath>
#include <cstring>

namespace
{
// The channel a momentary meter reads as the right one.
int lastChannelOf (const juce::AudioBuffer<float>& buffer) noexcept { return buffer.getNumChannels() > 1 ? 1 : 0; }

// The shifted seed makes the result depend on the order of the values, so two fields that swap
// their values still change the fingerprint.
uint64_t mix (uint64_t seed, uint64_t value) noexcept
{
    return seed ^ (value + 0x9e3779b97f4a7c15ull + (seed << 6) + (seed >> 2));
}

// Compares the stored bits, not the number: a NaN equals itself and does not force an application
// on every block, while 0.0 and -0.0 count as different.
uint64_t bitsOf (const std::atomic<float>& field) noexcept
{
    const auto value = field.load();
    uint32_t bits = 0;
    std::memcpy (&bits, &value, sizeof bits);
    return bits;
}

uint64_t bitsOf (const std::atomic<int>& field) noexcept { return (uint64_t) (int64_t) field.load(); }
uint64_t bitsOf (const std::atomic<bool>& field) noexcept { return field.load() ? 1u : 0u; }

// The fields whose change needs the chain's whole-record application; any other field is read per block.
uint64_t chainFingerprintOf (const MultibandParameterSnapshot& r) noexcept
{
    // A field that chain->updateAllParameters must act on belongs in this list; left out, its
    // change would wait until one of the listed fields changes too.
    uint64_t seed = 0;
    const auto add = [&seed] (const auto& field) { seed = mix (seed, bitsOf (field)); };

    add (r.typeLimiter1Slot1);
    add (r.typeLimiter2Slot1);
    add (r.lookaheadLimiter1Slot1);
    add (r.lookaheadLimiter2Slot1);
    add (r.lookaheadSimpleLimiter1Slot1);
    add (r.lookaheadSimpleLimiter2Slot1);
    add (r.enabledSimpleLimiter1Slot1);
    add (r.enabledSimpleLimiter2Slot1);
    add (r.standardLookaheadL1S1);
    add (r.standardLookaheadL2S1);
    add (r.enhancedLookaheadL1S1);
    add (r.enhancedLookaheadL2S1);
    add (r.enhancedRunningAvgSizeL1S1);
    add (r.enhancedRunningAvgSizeL2S1);
    add (r.enhancedMaxFilterLengthL1S1);
    add (r.enhancedMaxFilterLengthL2S1);
    add (r.enhancedMaxFilterHoldL1S1);
    add (r.enhancedMaxFilterHoldL2S1);
    add (r.tone);
    add (r.maxFilterEnableLimiter1Slot1);
    add (r.maxFilterEnableLimiter2Slot1);
    add (r.maxFilterCutoffLimiter1Slot1);
    add (r.maxFilterCutoffLimiter2Slot1);
    add (r.maxFilterSlopeLimiter1Slot1);
    add (r.maxFilterSlopeLimiter2Slot1);
    return seed;
}

// The fields whose change leaves the multiband lanes holding another family's or path's history.
uint64_t bandFingerprintOf (const MultibandParameterSnapshot& r) noexcept
{
    // Both fields are in chainFingerprintOf as well, and takeParameters relies on that to have the
    // requested lane reset carried out.
    return mix (mix (0, bitsOf (r.typeLimiter1Slot1)), bitsOf (r.tone));
}
} // namespace

// The parameter tree is built with an empty layout: the values this processor works with come from
// snapshot records, not from parameters of its own.
IxenLimiterShadowProcessor::IxenLimiterShadowProcessor()
    : juce::AudioProcessor (BusesProperties()
                                .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                .withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      parameters (*this, nullptr, "Parameters", {})
{
}

IxenLimiterShadowProcessor::~IxenLimiterShadowProcessor()
{
    outputMeter.release();
    inputMeter.release();
}

//==============================================================================
void IxenLimiterShadowProcessor::prepareToPlay (double sampleRate, int samplesPerBlock)
{
    // Raised before anything changes and lowered last, so processBlock stays out until the rate,
    // the storage and the other flags agree.
    reconfiguring.store (true);
    setRateAndBufferSizeDetails (sampleRate, samplesPerBlock);

    try
    {
        prepareChain (sampleRate, samplesPerBlock);
        failed.store (false);
        prepared.store (true);
    }
    catch (const std::exception&)
    {
        // Storage could not be obtained: the shadow stays out of the analysis until a later preparation
        // succeeds, and the owner's preparation goes on.
        failed.store (true);
    }

    // Cleared after a failure too, so a preparation that ran out of memory is not left pending;
    // the failed flag keeps processBlock out instead.
    preparationPending.store (false);
    storageDeferred.store (false);
    storageAsked.store (false);
    reconfiguring.store (false);
}

void IxenLimiterShadowProcessor::prepareForOwner (double sampleRate, int samplesPerBlock, bool levelingOn)
{
    if (levelingOn)
    {
        prepareToPlay (sampleRate, samplesPerBlock);
        return;
    }

    // With leveling off only the rate and block size are recorded. No chain storage is built here,
    // and the pending flag leaves that to runPendingPreparation.
    reconfiguring.store (true);
    setRateAndBufferSizeDetails (sampleRate, samplesPerBlock);
    prepared.store (false);
    storageAsked.store (false);
    storageDeferred.store (true);
    preparationPending.store (true);
    emptyParameterRing();
    reconfiguring.store (false);
}

void IxenLimiterShadowProcessor::prepareChainStorage (double sampleRate, int samplesPerBlock)
{
    // A buffer whose allocation failed keeps a size it has no storage for, so after a failure the chain and
    // the window start over from empty objects.
    if (failed.load())
    {
        chain = std::make_unique<LimiterChain> (DetectionMode::shadow);
        rmsMeter = LaneLocalRmsMeter();
    }

    // The chain is prepared with the parameter values of this moment, copied first so that it
    // works on one fixed record.
    MultibandParameterSnapshot record;
    updateManager.getLiveSnapshot().copyTo (record);
    chain->prepare (sampleRate, samplesPerBlock, getTotalNumInputChannels(), getTotalNumOutputChannels(), record);
}

void IxenLimiterShadowProcessor::prepareChainAhead()
{
    // Does the allocating part early, using the rate and block size stored by
    // setRateAndBufferSizeDetails. prepareChain then finds chainPreparedAhead set and skips that
    // part.
    if (! isPreparationPending())
        return;

    try
    {
        prepareChainStorage (getSampleRate(), getBlockSize());
        chainPreparedAhead = true;
    }
    catch (const std::exception&)
    {
        // Tried again, and handled, by the preparation under the callback lock.
        chainPreparedAhead = false;
    }
}

void IxenLimiterShadowProcessor::prepareChain (double sampleRate, int samplesPerBlock)
{
    // The exchange uses the flag up, so a chain prepared ahead serves one preparation and the next
    // one builds its storage again.
    if (! std::exchange (chainPreparedAhead, false))
        prepareChainStorage (sampleRate, samplesPerBlock);

    // The window holds 0.3 s of frames, 14400 at 48 kHz and 13230 at 44.1 kHz, and at least one
    // however low the rate.
    rmsMeter.prepare (std::max (1, (int) std::round (0.3 * sampleRate)));
    inputMeter.prepare (sampleRate);
    outputMeter.prepare (sampleRate);

    // Requests made before this point are dropped, because the analysis and the chain start over
    // here anyway.
    analysisResetRequested.store (false);
    levelingRestartRequested.store (false);
    settleState.store (0);
    analysis.prepare (sampleRate);
    emptyParameterRing();
}

void IxenLimiterShadowProcessor::releaseResources (bool keepSafetyEnvelope, bool fullRelease)
{
    // A pending preparation leaves the chain to the message thread, and starts it over anyway.
    if (fullRelease || ! preparationPending.load())
        chain->release (keepSafetyEnvelope, fullRelease);

    if (fullRelease)
    {
        inputMeter.release();
        outputMeter.release();
        rmsMeter.release();
        analysis.resetKeepingRate();
        analysis.setTrialOffsetDb (0.0f);
        resetShadowAnalysisState ("full release");
    }

    emptyParameterRing();
}

void IxenLimiterShadowProcessor::performDeepReset (bool keepSafetyEnvelope, ResetLevel level) noexcept
{
    // The levels build on each other: each one above resetNone clears the delay lines, resetMedium
    // also releases the chain's runtime state, and resetFull also asks for a new preparation.
    if (level <= resetNone)
        return;

    // The pending preparation starts the chain over anyway.
    if (preparationPending.load())
    {
        emptyParameterRing();
        return;
    }

    // Taken before a full reset sets the pending flag, since takePendingRequests does nothing once
    // it is set.
    takePendingRequests();
    chain->clearDelayLines();

    if (level >= resetMedium)
        releaseResources (keepSafetyEnvelope, false);

    // The release above has to come before the pending flag is set here, because releaseResources
    // skips the chain while a preparation is pending.
    if (level >= resetFull)
    {
        // Preparing again rebuilds storage, which the audio thread must not do.
        if (getSampleRate() > 0.0 && getBlockSize() > 0)
            preparationPending.store (true);

        MultibandParameterSnapshot record;
        updateManager.getLiveSnapshot().copyTo (record);
        chain->updateAllParameters (record);
    }

    emptyParameterRing();
}

void IxenLimiterShadowProcessor::runPendingPreparation()
{
    if (isPreparationPending())
        prepareToPlay (getSampleRate(), getBlockSize());
}

// Clears the chain's runtime state but keeps its safety envelope, then arms the settle phase that
// advanceSettle starts with the next processed block.
void IxenLimiterShadowProcessor::resetLocalDspRuntimeState() noexcept
{
    if (! preparationPending.load())
        chain->release (true, false);

    settleState.store (1);
}

void IxenLimiterShadowProcessor::resetAllLoudnessMeters() noexcept
{
    inputMeter.reset();
    outputMeter.reset();
    rmsMeter.reset();
}

// Brings analysis, chain, trial offset and meters back to their start together; a meter left with
// old audio would feed levels from before the restart into the new run.
void IxenLimiterShadowProcessor::restartLeveling() noexcept
{
    resetShadowAnalysisState ("leveling restart");
    resetLocalDspRuntimeState();
    if (! preparationPending.load())
        chain->restartInputLeveling();
    analysis.setTrialOffsetDb (0.0f);
    resetAllLoudnessMeters();
}

// While a preparation is pending the requests wait for the block after it.
void IxenLimiterShadowProcessor::takePendingRequests() noexcept
{
    if (preparationPending.load())
        return;

    if (warmupRequested.exchange (false))
        chain->requestWarmup();

    // A restart already includes the analysis reset, so it clears that request as well; otherwise
    // the next block would reset the analysis a second time.
    if (levelingRestartRequested.exchange (false))
    {
        analysisResetRequested.store (false);
        restartLeveling();
    }
    else if (analysisResetRequested.exchange (false))
    {
        resetShadowAnalysisState ("requested");
    }
}

void IxenLimiterShadowProcessor::emptyParameterRing() noexcept
{
    // Clearing snapshotReceived along with the ring makes processBlockInternal leave blocks
    // untouched until a new record arrives.
    parameterRing.clear();
    snapshotReceived = false;
}

//==============================================================================
void IxenLimiterShadowProcessor::beginShadowAnalysisSession() noexcept
{
    // Waiting requests are taken before the session begins; left for the first block, an analysis
    // reset would wipe out the session just started.
    takePendingRequests();
    emptyParameterRing();
    analysis.beginSession (ShadowAnalysis::coldAnalysis, getSampleRate());
    resetLocalDspRuntimeState();
    resetAllLoudnessMeters();
}

void IxenLimiterShadowProcessor::beginShadowWarmupSession() noexcept
{
    takePendingRequests();
    emptyParameterRing();
    analysis.beginWarmup (getSampleRate());
    resetLocalDspRuntimeState();
    resetAllLoudnessMeters();
}

void IxenLimiterShadowProcessor::beginShadowRampFromWarmState() noexcept
{
    // Unlike the cold start, this keeps the parameter ring, the chain's state and the meters, so
    // the session goes on from what the warmup built up.
    takePendingRequests();
    analysis.beginSession (ShadowAnalysis::rampFromWarm, getSampleRate());
}

void IxenLimiterShadowProcessor::beginShadowAnalysisFromWarmState() noexcept
{
    takePendingRequests();
    analysis.beginSession (ShadowAnalysis::analysisFromWarm, getSampleRate());
}

void IxenLimiterShadowProcessor::resetShadowAnalysisState (const char*) noexcept
{
    emptyParameterRing();
    analysis.reset();
}

//==============================================================================
void IxenLimiterShadowProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    takePendingRequests();

    // Each of these cases returns with the buffer as it came in. The requests above are looked at
    // first, so they are taken even when the chain is not ready.
    if (reconfiguring.load() || failed.load() || preparationPending.load() || ! prepared.load() || ! chain->isReady())
        return;

    processBlockInternal (buffer);
}

void IxenLimiterShadowProcessor::processBlockInternal (juce::AudioBuffer<float>& buffer) noexcept
{
    const auto numSamples = buffer.getNumSamples();
    // Runs before the check for a record, so blocks that arrive without one count towards the
    // settle time too.
    advanceSettle (numSamples);

    if (parameterRing.drainInto (receivedSnapshot))
        snapshotReceived = true;

    if (! snapshotReceived)
        return;

    takeParameters();

    const auto& record = receivedSnapshot;
    const auto leveling = record.inputLevelingEnabled.load();
    // The position moves on even when the chain then reports stopped, so it keeps counting the
    // samples received. The trial offset is read once, so the chain and the analysis tail work
    // with the same value.
    const auto blockStart = analysis.advanceSamplePosition (numSamples);
    const auto trialOffsetDb = analysis.getTrialOffsetDb();

    const auto path = chain->process (buffer, record, trialOffsetDb);
    if (path == LimiterChain::Path::stopped)
        return;

    const auto& dry = chain->getDryCopy();
    const auto dryChannels = std::min (dry.getNumChannels(), buffer.getNumChannels());
    const auto measureBoth = leveling && dryChannels > 0 && path != LimiterChain::Path::bypass && buffer.getNumChannels() > 0;
    // The right channel of the RMS window: 1 for stereo, and 0 for mono, where the left channel
    // serves as both. Without channels it is -1, which the dryChannels checks keep from being used
    // as an index.
    const auto rmsRight = std::min (1, dryChannels - 1);
    auto rmsFed = false;
    // The shared pass needs meters and window to read the same right channel. With a stereo dry
    // copy and a mono buffer, rmsRight is 0 but the dry meter reads channel 1, so the window is
    // fed separately further down.
    if (measureBoth && rmsMeter.isAllocated() && lastChannelOf (dry) == rmsRight && lastChannelOf (buffer) == rmsRight)
    {
        // The RMS window reads the frames the meters read: it is fed in their pass.
        auto window = rmsMeter.openWindow();
        // The window is committed only when the pass reports success; otherwise rmsFed stays false
        // and feedBlock supplies the same block later.
        rmsFed = IXEN_LoudnessMomentary::MomentaryLoudnessMeter::processBuffers (inputMeter, dry, outputMeter, buffer, window);
        if (rmsFed)
            rmsMeter.windowFed (window);
    }
    else if (measureBoth)
    {
        IXEN_LoudnessMomentary::MomentaryLoudnessMeter::processBuffers (inputMeter, dry, outputMeter, buffer);
    }
    else if (leveling && dryChannels > 0)
    {
        // Reached on the bypass path, where only the input loudness is followed.
        inputMeter.processBuffer (dry);
    }

    const auto frameValue = [numSamples] (const juce::AudioBuffer<float>& b, int channel, int i)
    {
        return channel < b.getNumChannels() && i < numSamples ? b.getSample (channel, i) : 0.0f;
    };

    // A bypassed block enters the window as both input and output, so the two sides stay equal.
    // The return also keeps it from reaching the analysis tail.
    if (path == LimiterChain::Path::bypass)
    {
        for (int i = 0; i < numSamples && rmsMeter.isAllocated(); ++i)
            rmsMeter.feed (frameValue (dry, 0, i), frameValue (dry, 1, i), frameValue (dry, 0, i), frameValue (dry, 1, i));
        return;
    }

    if (rmsMeter.isAllocated() && dryChannels > 0 && ! rmsFed)
        rmsMeter.feedBlock (dry.getReadPointer (0), dry.getReadPointer (rmsRight), buffer.getReadPointer (0),
                            buffer.getReadPointer (rmsRight), numSamples);

    // Bypass has already returned, so this covers the case of a dry copy without channels, where
    // only the output can be measured.
    if (leveling && buffer.getNumChannels() > 0 && ! measureBoth)
        outputMeter.processBuffer (buffer);

    // The RMS window is fed with leveling off as well, so it already holds recent audio when
    // leveling is turned on; the momentary meters are not.
    if (! leveling)
        return;

    // The levels point into this object's meters and the chain's buffers, which the next block
    // overwrites, so they describe this block only.
    ShadowAnalysis::BlockLevels levels;
    levels.numSamples = numSamples;
    levels.inputMomentaryLufs = inputMeter.getCurrentValue();
    levels.outputMomentaryLufs = outputMeter.getCurrentValue();
    levels.rmsMeter = &rmsMeter;
    levels.gainReduction = &chain->getGainReduction();
    levels.input = &dry;
    levels.trialOffsetDb = trialOffsetDb;
    levels.blockStart = blockStart;
    analysis.runTail (record, levels);
}

// The record from the ring only signals that parameters have arrived; its values are replaced here
// by the live snapshot at each block.
void IxenLimiterShadowProcessor::takeParameters() noexcept
{
    ShadowParameterRing::copyRecord (receivedSnapshot, updateManager.getLiveSnapshot());

    // Taken by the chain's next whole-record application while "tone" is on; a band field is also a chain
    // field, so that application follows below.
    const auto bandPrint = bandFingerprintOf (receivedSnapshot);
    if (bandPrint != bandFingerprint)
    {
        bandFingerprint = bandPrint;
        chain->requestMultibandLaneReset();
    }

    const auto fingerprint = chainFingerprintOf (receivedSnapshot);
    // With an equal fingerprint the costly whole-record application is skipped, and the remaining
    // fields still reach the chain through the record passed to process().
    if (fingerprint == chainFingerprint)
        return;

    chainFingerprint = fingerprint;
    chain->updateAllParameters (receivedSnapshot);
    ++parameterApplications;
}

// After a runtime reset the look-ahead positions start over, and once more when 0.75 s of blocks have passed.
void IxenLimiterShadowProcessor::advanceSettle (int numSamples) noexcept
{
    // State 1 asks for a settle phase, 2 counts it and 0 is idle. The block that starts the phase
    // is counted too: at 48 kHz the length is 36000 samples, so with blocks of 512 the second
    // rewind comes in the 71st block, at 36352.
    if (settleState.load() == 1)
    {
        settleLength = std::max (1, (int) std::round (0.75 * getSampleRate()));
        settleCounter = 0;
        rewindLookaheadPositions();
        settleState.store (2);
    }

    if (settleState.load() != 2)
        return;

    settleCounter += std::max (0, numSamples);
    if (settleCounter >= settleLength)
    {
        rewindLookaheadPositions();
        settleState.store (0);
    }
}

void IxenLimiterShadowProcessor::rewindLookaheadPositions() noexcept
{
    // Both stages and all three limiter families are rewound, whichever type is selected, so a
    // later change of type does not meet old positions.
    for (int stage = 0; stage < 2; ++stage)
    {
        chain->ixen (stage).ring.zeroPositions();
        chain->standard (stage).ring.zeroPositions();
        chain->enhanced (stage).ring.zeroPositions();
    }
}
