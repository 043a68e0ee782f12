#pragma once

#include "platform/ClipboardAccess.h"
#include "platform/NowPlayingInfo.h"
#include "processor/adaptive/AdaptiveEvalCaptureWorker.h"
#include "processor/adaptive/AdaptiveInputLeveling.h"
#include "processor/parameters/ParameterUpdateManager.h"
#include "processor/selftest/LimiterSelfTest.h"
#include "processor/services/DeferredWorkGate.h"
#include "processor/services/PresetFolderUpkeep.h"
#include "processor/services/ProcessServicesHold.h"
#include "processor/shadow/IxenLimiterShadowProcessor.h"
#include "processor/shadow/ShadowLifecycleCallbacks.h"
#include "processor/state/ChainRequests.h"
#include "processor/state/EssentialsReceipt.h"
#include "platform/pacing/MessageThreadCheck.h"
#include "platform/pacing/Tick.h"
#include "processor/state/ParameterSideEffects.h"
#include "processor/state/ProductStateStore.h"
#include "processor/state/ResetLevel.h"
#include "processor/state/StateBlob.h"
#include "processor/visualisation/IXENVisualizationEngine.h"
#include "processor/visualisation/SharedVisualization.h"
#include "processor/chain/BlockStatistics.h"
#include "processor/chain/BypassCrossfade.h"
#include "processor/chain/BypassLatencyRing.h"
#include "processor/chain/ChainLoadStatistics.h"
#include "processor/chain/LimiterChain.h"
#include "processor/loudness/LoudnessMeterModule.h"
#include "processor/loudness/LoudnessReadout.h"
#include "processor/loudness/MomentaryLoudnessMeter.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <memory>
#include <optional>
#include <mutex>

// The hub of the system: one per plug-in instance or standalone window. Every panel, window and
// service receives it by reference together with its parameter tree.
class IXENLimiterAudioProcessor : public juce::AudioProcessor,
                                  public juce::AudioProcessorValueTreeState::Listener,
                                  public juce::AudioProcessorParameter::Listener,
                                  private juce::ValueTree::Listener,
                                  private SelfTestHost
{
public:
    IXENLimiterAudioProcessor();
    ~IXENLimiterAudioProcessor() override;

    static juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();

    //==============================================================================
    void prepareToPlay (double sampleRate, int samplesPerBlock) override;
    void releaseResources() override;
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
    using juce::AudioProcessor::processBlock;

    //==============================================================================
    // The limiter chain and its block driver.
    void processBlockBypassed (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
    using juce::AudioProcessor::processBlockBypassed;

    // keepSafetyLimiterState: the output hard safety keeps its state; fullRelease: the host's release.
    void releaseResources (bool keepSafetyLimiterState, bool fullRelease);

    // The chain pass of one block, on the block's own copy of the value record; a record that changes only
    // with its version lets the chain keep what it derived from it, and a block already cleared of NaN and
    // infinite samples is not searched again (see LimiterChain::process).
    void processBlockInternal (juce::AudioBuffer<float>&, juce::MidiBuffer&, const MultibandParameterSnapshot&,
                               std::optional<uint64_t> recordVersion = std::nullopt,
                               LimiterChain::InputSamples input = LimiterChain::InputSamples::unchecked);
    void updateAllParameters (const MultibandParameterSnapshot& record) noexcept final { limiterChain.updateAllParameters (record); }

    // Requests towards the audio thread, from any thread; taken at the start of the next block.
    void requestReset (ResetLevel depth, bool keepSafetyLimiterState = true) noexcept;
    void requestLevelingRestart() noexcept { chainRequests.levelingRestartRequested.store (true); }
    void requestParameterRefresh() noexcept { chainRequests.requestParameterRefresh(); }

    // Message thread: runs a preparation that a full reset left for it and reports a changed latency; the
    // deferred-work check calls it.
    void runPendingChainWork();

    // The deferred-work check, which an open editor's frames carry; with no editor its own timer runs it.
    // Everything the processor leaves for
    // the message thread, from whichever thread, waits for it as a flag: history rows, the force reset's
    // return, a preparation, a latency report, the follow-ups of a state load.
    Tick& getDeferredWork() noexcept { return *deferredWork; }
    static constexpr int deferredWorkPeriodMs = 30;
    // What the check runs; message thread.
    void runDeferredWork();
    // Any thread: the destruction has begun; deferred work under way stops early, and none starts again.
    bool isBeingDestroyed() const noexcept { return deferredWorkGate->isClosing(); }
    // What the message thread does on the instance's behalf and may outlive it (its deferred work, the
    // interface's deliveries and the detached windows' data and paint) runs through this gate; destroyed on
    // another thread, the instance closes it first, and all of that turns inert.
    const std::shared_ptr<DeferredWorkGate>& getDeferredWorkGate() const noexcept { return deferredWorkGate; }
    // The gate of the live instance that owns the parameter; none for a parameter of no such instance.
    static std::shared_ptr<DeferredWorkGate> findDeferredWorkGateOf (const juce::AudioProcessorParameter& parameter);
    // Tests: called on the message thread by a deferred full preparation between the processor's own part and
    // the shadows', so a test can hold the preparation there.
    std::function<void()> preparationPause;

    ParameterUpdateManager& getUpdateManager() noexcept final { return updateManager; }
    LimiterChain& getLimiterChain() noexcept final { return limiterChain; }
    const BlockStatistics& getBlockStatistics() const noexcept { return blockStatistics; }
    BlockStatistics& getBlockStatistics() noexcept { return blockStatistics; }
    ChainLoadStatistics& getLoadStatistics() noexcept { return loadStatistics; }
    int getReportedLatencySamples() const noexcept { return reportedLatencySamples.load(); }
    // The latency the current settings need; differs from the reported one until the report is made.
    int getTargetLatencySamples() const noexcept { return pendingLatencySamples.load(); }
    bool isFullPreparationPending() const noexcept final { return fullPreparationPending.load(); }
    // Between the host's prepareToPlay and its releaseResources: a device (or host) is feeding blocks.
    bool isPreparedByHost() const noexcept { return hostPrepared.load(); }

    // Input, then output: momentary, short-term, integrated, loudness range, true peak left and right.
    float getLoudnessReading (int index) const noexcept { return loudnessReadout.get ((LoudnessReadout::Field) index); }
    // The same readings with the true peaks held for each loudness panel (claim a reader there).
    LoudnessReadout& getLoudnessReadout() noexcept { return loudnessReadout; }

    // Any thread: the meters return to their start; the audio thread and the meter workers act on it
    // before their next block.
    void resetAllLoudnessMeters() noexcept;

    // Blocks the loudness meters' workers had no room for, input and output together (diagnostics).
    uint64_t getLoudnessDroppedBlocks() const noexcept
    {
        return (uint64_t) inputLoudnessMeter.getDroppedBlocks() + outputLoudnessMeter.getDroppedBlocks();
    }
    // Samples queued for a loudness meter's worker, the larger count of the input and output meters.
    int getLoudnessQueuedSamples() const noexcept
    {
        return std::max (inputLoudnessMeter.getQueuedSamples(), outputLoudnessMeter.getQueuedSamples());
    }

    float getAdaptiveDriveDb() const noexcept { return adaptDriveDb.load (std::memory_order_relaxed); }

    // Any thread: the editor's meters return to their start values. They poll the count on the message
    // thread and reset when it moved, so the processor holds nothing of theirs.
    void resetUIMeteringState() noexcept { meterResetCount.fetch_add (1, std::memory_order_release); }
    uint32_t getMeterResetCount() const noexcept { return meterResetCount.load (std::memory_order_acquire); }

    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;

    const juce::String getName() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;
    bool isMidiEffect() const override;
    double getTailLengthSeconds() const override;

    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int) override;
    const juce::String getProgramName (int) override;
    void changeProgramName (int, const juce::String&) override;

    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

    //==============================================================================
    void parameterChanged (const juce::String& parameterID, float newValue) override;
    void parameterValueChanged (int parameterIndex, float newValue) override;
    void parameterGestureChanged (int parameterIndex, bool gestureIsStarting) override;

    //==============================================================================
    juce::AudioProcessorValueTreeState& getParameterTree() noexcept { return parameters; }

    // Shared by work posted to the message thread: false once the processor is gone.
    std::shared_ptr<std::atomic<bool>> getAliveFlag() const noexcept { return aliveFlag; }

    juce::ChangeBroadcaster& getGraphDefaultsBroadcaster() noexcept { return graphDefaultsBroadcaster; }
    juce::ChangeBroadcaster& getPresetLibraryBroadcaster() noexcept { return presetLibraryBroadcaster; }

    // The preset-folder corrections, owned by the preset service's upkeep (message thread).
    Migration::Registry& getMigrationRegistry() noexcept { return presetFolderUpkeep->getRegistry(); }

    NowPlayingInfo& getNowPlaying() noexcept { return nowPlaying; }
    juce::String getNowPlayingTitle() const;
    juce::String getNowPlayingArtist() const;
    void handleNowPlayingUpdate (const NowPlayingInfo::Metadata& metadata);
    bool consumeAnalysisArmRequest() noexcept { return adaptAnalysisArmed.exchange (false); }

    IXENVisualization::IXENVisualizationEngine* getVisualizationEngine() noexcept { return visualizationEngine.get(); }

    // The operating point of the multiband drive/reduction curve: the limiter type whose curve was
    // evaluated, the drive it was evaluated at, the value it gave, whether the analytic function gave it,
    // and whether this block published at all. Written by the audio thread, read by the curve editors.
    std::atomic<int> driveCurveType { 0 };
    std::atomic<float> driveCurveDriveDb { -100.0f };
    std::atomic<float> driveCurveReduction { 0.0f };
    std::atomic<bool> driveCurveUsedMath { false };
    std::atomic<bool> driveCurvePublished { false };

    // Why the limiter runs on window peak detection instead of its own: 0 no override, 1 the Enhanced
    // sidechain at 96 kHz or more, 2 the Standard sidechain above 48 kHz, 3 a sample rate above 196 kHz,
    // 4 a limiter settling transition. The live chain writes its processing mode here; the interface reads
    // it without locking.
    std::atomic<int> peakDetectionOverrideReason { 0 };

    static constexpr int numShadowProcessors = 3;
    IxenLimiterShadowProcessor* getShadowProcessor (int index) noexcept { return shadowProcessors[(size_t) index].get(); }

    //==============================================================================
    // Adaptive input leveling and its shadow processors.
    // Message thread, no block running: the shadows hear of nothing more.
    void clearShadowLifecycleCallbacks();
    ShadowLifecycleCallbacks& getShadowLifecycleCallbacks() noexcept { return shadowLifecycleCallbacks; }

    // The analysis reset of the leveling: audio thread, or while no block runs.
    void resetShadowAnalysisState() noexcept;
    // The same from any other thread: carried out at the start of the next block.
    void requestShadowAnalysisReset() noexcept { chainRequests.requestLevelingAnalysisEnd(); }
    // The shadows run the chain's warm-up too (unless a reset is running their callbacks). The audio thread
    // calls it when it takes a warm-up request; other threads raise ChainRequests::requestWarmup instead.
    void requestShadowWarmup() noexcept;

    AdaptiveInputLeveling& getAdaptiveLeveling() noexcept { return adaptiveLeveling; }
    AdaptiveEvalCaptureWorker& getCaptureWorker() noexcept { return captureWorker; }

    //==============================================================================
    // Limiter self-test. Message thread: start() does nothing while a test runs; the result is taken once.
    bool startSelfTest (float frequencyHz) { return selfTest.start (frequencyHz); }
    bool isSelfTestRunning() const noexcept { return selfTestRunning.load(); }
    bool takeSelfTestResult (SelfTestResult& destination) { return selfTest.takeResult (destination); }
    std::uint64_t getSelfTestSequence() const noexcept { return selfTest.getLastStartedSequence(); }
    bool isAudioBlockInProgress() const noexcept final { return audioBlockInProgress.load(); }

    // What the last preparation was given; written under both locks, read it under either.
    double getPreparedSampleRate() const noexcept final { return preparedSampleRate; }
    int getPreparedBlockSize() const noexcept final { return preparedBlockSize; }

    // Held by every preparation and release, before the callback lock; never taken by the audio thread. A
    // self-test, whose blocks the host's are kept from by the suspension, renders under it alone.
    juce::CriticalSection& getPreparationLock() noexcept final { return preparationLock; }

    //==============================================================================
    // The visualisation rings, written once per block by the audio thread. The waveform views and the
    // meters read one frame ring, the stereo views one output ring, each through cursors of their own. The
    // frame and timeline rings take megabytes that only a view reads: their slots come with the first such
    // view (provideViewRings), and until then the audio thread writes neither.
    struct VisualizationRings
    {
        SharedVisualization::FrameRing frameRing { SharedVisualization::detail::WithoutSlots {} };
        SharedVisualization::StereoRing stereoRing;
        SharedVisualization::SharedVectorscopeBuffer vectorscopeBuffer { stereoRing };
        SharedVisualization::SharedFFTBuffer fftBuffer { stereoRing };
        SharedVisualization::SharedWaveformBuffer waveformBuffer { frameRing };
        SharedVisualization::SharedMeterBuffer meterBuffer { frameRing };
        SharedVisualization::SharedAdaptTimelineBuffer adaptTimelineBuffer { SharedVisualization::detail::WithoutSlots {} };
        SharedVisualization::SharedPolarSampleBuffer polarSampleBuffer { stereoRing };
        SharedVisualization::SharedPolarLevelBuffer polarLevelBuffer { stereoRing };
        std::atomic<int64_t> visualizationFrameCounter { 0 };
        std::once_flag slotsProvided;
    };

    // Any thread but the audio thread, by every view that reads the waveform, meter or timeline rings: gives
    // those rings their slots, once; the audio thread fills them from its next block on.
    void provideViewRings();

    const std::unique_ptr<VisualizationRings> visualizationRings = std::make_unique<VisualizationRings>();
    SharedVisualization::SharedVectorscopeBuffer& vectorscopeBuffer = visualizationRings->vectorscopeBuffer;
    SharedVisualization::SharedFFTBuffer& fftBuffer = visualizationRings->fftBuffer;
    SharedVisualization::SharedWaveformBuffer& waveformBuffer = visualizationRings->waveformBuffer;
    SharedVisualization::SharedMeterBuffer& meterBuffer = visualizationRings->meterBuffer;
    SharedVisualization::SharedAdaptTimelineBuffer& adaptTimelineBuffer = visualizationRings->adaptTimelineBuffer;
    SharedVisualization::SharedPolarSampleBuffer& polarSampleBuffer = visualizationRings->polarSampleBuffer;
    SharedVisualization::SharedPolarLevelBuffer& polarLevelBuffer = visualizationRings->polarLevelBuffer;
    std::atomic<int64_t>& visualizationFrameCounter = visualizationRings->visualizationFrameCounter;

    // The detached analysis windows, one slot per graph kind, owned here so that they outlive the editor.
    // The interface's window host builds, shows and closes them; windows it closes from inside their own
    // callbacks wait in the retired list until that callback has returned. Message thread only; an instance
    // destroyed on another thread hands them to the message thread, inert.
    static constexpr int numDetachedWindowKinds = 8;
    std::array<std::unique_ptr<juce::TopLevelWindow>, numDetachedWindowKinds> detachedWindows;
    std::vector<std::unique_ptr<juce::TopLevelWindow>> retiredDetachedWindows;
    // Requests towards the audio thread.
    ChainRequests& getChainRequests() noexcept { return chainRequests; }

    // How the last setStateInformation went; a refused blob leaves the state as it was.
    juce::Result getLastStateLoadResult() const;

    //==============================================================================
    // Product state: edit history, slots A to D and the clipboard. Message thread only.
    ProductState::Row captureProductStateRow (const juce::String& label);
    void applyProductStateRow (const ProductState::Row& row);
    void commitProductStateHistoryRow (const juce::String& label);
    // Commits the row of an edit or property change still waiting for the deferred work, as every action
    // that replaces the state does first, so the edit keeps its own row and name.
    void commitPendingHistoryRow();
    // Records a labelled history step after the current message, unless a state load is running; an edit
    // label already waiting is kept.
    void recordHistoryStep (const juce::String& label);
    juce::String getPendingHistoryLabel();   // the waiting edit label, else the waiting property label
    bool copyLiveProductStateToInternalClipboard (const juce::String& label);
    void copyLiveProductStateToSystemClipboard (const juce::String& label);

    // Takes a product state copied as text (by this or another instance) into the internal clipboard.
    // Text that is not a product state is refused and nothing changes.
    juce::Result copySystemClipboardToInternalClipboard();

    void selectProductStateSlot (int slot);
    bool pasteInternalClipboardIntoProductStateSlot (int slot);
    bool undoProductState();
    bool redoProductState();

    const ProductState::Store& getProductState() const noexcept { return productState; }
    void addProductStateActionListener (ProductState::ActionStateListener* listener);
    void removeProductStateActionListener (ProductState::ActionStateListener* listener);

    bool isProductStateHistoryProperty (const juce::ValueTree& tree, const juce::Identifier& property) const;

    // Around a bulk change (the factory reset): while held, a parameter gesture neither marks the preset
    // edited nor queues a history row, and no history row is recorded. Calls pair up; they nest.
    void beginHistorySuppression() noexcept { ++restoringDepth; }
    void endHistorySuppression() noexcept { --restoringDepth; }

    void setEssentialsReceipt (const juce::String& text) { essentialsReceipt.set (text); }
    juce::String getEssentialsReceipt() const { return essentialsReceipt.get(); }
    juce::ChangeBroadcaster& getEssentialsReceiptBroadcaster() noexcept { return essentialsReceipt; }

    void setClipboardAccess (std::unique_ptr<ClipboardAccess> access);

    //==============================================================================

private:
    // The self-test's view of the processor's host side.
    const juce::CriticalSection& getBlockLock() const noexcept final { return getCallbackLock(); }
    void suspendHostBlocks (bool shouldBeSuspended) final { suspendProcessing (shouldBeSuspended); }
    void processChainBlock (juce::AudioBuffer<float>& block, juce::MidiBuffer& midi, const MultibandParameterSnapshot& record) final
    {
        processBlockInternal (block, midi, record);
    }

    void feedBypassLatencyRing (const juce::AudioBuffer<float>& block, bool readBack = true) noexcept;
    void reportPendingLatency();

    // Lanes A, B and C; with lane A missing every callback stays empty. Message thread, no block running.
    void setShadowLifecycleTargets (IxenLimiterShadowProcessor* laneA, IxenLimiterShadowProcessor* laneB,
                                    IxenLimiterShadowProcessor* laneC);
    void startAdaptiveEvalCaptureWorker() { captureWorker.start(); }

    // Parameters the processor does not listen to: its parameterChanged is never called for them.
    static const juce::StringArray& getUnobservedParameterIds();

    void ensureActiveProductStateSlot (const juce::String& label);
    void notifyProductStateActionStateChanged();
    void unregisterProductStatePropertyListeners();
    void valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property) override;

    void registerProductStatePropertyListeners();
    void watchStateTree();
    void restartProductStateHistory (const juce::String& label);
    void restartHistoryAfterLoad();
    void pushAllParametersToLiveRecord();
    juce::var repairedEntryValue (const juce::String& parameterId, std::optional<double> savedValue) const;
    StateBlob::EntryRepair entryRepair() const;
    void keepValuesOfParametersMissingFrom (juce::ValueTree& state);
    void keepExactValuesIn (juce::ValueTree& state) const;
    void takeExactValuesFromState();
    void applyStateRevisions();
    void setParameterToDefaultNotifyingHost (const juce::String& parameterId);
    void reportLatencyIfDue();
    void returnForceResetToOff();
    // Edits (gesture ends, recorded steps) and history-property changes wait for the deferred-work check
    // apart, so neither kind hides the other; of each kind the first label since the check names the row.
    enum class HistoryKind
    {
        edit,
        property
    };
    struct PendingHistoryLabels
    {
        juce::String edit, property;
    };
    void queueHistoryRow (HistoryKind kind, const juce::String& label);
    PendingHistoryLabels takePendingHistoryLabels();

    void setDefaultStateProperties();
    void deleteDetachedWindows();
    void registerParameterListeners();
    void unregisterParameterListeners();
    void seedLiveRecord();
    void createShadowProcessors();
    void destroyShadowProcessors();
    void retireDeferredWork();
    void listAsLive (bool live);
    void runOwnTimersOfParts();
    static constexpr int nowPlayingPollRuns = 250 / deferredWorkPeriodMs;   // the poll's own pace, four a second
    int runsSinceNowPlayingPoll = 0;   // message thread

    const std::unique_ptr<ProcessServicesHold> servicesHold = holdProcessServices();
    juce::ChangeBroadcaster graphDefaultsBroadcaster;
    juce::ChangeBroadcaster presetLibraryBroadcaster;
    EssentialsReceipt essentialsReceipt;
    std::unique_ptr<PresetFolderUpkeep> presetFolderUpkeep;
    std::shared_ptr<std::atomic<bool>> aliveFlag = std::make_shared<std::atomic<bool>> (true);

    juce::AudioProcessorValueTreeState parameters;

    NowPlayingInfo nowPlaying;
    std::atomic<std::shared_ptr<const juce::String>> nowPlayingTitle { std::make_shared<const juce::String>() };
    std::atomic<std::shared_ptr<const juce::String>> nowPlayingArtist { std::make_shared<const juce::String>() };
    std::atomic<bool> adaptAnalysisArmed { false };

    ParameterUpdateManager updateManager;
    std::array<ShadowParameterRing*, numShadowProcessors> shadowParameterRings {};

    bool parameterListenersRegistered = false;
    std::array<std::unique_ptr<IxenLimiterShadowProcessor>, numShadowProcessors> shadowProcessors;

    std::unique_ptr<IXENVisualization::IXENVisualizationEngine> visualizationEngine;

    //==============================================================================
    // Limiter chain and block driver.
    template <typename ProcessPiece>
    void forEachPreparedPiece (juce::AudioBuffer<float>& buffer, ProcessPiece&& processPiece);
    void processInPieces (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi);
    void processOneBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi);
    const MultibandParameterSnapshot& takeBlockRecord() noexcept;
    void silenceDuringSelfTest (juce::AudioBuffer<float>& buffer) noexcept;
    void takeChainRequests();
    void bypassOneBlock (juce::AudioBuffer<float>& buffer) noexcept;
    void runPendingPreparations();
    void prepareWhileRebuilding (double sampleRate, int samplesPerBlock);
    void endRebuild();
    void prepareHeavyState (double sampleRate, int maximumBlock, const MultibandParameterSnapshot& record);
    void prepareBlockState (double sampleRate, int maximumBlock);
    void takeResetRequest (ResetLevel depth, bool keepSafetyLimiterState);
    void restartInputLeveling() noexcept;
    void passDelayedDry (juce::AudioBuffer<float>& buffer) noexcept;
    void storeLatency (int latency) noexcept;   // the stage-1 latency into the three latency fields
    void reportLatency (int latency);
    void meterInputLoudness (const juce::AudioBuffer<float>& dry, const MultibandParameterSnapshot& record) noexcept;
    void meterLoudness (const juce::AudioBuffer<float>& dry, const juce::AudioBuffer<float>& processed,
                        const MultibandParameterSnapshot& record) noexcept;
    void publishVisualFrames (const juce::AudioBuffer<float>& input, const juce::AudioBuffer<float>& output,
                              const juce::AudioBuffer<float>* gains,
                              const SharedVisualization::AdaptSample& timeline = {}) noexcept;
    void publishOutputFrames (const juce::AudioBuffer<float>& output) noexcept;

    LimiterChain limiterChain;
    BypassLatencyRing bypassRing;
    BypassCrossfade crossfade;
    BlockStatistics blockStatistics;
    ChainLoadStatistics loadStatistics;
    int blockChannels = 0;   // the most channels of a host block the chain processes
    MultibandParameterSnapshot blockRecord;   // audio thread only
    uint64_t blockRecordChanges = ~uint64_t {};   // the change count it was copied under; none yet
    bool wasBypassed = false;
    int preparedBlockSize = 0;
    double preparedSampleRate = 0.0;

    juce::CriticalSection preparationLock;   // before the callback lock; never taken by the audio thread
    bool heavyStatePreparedAhead = false;   // under both locks
    std::atomic<bool> chainRebuildInProgress { false };
    std::atomic<bool> fullPreparationPending { false };
    std::atomic<bool> hostPrepared { false };   // between the host's prepareToPlay and its releaseResources
    std::atomic<bool> shadowCallbacksSuppressed { false };
    std::atomic<bool> selfTestRunning { false };
    std::atomic<float> adaptDriveDb { 0.0f };

    std::atomic<int> stageOneLatencySamples { 0 }, pendingLatencySamples { 0 }, appliedLatencySamples { 0 };
    std::atomic<int> reportedLatencySamples { 0 };
    std::atomic<bool> latencyReportPending { false };
    std::atomic<uint32_t> meterResetCount { 0 };

    LoudnessMeterModule inputLoudnessMeter, outputLoudnessMeter;
    IXEN_LoudnessMomentary::MomentaryLoudnessMeter inputMomentaryMeter, outputMomentaryMeter;
    LoudnessReadout loudnessReadout;

    ChainRequests chainRequests;
    ParameterSideEffects sideEffects { parameters, chainRequests, adaptAnalysisArmed };
    std::atomic<bool> forceResetReturnPending { false };
    std::atomic<bool> historyRowPending { false }, historyRestartPending { false }, presetFolderUpkeepPending { false };
    std::atomic<juce::RangedAudioParameter*> parameterToReturnToDefault { nullptr };   // set by a load off the message thread

    // Above zero while a state load, a product-state restore or a bulk change runs: nothing is recorded meanwhile.
    std::atomic<int> restoringDepth { 0 };
    ProductState::Store productState {
        [this] (const juce::String& label) { return captureProductStateRow (label); },
        [this] (const ProductState::Row& row) { applyProductStateRow (row); }
    };

    bool stateTreeListenerRegistered = false;
    juce::ValueTree watchedStateTree;
    juce::ValueTree watchedConvolutionTree, watchedCrossfeedTree, watchedPostDspEqTree;   // stay invalid

    std::mutex pendingHistoryLabelLock;
    PendingHistoryLabels pendingHistoryLabels;

    mutable std::mutex lastLoadLock;
    juce::Result lastStateLoadResult = juce::Result::ok();

    std::unique_ptr<ClipboardAccess> clipboardAccess = makeSystemClipboardAccess();

    //==============================================================================
    // Adaptive input leveling, its capture worker and the self-test.
    template <typename Callback, typename... Args>
    void invokeShadowCallback (const Callback& callback, Args... args)
    {
        if (! shadowCallbacksSuppressed.load() && callback)
            callback (args...);
    }

    void emptyShadowParameterRings() noexcept;

    ShadowLifecycleCallbacks shadowLifecycleCallbacks;
    AdaptiveInputLeveling adaptiveLeveling { adaptDriveDb, adaptAnalysisArmed, chainRequests.adaptReDeriveRequested,
                                             shadowLifecycleCallbacks, shadowCallbacksSuppressed };
    AdaptiveEvalCaptureWorker captureWorker { adaptiveLeveling, updateManager.getLiveSnapshot() };
    const std::atomic<float>* inputLevelingParameter = nullptr;

    std::atomic<bool> audioBlockInProgress { false };
    LimiterSelfTest selfTest { *this, selfTestRunning };

    // Threads that must not post messages (the audio thread, or a host thread that may be it) leave work for
    // the message thread as atomic flags, and this tick picks them up: raising a flag never locks or
    // allocates, posting a message does. It is paced, so a slow preparation raised on every block runs once
    // per pace for all the raises; an open editor's frames carry it.
    // Its runs pass the gate, which the destruction closes first; the tick itself is deleted where its timer
    // fires, on the message thread.
    const std::shared_ptr<DeferredWorkGate> deferredWorkGate = std::make_shared<DeferredWorkGate>();
    std::unique_ptr<Tick> deferredWork = std::make_unique<Tick> ([this, gate = deferredWorkGate]
    {
        gate->run ([this] { runDeferredWork(); });
    });

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (IXENLimiterAudioProcessor)
};
