#include "processor/IXENLimiterAudioProcessor.h"

#include "platform/pacing/MessageThreadCall.h"
#include "processor/chain/NonFiniteSamples.h"
#include "processor/state/AsymmetricBarrier.h"

namespace
{
juce::String readShared (const std::atomic<std::shared_ptr<const juce::String>>& text)
{
    return *text.load();
}

// The framework's timer that a part inherits privately (the parameter tree's flush to its state, the
// now-playing poll). The framework's timer neither waits for a callback under way when it is stopped nor
// lets an owner on another thread keep it from starting one, so these parts' timers stay stopped and the
// instance's deferred work, which passes its gate, runs their callbacks instead.
template <typename Part>
juce::Timer& ownTimerOf (Part& part) noexcept
{
    return (juce::Timer&) part;
}

void runOwnTimerOf (juce::Timer& timer)
{
    timer.timerCallback();
    timer.stopTimer();   // the callback may start it again
}
} // namespace

IXENLimiterAudioProcessor::IXENLimiterAudioProcessor()
    : juce::AudioProcessor (BusesProperties()
                                .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                .withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      parameters (*this, nullptr, "Parameters", createParameterLayout())
{
    ownTimerOf (parameters).stopTimer();
    ownTimerOf (nowPlaying).stopTimer();
    inputLevelingParameter = parameters.getRawParameterValue ("inputLevelingEnabled");
    createShadowProcessors();

    nowPlaying.onUpdate = [this] (const NowPlayingInfo::Metadata& metadata) { handleNowPlayingUpdate (metadata); };

    setDefaultStateProperties();
    registerParameterListeners();
    seedLiveRecord();

    visualizationEngine = std::make_unique<IXENVisualization::IXENVisualizationEngine>();
    limiterChain.publishOperatingPointTo ({ &driveCurveType, &driveCurveDriveDb, &driveCurveReduction, &driveCurveUsedMath, &driveCurvePublished });
    limiterChain.publishProcessingModeTo (&peakDetectionOverrideReason);

    restartProductStateHistory ("Initial");
    ensureActiveProductStateSlot ("Initial");
    registerProductStatePropertyListeners();

    // One-time corrections of the shared preset folders; the automatic ones run at once.
    presetFolderUpkeep = makePresetFolderUpkeep ([this] { presetLibraryBroadcaster.sendChangeMessage(); });
    presetFolderUpkeep->runAutomatic();

    deferredWork->start (deferredWorkPeriodMs);
    listAsLive (true);
}

IXENLimiterAudioProcessor::~IXENLimiterAudioProcessor()
{
    // A host may destroy the instance on a thread of its own (an LV2 host rebuilding it for a new sample rate)
    // while its message thread runs, or waits for that very thread. Nothing here waits for the message
    // thread: closing the gate waits only for a run under way on it (deferred work, a delivery to the
    // interface, a window's paint), and such a run needs nothing this thread holds. From then on all of
    // those are turned away; what outlives the instance (its windows, its tick) goes to the message thread
    // holding nothing of it. On the message thread the windows go first, while they can still let go of
    // the parameter tree themselves.
    listAsLive (false);
    aliveFlag->store (false);

    if (MessageThreadCheck::isMessageThread())
        deleteDetachedWindows();

    deferredWorkGate->close();
    deleteDetachedWindows();
    selfTest.stop();

    if (parameterListenersRegistered)
    {
        for (auto* parameter : getParameters())
            if (parameter != nullptr)
                parameter->removeListener (this);
        parameterListenersRegistered = false;
    }

    unregisterProductStatePropertyListeners();
    nowPlaying.onUpdate = nullptr;

    destroyShadowProcessors();

    visualizationEngine.reset();
    unregisterParameterListeners();
    retireDeferredWork();
}

namespace
{
std::mutex liveInstancesLock;
std::vector<IXENLimiterAudioProcessor*> liveInstances;
} // namespace

void IXENLimiterAudioProcessor::listAsLive (bool live)
{
    const std::scoped_lock lock (liveInstancesLock);
    if (live)
        liveInstances.push_back (this);
    else
        liveInstances.erase (std::remove (liveInstances.begin(), liveInstances.end(), this), liveInstances.end());
}

std::shared_ptr<DeferredWorkGate> IXENLimiterAudioProcessor::findDeferredWorkGateOf (const juce::AudioProcessorParameter& parameter)
{
    const std::scoped_lock lock (liveInstancesLock);
    for (auto* instance : liveInstances)
        if (instance->getParameters().contains (const_cast<juce::AudioProcessorParameter*> (&parameter)))
            return instance->deferredWorkGate;
    return nullptr;
}

// The tick's timer is deleted where its callbacks run: off the message thread one may be firing right now,
// and the framework's timer does not wait for it. Until the message thread deletes it, its runs find the
// gate closed.
void IXENLimiterAudioProcessor::retireDeferredWork()
{
    if (MessageThreadCheck::isMessageThread())
        return;

    MessageThreadCall::deleteLater (std::move (deferredWork));
}

// On the message thread the windows are deleted here. On another they go to the message thread in a message
// of their own: the gate is closed by then, so what they still do there touches nothing of this instance.
void IXENLimiterAudioProcessor::deleteDetachedWindows()
{
    const auto any = std::any_of (detachedWindows.begin(), detachedWindows.end(), [] (auto& w) { return w != nullptr; });
    if (! any && retiredDetachedWindows.empty())
        return;

    if (MessageThreadCheck::isMessageThread())
    {
        for (auto it = detachedWindows.rbegin(); it != detachedWindows.rend(); ++it)
            it->reset();
        retiredDetachedWindows.clear();
        return;
    }

    auto windows = std::make_unique<std::vector<std::unique_ptr<juce::TopLevelWindow>>>();
    for (auto it = detachedWindows.rbegin(); it != detachedWindows.rend(); ++it)
        if (*it != nullptr)
            windows->push_back (std::move (*it));
    for (auto& window : retiredDetachedWindows)
        windows->push_back (std::move (window));
    retiredDetachedWindows.clear();

    MessageThreadCall::deleteLater (std::move (windows));
}

//==============================================================================
void IXENLimiterAudioProcessor::setDefaultStateProperties()
{
    auto state = parameters.state;
    state.setProperty ("profile_sync_last_attempt_ms", (juce::int64) 0, nullptr);
    state.setProperty ("profile_sync_last_success_ms", (juce::int64) 0, nullptr);
    state.setProperty ("profile_sync_last_error", juce::String(), nullptr);
    state.setProperty ("cloud_sync_mode", true, nullptr);
    state.setProperty ("mood_macro_override", 1, nullptr);
    state.setProperty ("graph_layout_defaults_revision", "2026-09-30-split-column-width-600-v1", nullptr);
    state.setProperty ("background_default_revision", "2026-10-default-background-v1", nullptr);
    state.setProperty ("theme_auto_mode", 0, nullptr);
    state.setProperty ("aiAgentMode", 0, nullptr);
    state.setProperty ("player_playlist_index", -1, nullptr);
    state.setProperty ("player_position_seconds", 0.0, nullptr);
    state.setProperty ("player_selected_index", -1, nullptr);
    state.setProperty ("player_panel_collapsed", true, nullptr);
    state.setProperty ("player_expanded", false, nullptr);
}

const juce::StringArray& IXENLimiterAudioProcessor::getUnobservedParameterIds()
{
    static const juce::StringArray ids { "demoOutputGain", "demoPlayerEnabled", "polar_sample_yaw", "polar_sample_pitch",
                                         "polar_sample_roll", "polar_sample_perspective", "polar_sample_3d",
                                         "onboarding_completed", "graph_inspector_active", "reserveTestButton",
                                         "reserveStereoMode", "current_language" };
    return ids;
}

void IXENLimiterAudioProcessor::registerParameterListeners()
{
    for (auto* parameter : getParameters())
        if (auto* withId = dynamic_cast<juce::AudioProcessorParameterWithID*> (parameter))
            if (! getUnobservedParameterIds().contains (withId->paramID))
                parameters.addParameterListener (withId->paramID, this);
}

void IXENLimiterAudioProcessor::unregisterParameterListeners()
{
    for (auto* parameter : getParameters())
        if (auto* withId = dynamic_cast<juce::AudioProcessorParameterWithID*> (parameter))
            parameters.removeParameterListener (withId->paramID, this);
}

// The fields the audio path needs before any parameter has been touched.
void IXENLimiterAudioProcessor::seedLiveRecord()
{
    static constexpr const char* seededIds[] = {
        "outputBlockSize", "outputOverlap", "softSafetyAlgorithm", "softSafetyPeakSmootherMVP2",
        "softSafetyRmsSmootherMVP2", "softSafetyLimiterReleaseMVP2", "softSafetyReferenceMode",
        "softSafetyDeadband", "softSafetyHoldMs", "softSafetyLookaheadMs", "softSafetyCrestBias",
        "softSafetyExploitAmount", "factory_drive_mode", "htProfile0DriveDb", "htProfile1DriveDb",
        "thresholdLimiter2Slot1", "standardThresholdL2S1", "enhancedThresholdL2S1"
    };

    for (const auto* id : seededIds)
        if (auto* value = parameters.getRawParameterValue (id))
            updateManager.updateParameter (id, value->load());
}

void IXENLimiterAudioProcessor::createShadowProcessors()
{
    for (size_t i = 0; i < shadowProcessors.size(); ++i)
        shadowProcessors[i] = std::make_unique<IxenLimiterShadowProcessor>();

    auto* laneA = shadowProcessors[0].get();
    auto* laneB = shadowProcessors[1].get();
    auto* laneC = shadowProcessors[2].get();
    setShadowLifecycleTargets (laneA, laneB, laneC);

    for (size_t i = 0; i < shadowProcessors.size(); ++i)
        shadowParameterRings[i] = &shadowProcessors[i]->getParameterRing();

    adaptiveLeveling.setLanes (laneA, laneB, laneC);
    captureWorker.setLanes ({ &laneA->getCaptureLanes(), &laneB->getCaptureLanes(), &laneC->getCaptureLanes() });
    startAdaptiveEvalCaptureWorker();
}

void IXENLimiterAudioProcessor::destroyShadowProcessors()
{
    captureWorker.stop();
    clearShadowLifecycleCallbacks();
    adaptiveLeveling.setLanes (nullptr, nullptr, nullptr);
    captureWorker.setLanes ({});
    shadowParameterRings.fill (nullptr);
    for (auto i = shadowProcessors.size(); i-- > 0;)
        shadowProcessors[i].reset();
}

//==============================================================================
// Parameter changes, state save and load, and product state: processor/state/IXENLimiterAudioProcessorState.cpp.

//==============================================================================
juce::String IXENLimiterAudioProcessor::getNowPlayingTitle() const { return readShared (nowPlayingTitle); }
juce::String IXENLimiterAudioProcessor::getNowPlayingArtist() const { return readShared (nowPlayingArtist); }

void IXENLimiterAudioProcessor::handleNowPlayingUpdate (const NowPlayingInfo::Metadata& metadata)
{
    const auto title = metadata.title.trim();
    const auto artist = metadata.artist.trim();

    const bool nothingPlaying = title.isEmpty() && artist.isEmpty();
    const bool changed = title != getNowPlayingTitle() || artist != getNowPlayingArtist();

    nowPlayingTitle.exchange (std::make_shared<const juce::String> (title));
    nowPlayingArtist.exchange (std::make_shared<const juce::String> (artist));

    if (nothingPlaying || ! changed)
        return;

    if (auto* leveling = parameters.getRawParameterValue ("inputLevelingEnabled"))
        if (leveling->load() > 0.5f)
            adaptAnalysisArmed.exchange (true);
}

//==============================================================================
bool IXENLimiterAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    return layouts.getMainInputChannelSet() == juce::AudioChannelSet::stereo()
        && layouts.getMainOutputChannelSet() == juce::AudioChannelSet::stereo();
}


//==============================================================================
bool IXENLimiterAudioProcessor::hasEditor() const { return true; }

const juce::String IXENLimiterAudioProcessor::getName() const { return "Brisolan Limiter"; }
bool IXENLimiterAudioProcessor::acceptsMidi() const { return false; }
bool IXENLimiterAudioProcessor::producesMidi() const { return false; }
bool IXENLimiterAudioProcessor::isMidiEffect() const { return false; }
double IXENLimiterAudioProcessor::getTailLengthSeconds() const { return 0.02; }

int IXENLimiterAudioProcessor::getNumPrograms() { return 1; }
int IXENLimiterAudioProcessor::getCurrentProgram() { return 0; }
void IXENLimiterAudioProcessor::setCurrentProgram (int) {}
const juce::String IXENLimiterAudioProcessor::getProgramName (int) { return getName(); }
void IXENLimiterAudioProcessor::changeProgramName (int, const juce::String&) {}

//==============================================================================
// Preparation, release and resets of the limiter chain.
void IXENLimiterAudioProcessor::prepareToPlay (double sampleRate, int samplesPerBlock)
{
    {
        const juce::ScopedLock preparing (preparationLock);
        const juce::ScopedLock lock (getCallbackLock());   // a self-test renders block by block under it
        prepareWhileRebuilding (sampleRate, samplesPerBlock);
        endRebuild();
    }

    // Outside both locks: a host's handling of the new latency may wait for its next block.
    if (MessageThreadCheck::isMessageThread())
        reportPendingLatency();
}

// Leaves chainRebuildInProgress raised, so that a caller can finish its own rebuilding before a block
// may use the chain.
void IXENLimiterAudioProcessor::prepareWhileRebuilding (double sampleRate, int samplesPerBlock)
{
    chainRebuildInProgress.store (true);
    fullPreparationPending.store (false);
    emptyShadowParameterRings();

    MultibandParameterSnapshot record;
    updateManager.getLiveSnapshot().copyTo (record);

    const auto maximumBlock = std::max (1, samplesPerBlock);
    wasBypassed = record.bypass.load();

    if (! std::exchange (heavyStatePreparedAhead, false))
    {
        bypassRing.prepare (std::max (1, getTotalNumOutputChannels()), sampleRate, maximumBlock);
        prepareHeavyState (sampleRate, maximumBlock, record);
        prepareBlockState (sampleRate, maximumBlock);
    }

    inputMomentaryMeter.prepare (sampleRate);
    outputMomentaryMeter.prepare (sampleRate);

    invokeShadowCallback (shadowLifecycleCallbacks.onPrepare, sampleRate, samplesPerBlock, record.inputLevelingEnabled.load());

    preparedSampleRate = sampleRate;
    preparedBlockSize = maximumBlock;

    storeLatency (LimiterChain::preparedLatency (record, sampleRate));
    hostPrepared.store (true);
}

// The long part of a preparation: the chain's detector state and the full loudness meters (whose workers
// stop and start again). Neither is touched by a block while a full preparation is pending.
void IXENLimiterAudioProcessor::prepareHeavyState (double sampleRate, int maximumBlock, const MultibandParameterSnapshot& record)
{
    limiterChain.prepare (sampleRate, maximumBlock, getTotalNumInputChannels(), getTotalNumOutputChannels(), record);
    // A meter that is off takes its ring only once it is switched on.
    const auto metersOn = record.loudnessMeterEnabled.load();
    inputLoudnessMeter.prepare (sampleRate, maximumBlock, metersOn);
    outputLoudnessMeter.prepare (sampleRate, maximumBlock, metersOn);
}

// What only a block that reaches the chain uses, so that it too can be prepared while a full preparation
// is pending: the crossfade, the block's channel count, the input leveling and the visualisation engine.
void IXENLimiterAudioProcessor::prepareBlockState (double sampleRate, int maximumBlock)
{
    const auto outputs = std::max (1, getTotalNumOutputChannels());
    crossfade.prepare (outputs, maximumBlock);
    blockChannels = std::max ({ 2, getTotalNumInputChannels(), outputs });

    adaptiveLeveling.prepare (sampleRate, blockChannels, maximumBlock);
    if (inputLevelingParameter != nullptr && inputLevelingParameter->load() > 0.5f)
        adaptAnalysisArmed.store (true);

    if (visualizationEngine != nullptr)
        visualizationEngine->start (meterBuffer, sampleRate);
}

// The new latency is reported once the callback lock is released, on the message thread.
void IXENLimiterAudioProcessor::endRebuild()
{
    chainRebuildInProgress.store (false);
    latencyReportPending.store (true);
}

void IXENLimiterAudioProcessor::releaseResources()
{
    const juce::ScopedLock preparing (preparationLock);
    const juce::ScopedLock lock (getCallbackLock());
    hostPrepared.store (false);
    releaseResources (false, true);
}

void IXENLimiterAudioProcessor::releaseResources (bool keepSafetyLimiterState, bool fullRelease)
{
    MultibandParameterSnapshot record;
    updateManager.getLiveSnapshot().copyTo (record);

    crossfade.reset();
    wasBypassed = record.bypass.load();
    limiterChain.release (keepSafetyLimiterState, fullRelease);
    loadStatistics.clear();

    if (fullRelease)
    {
        inputLoudnessMeter.release();
        outputLoudnessMeter.release();
        inputMomentaryMeter.release();
        outputMomentaryMeter.release();
        adaptiveLeveling.release (true);
        resetUIMeteringState();
    }

    emptyShadowParameterRings();
    invokeShadowCallback (shadowLifecycleCallbacks.onRelease, keepSafetyLimiterState, fullRelease);
}

void IXENLimiterAudioProcessor::requestReset (ResetLevel depth, bool keepSafetyLimiterState) noexcept
{
    if (keepSafetyLimiterState)
        chainRequests.requestReset (depth, false);
    else
        chainRequests.requestHardReset (depth, false);
}

// Audio thread, start of a block: every request raised since the last block, each taken once.
void IXENLimiterAudioProcessor::takeChainRequests()
{
    if (const auto reset = chainRequests.takeReset())
        takeResetRequest (reset->depth, reset->keepSafetyState);

    if (chainRequests.takeLevelingRestart())
        restartInputLeveling();

    if (chainRequests.takeParameterRefresh())
        limiterChain.requestParameterRefresh();

    if (chainRequests.takeLevelingAnalysisEnd())
        resetShadowAnalysisState();

    if (chainRequests.takeWarmup())
    {
        limiterChain.requestWarmup();
        requestShadowWarmup();
    }

    if (chainRequests.takeMaxFilterClear())
        limiterChain.requestMaxFilterClear();

    if (chainRequests.takeSafetyReset())
        limiterChain.requestSafetyReset();

    if (chainRequests.takeMultibandLaneReset())
        limiterChain.requestMultibandLaneReset();

    // A crossover refresh comes with every switch of "tone", which also restarts the lanes.
    if (chainRequests.takeCrossoverRefresh() | chainRequests.takeSimpleSidechainReset())
        limiterChain.requestToneChange();
}

void IXENLimiterAudioProcessor::takeResetRequest (ResetLevel depth, bool keepSafetyLimiterState)
{
    if (depth <= resetNone)
        return;

    const auto currentRate = getSampleRate();
    const auto currentBlockSize = getBlockSize();
    const auto callbacksWereSuppressed = shadowCallbacksSuppressed.exchange (true);

    crossfade.reset();
    wasBypassed = updateManager.getLiveSnapshot().bypass.load();
    limiterChain.clearDelayLines();

    if (depth >= resetMedium)
        releaseResources (keepSafetyLimiterState, false);

    if (depth >= resetFull)
    {
        // Preparing allocates, so the message thread does it under the callback lock; meanwhile the blocks
        // pass the latency-aligned dry signal.
        if (currentRate > 0.0 && currentBlockSize > 0)
        {
            fullPreparationPending.store (true);
        }
        else
        {
            MultibandParameterSnapshot record;
            updateManager.getLiveSnapshot().copyTo (record);
            limiterChain.updateAllParameters (record);
        }
    }

    emptyShadowParameterRings();
    shadowCallbacksSuppressed.store (callbacksWereSuppressed);
    invokeShadowCallback (shadowLifecycleCallbacks.onReset, keepSafetyLimiterState, depth);
}

void IXENLimiterAudioProcessor::restartInputLeveling() noexcept
{
    const auto levelingOn = inputLevelingParameter != nullptr && inputLevelingParameter->load() > 0.5f;

    // The shadows hear of the restart once, as a restart, not also as an analysis reset.
    const auto callbacksWereSuppressed = shadowCallbacksSuppressed.exchange (true);
    adaptiveLeveling.restart();
    shadowCallbacksSuppressed.store (callbacksWereSuppressed);
    limiterChain.restartInputLeveling();

    resetAllLoudnessMeters();
    invokeShadowCallback (shadowLifecycleCallbacks.onLevelingRestart);

    if (levelingOn)
        adaptAnalysisArmed.store (true);
}

void IXENLimiterAudioProcessor::resetShadowAnalysisState() noexcept
{
    adaptiveLeveling.resetAnalysis();
}

void IXENLimiterAudioProcessor::requestShadowWarmup() noexcept
{
    invokeShadowCallback (shadowLifecycleCallbacks.onProcessingModeTransition);
}

void IXENLimiterAudioProcessor::setShadowLifecycleTargets (IxenLimiterShadowProcessor* laneA, IxenLimiterShadowProcessor* laneB,
                                                           IxenLimiterShadowProcessor* laneC)
{
    if (laneA == nullptr)
    {
        clearShadowLifecycleCallbacks();
        return;
    }

    shadowLifecycleCallbacks = ShadowLifecycleCallbacks::bind (laneA, laneB, laneC);
}

void IXENLimiterAudioProcessor::clearShadowLifecycleCallbacks()
{
    shadowLifecycleCallbacks = ShadowLifecycleCallbacks {};
}

void IXENLimiterAudioProcessor::emptyShadowParameterRings() noexcept
{
    for (auto* ring : shadowParameterRings)
        if (ring != nullptr)
            ring->clear();
}

// Message thread, through the gate: the parameter tree's flush of its values to its state, and every few
// runs the now-playing poll.
void IXENLimiterAudioProcessor::runOwnTimersOfParts()
{
    runOwnTimerOf (ownTimerOf (parameters));

    if (++runsSinceNowPlayingPoll >= nowPlayingPollRuns)
    {
        runsSinceNowPlayingPoll = 0;
        runOwnTimerOf (ownTimerOf (nowPlaying));
    }
}

void IXENLimiterAudioProcessor::runPendingChainWork()
{
    auto shadowPreparationPending = false;
    for (auto& shadow : shadowProcessors)
        shadowPreparationPending = shadowPreparationPending || (shadow != nullptr && shadow->isPreparationPending());

    if (fullPreparationPending.load() || shadowPreparationPending)
        runPendingPreparations();

    // Outside the callback lock; an instance being destroyed owes the host nothing more.
    if (! isBeingDestroyed())
        reportPendingLatency();
}

// A pending preparation runs almost whole outside the callback lock, so that the audio thread never waits
// for it: while it is pending, the blocks pass the delayed dry signal through the bypass ring and touch
// nothing else that is prepared, and neither do the shadows' blocks. The new bypass ring is made aside and
// handed over under the lock with the short rest. The host's own preparation and release wait for this one.
void IXENLimiterAudioProcessor::runPendingPreparations()
{
    const juce::ScopedLock preparing (preparationLock);

    auto processorAhead = false;
    std::array<bool, numShadowProcessors> shadowsAhead {};
    {
        // Taken once so that no block that could still touch a chain is under way.
        const juce::ScopedLock lock (getCallbackLock());

        // After the host's release a preparation left by a reset waits for the host's next prepareToPlay.
        if (! hostPrepared.load())
            return;

        processorAhead = fullPreparationPending.load();
        for (size_t i = 0; i < shadowProcessors.size(); ++i)
            shadowsAhead[i] = shadowProcessors[i] != nullptr && shadowProcessors[i]->isPreparationPending();
    }

    const auto sampleRate = getSampleRate();
    const auto maximumBlock = std::max (1, getBlockSize());
    BypassLatencyRing ring;

    if (processorAhead)
    {
        // Part of the reset the shadows have already heard of: the leveling's preparation is no news to them.
        const auto callbacksWereSuppressed = shadowCallbacksSuppressed.exchange (true);
        MultibandParameterSnapshot record;
        updateManager.getLiveSnapshot().copyTo (record);
        prepareHeavyState (sampleRate, maximumBlock, record);
        prepareBlockState (sampleRate, maximumBlock);
        limiterChain.updateAllParameters (record);
        ring.prepare (std::max (1, getTotalNumOutputChannels()), sampleRate, maximumBlock);
        shadowCallbacksSuppressed.store (callbacksWereSuppressed);
    }

    if (processorAhead && preparationPause != nullptr)
        preparationPause();

    // The instance is being destroyed: whatever is left would be thrown away.
    if (isBeingDestroyed())
        return;

    for (size_t i = 0; i < shadowProcessors.size(); ++i)
        if (shadowsAhead[i])
            shadowProcessors[i]->prepareChainAhead();

    const juce::ScopedLock lock (getCallbackLock());

    // Only the host's preparation, which waits for the preparation lock, clears a pending one; one raised
    // meanwhile is left for the next call.
    if (processorAhead)
    {
        jassert (fullPreparationPending.load());
        std::swap (bypassRing, ring);
        heavyStatePreparedAhead = true;
        const auto callbacksWereSuppressed = shadowCallbacksSuppressed.exchange (true);
        prepareWhileRebuilding (sampleRate, maximumBlock);
        endRebuild();
        shadowCallbacksSuppressed.store (callbacksWereSuppressed);
    }

    // A shadow's own full reset leaves its new preparation to this thread as well.
    for (auto& shadow : shadowProcessors)
        if (shadow != nullptr)
            shadow->runPendingPreparation();
}

void IXENLimiterAudioProcessor::reportPendingLatency()
{
    jassert (MessageThreadCheck::isMessageThread());
    if (! latencyReportPending.exchange (false))
        return;

    const auto latency = pendingLatencySamples.load();

    if (preparedSampleRate > 0.0 && latency >= 0 && latency != reportedLatencySamples.load())
        reportLatency (latency);
}

void IXENLimiterAudioProcessor::storeLatency (int latency) noexcept
{
    stageOneLatencySamples.store (latency);
    pendingLatencySamples.store (latency);
    appliedLatencySamples.store (latency);
}

void IXENLimiterAudioProcessor::reportLatency (int latency)
{
    reportedLatencySamples.store (latency);
    setLatencySamples (latency);
}

//==============================================================================
// The audio block driver.
void IXENLimiterAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    // While the self-test owns the chain, blocks only keep the host's output silent. In a host it is the
    // test's suspension of processing that guards the chain: the host's wrapper takes the callback lock
    // around each block and passes no block here while the processor is suspended. The mark lets a test
    // that starts meanwhile wait for a block already under way to leave the chain. The test's side of the
    // handshake takes the heavy barrier, so that this side, on every block, needs no locked store.
    audioBlockInProgress.store (true, std::memory_order_relaxed);
    AsymmetricBarrier::light();

    if (selfTestRunning.load (std::memory_order_acquire))
        silenceDuringSelfTest (buffer);
    else
        processInPieces (buffer, midi);

    // Release is enough here: a self-test that sees the mark lowered sees everything the block wrote.
    audioBlockInProgress.store (false, std::memory_order_release);
}

// A host block longer than announced runs in pieces, so nothing sized by preparation has to grow.
template <typename ProcessPiece>
void IXENLimiterAudioProcessor::forEachPreparedPiece (juce::AudioBuffer<float>& buffer, ProcessPiece&& processPiece)
{
    const auto numSamples = buffer.getNumSamples();

    if (preparedBlockSize <= 0 || numSamples <= preparedBlockSize)
    {
        processPiece (buffer);
        return;
    }

    for (int start = 0; start < numSamples; start += preparedBlockSize)
    {
        juce::AudioBuffer<float> piece (buffer.getArrayOfWritePointers(), buffer.getNumChannels(), start,
                                        std::min (preparedBlockSize, numSamples - start));
        processPiece (piece);
    }
}

void IXENLimiterAudioProcessor::processInPieces (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    forEachPreparedPiece (buffer, [this, &midi] (juce::AudioBuffer<float>& piece) { processOneBlock (piece, midi); });
}

void IXENLimiterAudioProcessor::silenceDuringSelfTest (juce::AudioBuffer<float>& buffer) noexcept
{
    const auto inputPeak = BlockStatistics::peakOf (buffer);
    if (! buffer.hasBeenCleared())
        buffer.clear();
    blockStatistics.endBlock (buffer, inputPeak, false, getSampleRate());
}

void IXENLimiterAudioProcessor::processOneBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    if (chainRebuildInProgress.load())
        return;

    // While a full preparation is pending the message thread may be preparing the chain: the requests wait
    // for the block after it.
    if (! fullPreparationPending.load())
        takeChainRequests();

    inputMomentaryMeter.applyPendingReset();
    outputMomentaryMeter.applyPendingReset();

    if (fullPreparationPending.load())
    {
        passDelayedDry (buffer);
        return;
    }

    if (! limiterChain.isReady() || bypassRing.getLength() <= 0)
        return;

    const auto& record = takeBlockRecord();
    const auto bypassNow = record.bypass.load();
    const auto timed = record.diagnosticsDrawerOpen.load();

    if (timed)
        blockStatistics.beginTimedBlock();

    // The block is processed in place, on as many of the host's channels as were prepared for; one pass
    // takes the input peak and finds whether the block needs its NaN and infinite samples replaced.
    const auto input = BlockStatistics::scanInput (buffer, blockChannels);
    const auto inputPeak = input.peak;
    juce::AudioBuffer<float> block (buffer.getArrayOfWritePointers(), std::min (buffer.getNumChannels(), blockChannels),
                                    buffer.getNumSamples());

    if (! input.finite && replaceNonFiniteSamples (block) > 0)
        ++blockStatistics.nonFiniteInputBlocks;

    // The delayed dry signal is read back only for a bypassed block or the crossfade out of one.
    feedBypassLatencyRing (block, bypassNow || crossfade.wantsDelayedDry (bypassNow, wasBypassed));
    crossfade.start (bypassNow, wasBypassed, getSampleRate(), block, bypassRing);

    adaptiveLeveling.beforeChainPass (record, block, ! isNonRealtime());
    for (auto* ring : shadowParameterRings)
        if (ring != nullptr)
            ring->push (record);

    processBlockInternal (block, midi, record, blockRecordChanges, LimiterChain::InputSamples::allFinite);

    if (bypassNow)
        bypassRing.replaceWithDelayed (block, block.getNumChannels());

    adaptiveLeveling.afterChainPass (record);

    crossfade.apply (block);

    if (selfTestRunning.load() && ! buffer.hasBeenCleared())
        buffer.clear();

    wasBypassed = bypassNow;
    blockStatistics.endBlock (buffer, inputPeak, timed, getSampleRate());

    // The next block's ring slots, if it is as long as this one: asked for at the block's start, their trip
    // from memory stalled the block; asked for now, they arrive while the next block runs the chain.
    visualizationRings->frameRing.prefetchNext (buffer.getNumSamples());
    visualizationRings->stereoRing.prefetchNext (buffer.getNumSamples());
}

// The block's own copy of the value record, copied again only after a parameter has changed.
const MultibandParameterSnapshot& IXENLimiterAudioProcessor::takeBlockRecord() noexcept
{
    if (const auto changes = updateManager.getChangeCount(); changes != blockRecordChanges)
    {
        updateManager.getLiveSnapshot().copyTo (blockRecord);
        blockRecordChanges = changes;
    }

    return blockRecord;
}

void IXENLimiterAudioProcessor::feedBypassLatencyRing (const juce::AudioBuffer<float>& block, bool readBack) noexcept
{
    bypassRing.feed (block, reportedLatencySamples.load(), readBack);
}

void IXENLimiterAudioProcessor::passDelayedDry (juce::AudioBuffer<float>& buffer) noexcept
{
    replaceNonFiniteSamples (buffer);
    feedBypassLatencyRing (buffer);
    bypassRing.replaceWithDelayed (buffer, buffer.getNumChannels());
}

void IXENLimiterAudioProcessor::processBlockInternal (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&,
                                                      const MultibandParameterSnapshot& record, std::optional<uint64_t> recordVersion,
                                                      LimiterChain::InputSamples input)
{
    const auto timed = record.diagnosticsDrawerOpen.load();
    if (timed)
        loadStatistics.startBlock();

    const auto path = limiterChain.process (buffer, record, adaptDriveDb.load(), recordVersion, input);

    // A block with an output has both loudness meters fed together after the chain.
    if (path == LimiterChain::Path::stopped || path == LimiterChain::Path::bypass)
        meterInputLoudness (limiterChain.getDryCopy(), record);

    if (path == LimiterChain::Path::stopped)
        return;

    if (path == LimiterChain::Path::bypass)
    {
        publishVisualFrames (buffer, buffer, nullptr);
        return;
    }

    if (path == LimiterChain::Path::normal && ! selfTestRunning.load())
    {
        // Stored only when it moved: three locked stores on every block would cost more than the rest of this step.
        const auto latency = limiterChain.getWantedLatencySamples();
        if (latency != pendingLatencySamples.load (std::memory_order_relaxed))
            storeLatency (latency);

        if (latency != reportedLatencySamples.load())
            latencyReportPending.store (true);   // the message thread reports it
    }

    publishVisualFrames (limiterChain.getDryCopy(), buffer, &limiterChain.getGainReduction(),
                         adaptiveLeveling.takeTimelineSample (record));
    publishOutputFrames (buffer);

    meterLoudness (limiterChain.getDryCopy(), buffer, record);

    adaptiveLeveling.endOfChainPass (record);

    if (timed)
        loadStatistics.finishBlock (buffer.getNumSamples(), getSampleRate());
}

void IXENLimiterAudioProcessor::processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    forEachPreparedPiece (buffer, [this] (juce::AudioBuffer<float>& piece) { bypassOneBlock (piece); });
}

void IXENLimiterAudioProcessor::bypassOneBlock (juce::AudioBuffer<float>& buffer) noexcept
{
    const auto mainInputs = getMainBusNumInputChannels();

    if (! buffer.hasBeenCleared())
        for (int c = mainInputs; c < std::min (getTotalNumOutputChannels(), buffer.getNumChannels()); ++c)
            buffer.clear (c, 0, buffer.getNumSamples());

    if (bypassRing.getLength() < 1)
        return;

    replaceNonFiniteSamples (buffer);
    feedBypassLatencyRing (buffer);
    bypassRing.replaceWithDelayed (buffer, mainInputs);
}

//==============================================================================
// The visualisation rings: every frame goes to the frame ring (read by the meters and the waveform views)
// and the block once to the timeline ring, under the same frame index; a bypassed block passes gains of 1
// (no gain buffer) and its input as both input and output.
void IXENLimiterAudioProcessor::publishVisualFrames (const juce::AudioBuffer<float>& input, const juce::AudioBuffer<float>& output,
                                                     const juce::AudioBuffer<float>* gains,
                                                     const SharedVisualization::AdaptSample& timeline) noexcept
{
    const auto numSamples = std::max (0, std::min (input.getNumSamples(), output.getNumSamples()));

    if (gains != nullptr && output.getNumChannels() == 0)
        return;

    // A channel's samples, read as zero past the buffer's end or where it has no channels.
    struct Source
    {
        const float* samples = nullptr;
        int length = 0;
        float operator[] (int i) const noexcept { return samples != nullptr && i < length ? samples[i] : 0.0f; }
    };

    const auto sourceOf = [] (const juce::AudioBuffer<float>& b, int channel)
    {
        if (b.getNumChannels() == 0)
            return Source {};
        return Source { b.getReadPointer (std::min (channel, b.getNumChannels() - 1)), b.getNumSamples() };
    };

    // Bypassed mono blocks show silence on the right, as nothing was processed there.
    const auto rightOf = [&] (const juce::AudioBuffer<float>& b)
    {
        return (gains == nullptr && b.getNumChannels() < 2) ? Source {} : sourceOf (b, 1);
    };

    const auto inputL = sourceOf (input, 0), inputR = rightOf (input);
    const auto outputL = sourceOf (output, 0), outputR = rightOf (output);

    // The audio thread is the counter's only writer: a plain store spares the locked add.
    const auto firstFrame = visualizationFrameCounter.load (std::memory_order_relaxed);
    visualizationFrameCounter.store (firstFrame + numSamples, std::memory_order_relaxed);

    const auto writeFrames = [this, numSamples] (auto iL, auto iR, auto oL, auto oR, auto gL, auto gR)
    {
        visualizationRings->frameRing.write (numSamples, [&] (int i, SharedVisualization::detail::MeterFields& slot)
        {
            slot.set (iL[i], iR[i], oL[i], oR[i], gL[i], gR[i]);
        });
    };

    // Where every channel covers the block, the samples are read without the per-sample checks.
    const auto covers = [numSamples] (const Source& s) { return s.samples != nullptr && s.length >= numSamples; };
    const auto inputsCover = covers (inputL) && covers (inputR) && covers (outputL) && covers (outputR);
    struct Unity { float operator[] (int) const noexcept { return 1.0f; } };

    // Whole channels go in runs of slots; no gain channels stand for gains of 1.
    const auto writeRuns = [this, numSamples, &inputL, &inputR, &outputL, &outputR] (const float* gL, const float* gR)
    {
        using Fields = SharedVisualization::detail::MeterFields;
        visualizationRings->frameRing.writeRuns (numSamples, [&] (int first, Fields* slots, int length)
        {
            const auto gainAt = [first] (const float* g) { return g == nullptr ? nullptr : g + first; };
            Fields::storeRun (slots, length, inputL.samples + first, inputR.samples + first, outputL.samples + first,
                              outputR.samples + first, gainAt (gL), gainAt (gR));
        });
    };

    if (gains != nullptr)
    {
        const auto gainL = sourceOf (*gains, 0), gainR = sourceOf (*gains, 1);
        if (inputsCover && covers (gainL) && covers (gainR))
            writeRuns (gainL.samples, gainR.samples);
        else
            writeFrames (inputL, inputR, outputL, outputR, gainL, gainR);
    }
    else if (inputsCover)
    {
        writeRuns (nullptr, nullptr);
    }
    else
    {
        writeFrames (inputL, inputR, outputL, outputR, Unity {}, Unity {});
    }

    adaptTimelineBuffer.pushBlock (timeline, (uint64_t) firstFrame, numSamples);   // the block's events ride on its first frame
}

void IXENLimiterAudioProcessor::provideViewRings()
{
    auto& rings = *visualizationRings;
    std::call_once (rings.slotsProvided, [&rings]
    {
        rings.frameRing.provideSlots();
        rings.adaptTimelineBuffer.provideSlots();
    });
}

void IXENLimiterAudioProcessor::publishOutputFrames (const juce::AudioBuffer<float>& output) noexcept
{
    if (output.getNumChannels() == 0)
        return;

    const auto* left = output.getReadPointer (0);
    const auto* right = output.getReadPointer (std::min (1, output.getNumChannels() - 1));

    using Fields = SharedVisualization::detail::StereoFields;
    visualizationRings->stereoRing.writeRuns (output.getNumSamples(), [&] (int first, Fields* slots, int length)
    {
        Fields::storeRun (slots, length, left + first, right + first);
    });
}

//==============================================================================
// Loudness metering of the chain pass: the full meters while "loudnessMeterEnabled" is on, otherwise the
// momentary meters while the input leveling needs them; with both off the readout keeps its values.
void IXENLimiterAudioProcessor::meterInputLoudness (const juce::AudioBuffer<float>& dry, const MultibandParameterSnapshot& record) noexcept
{
    if (record.loudnessMeterEnabled.load())
        inputLoudnessMeter.pushBuffer (dry);
    else if (record.inputLevelingEnabled.load())
        inputMomentaryMeter.processBuffer (dry);
}

void IXENLimiterAudioProcessor::meterLoudness (const juce::AudioBuffer<float>& dry, const juce::AudioBuffer<float>& processed,
                                               const MultibandParameterSnapshot& record) noexcept
{
    if (record.loudnessMeterEnabled.load())
    {
        inputLoudnessMeter.pushBuffer (dry);
        outputLoudnessMeter.pushBuffer (processed);
        loudnessReadout.publishFullMeters (inputLoudnessMeter, outputLoudnessMeter);
    }
    else if (record.inputLevelingEnabled.load())
    {
        // One pass over both blocks costs less than two.
        IXEN_LoudnessMomentary::MomentaryLoudnessMeter::processBuffers (inputMomentaryMeter, dry, outputMomentaryMeter, processed);
        loudnessReadout.publishMomentary (inputMomentaryMeter.getCurrentValue(), outputMomentaryMeter.getCurrentValue());
    }
}

void IXENLimiterAudioProcessor::resetAllLoudnessMeters() noexcept
{
    inputLoudnessMeter.reset();
    outputLoudnessMeter.reset();
    inputMomentaryMeter.requestReset();
    outputMomentaryMeter.requestReset();
    loudnessReadout.publishResetValues();
}
