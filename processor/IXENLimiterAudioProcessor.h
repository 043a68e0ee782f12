#pragma once

#include "platform/ClipboardAccess.h"
#include "platform/NowPlayingInfo.h"
#include "processor/parameters/ParameterUpdateManager.h"
#include "processor/state/ChainRequests.h"
#include "processor/state/DeferredWorkPoller.h"
#include "processor/state/LatencyHandOver.h"
#include "processor/state/ParameterSideEffects.h"
#include "processor/state/ProductStateStore.h"
#include "ui/visualisation/IXENVisualizationEngine.h"
#include "ui/visualisation/SharedVisualization.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <memory>
#include <mutex>

// The hub of the system: one per plug-in instance or standalone window. Every panel, window and
// service receives it by reference together with its parameter tree.
class IXENLimiterAudioProcessor : public juce::AudioProcessor,
                                  public juce::AudioProcessorValueTreeState::Listener,
                                  public juce::AudioProcessorParameter::Listener,
                                  private juce::ValueTree::Listener,
                                  private juce::AsyncUpdater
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

    // Shared by work the processor posts to the message thread: false once the processor is gone.
    std::shared_ptr<std::atomic<bool>> getAliveFlag() const noexcept { return aliveFlag; }

    juce::ChangeBroadcaster& getGraphDefaultsBroadcaster() noexcept { return graphDefaultsBroadcaster; }
    juce::ChangeBroadcaster& getPresetLibraryBroadcaster() noexcept { return presetLibraryBroadcaster; }

    NowPlayingInfo& getNowPlaying() noexcept { return nowPlaying; }
    juce::String getNowPlayingTitle() const;
    juce::String getNowPlayingArtist() const;
    void handleNowPlayingUpdate (const NowPlayingInfo::Metadata& metadata);
    bool consumeAnalysisArmRequest() noexcept { return adaptAnalysisArmed.exchange (false); }

    IXENVisualization::IXENVisualizationEngine* getVisualizationEngine() noexcept { return visualizationEngine.get(); }

    // Parameters the processor does not listen to: its parameterChanged is never called for them.
    static const juce::StringArray& getUnobservedParameterIds();

    //==============================================================================
    // Requests towards the audio thread and the latency it wants reported.
    ParameterUpdateManager& getUpdateManager() noexcept { return updateManager; }
    ChainRequests& getChainRequests() noexcept { return chainRequests; }
    LatencyHandOver& getLatencyHandOver() noexcept { return latency; }

    // How the last setStateInformation went; a refused blob leaves the state as it was.
    juce::Result getLastStateLoadResult() const;

    //==============================================================================
    // Product state: edit history, slots A to D and the clipboard. Message thread only.
    ProductState::Row captureProductStateRow (const juce::String& label);
    void ensureActiveProductStateSlot (const juce::String& label);
    void applyProductStateRow (const ProductState::Row& row);
    void commitProductStateHistoryRow (const juce::String& label);
    void notifyProductStateActionStateChanged();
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
    void unregisterProductStatePropertyListeners();

    void setClipboardAccess (std::unique_ptr<ClipboardAccess> access);

    //==============================================================================
    // The visualisation rings, written once per frame by the audio thread.
    SharedVisualization::SharedVectorscopeBuffer vectorscopeBuffer;
    SharedVisualization::SharedFFTBuffer fftBuffer;
    SharedVisualization::SharedWaveformBuffer waveformBuffer;
    SharedVisualization::SharedMeterBuffer meterBuffer;
    SharedVisualization::SharedAdaptTimelineBuffer adaptTimelineBuffer;
    SharedVisualization::SharedPolarSampleBuffer polarSampleBuffer;
    SharedVisualization::SharedPolarLevelBuffer polarLevelBuffer;
    std::atomic<uint64_t> visualFrameCounter { 0 };

private:
    void handleAsyncUpdate() override;
    void valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property) override;

    void registerProductStatePropertyListeners();
    void watchStateTree();
    void restartProductStateHistory (const juce::String& label);
    void restartHistoryAfterLoad();
    void pushAllParametersToLiveRecord();
    void keepValuesOfParametersMissingFrom (juce::ValueTree& state);
    void applyStateRevisions();
    void setParameterToDefaultNotifyingHost (const juce::String& parameterId);
    void reportLatencyIfDue();
    void runDeferredWork();
    void returnForceResetToOff();
    juce::String takePendingHistoryLabel();

    void setDefaultStateProperties();
    void registerParameterListeners();
    void unregisterParameterListeners();
    void seedLiveRecord();

    juce::ChangeBroadcaster graphDefaultsBroadcaster;
    juce::ChangeBroadcaster presetLibraryBroadcaster;
    std::shared_ptr<std::atomic<bool>> aliveFlag = std::make_shared<std::atomic<bool>> (true);

    juce::AudioProcessorValueTreeState parameters;

    NowPlayingInfo nowPlaying;
    std::atomic<std::shared_ptr<const juce::String>> nowPlayingTitle { std::make_shared<const juce::String>() };
    std::atomic<std::shared_ptr<const juce::String>> nowPlayingArtist { std::make_shared<const juce::String>() };
    std::atomic<bool> adaptAnalysisArmed { false };

    bool parameterListenersRegistered = false;

    std::unique_ptr<IXENVisualization::IXENVisualizationEngine> visualizationEngine;

    ParameterUpdateManager updateManager;
    ChainRequests chainRequests;
    LatencyHandOver latency;
    ParameterSideEffects sideEffects { parameters, chainRequests, adaptAnalysisArmed };
    std::atomic<bool> forceResetReturnPending { false };

    // Above zero while a state load or a product-state restore runs: nothing is recorded meanwhile.
    std::atomic<int> restoringDepth { 0 };
    ProductState::Store productState {
        [this] (const juce::String& label) { return captureProductStateRow (label); },
        [this] (const ProductState::Row& row) { applyProductStateRow (row); }
    };

    bool stateTreeListenerRegistered = false;
    juce::ValueTree watchedStateTree;
    juce::ValueTree watchedConvolutionTree, watchedCrossfeedTree, watchedPostDspEqTree;   // stay invalid

    std::mutex pendingHistoryLabelLock;
    juce::String pendingHistoryLabel;

    mutable std::mutex lastLoadLock;
    juce::Result lastStateLoadResult = juce::Result::ok();

    std::unique_ptr<ClipboardAccess> clipboardAccess = makeSystemClipboardAccess();

    // Last: stopped before anything its check touches is destroyed.
    DeferredWorkPoller deferredWork { [this] { runDeferredWork(); } };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (IXENLimiterAudioProcessor)
};
