#pragma once

#include "processor/chain/ChainBlockConstants.h"
#include "processor/chain/DelayLinePeakWindow.h"
#include "processor/chain/DetectionMode.h"
#include "processor/chain/EnhancedLimiterFamily.h"
#include "processor/chain/IxenPassOneFamily.h"
#include "processor/chain/IxenSlidingMaxBank.h"
#include "processor/chain/MultibandStageOne.h"
#include "processor/chain/OutputAdaptiveGainProcessor.h"
#include "processor/chain/OutputAdaptiveGainProcessorMVP2.h"
#include "processor/chain/SimpleLimiterFamily.h"
#include "processor/chain/SimpleLimiterStage.h"
#include "processor/chain/SimpleLimiterState.h"
#include "processor/chain/StandardLimiterFamily.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <optional>

class MultibandParameterSnapshot;

// The limiter chain of one audio block: two limiter stages, each one of four families, the output stage
// with its fixed trim, output soft safety, hard safety and output gain. The live processor owns one; each
// shadow processor owns its own, built with DetectionMode::shadow.
//
// Threads: prepare() and release (..., true) run where allocation is allowed (message thread, under the
// host's callback lock). process(), clearDelayLines(), release (..., false) and updateAllParameters() run
// on the audio thread and never allocate once prepare() has run. The request functions may be called
// from any thread; the audio thread takes them at the start of its next block.
class LimiterChain
{
public:
    enum class Path
    {
        bypass,          // the block left unchanged ("bypass" on)
        limiterBypass,   // only the output gain applied
        normal,          // limited
        stopped          // not processed: the chain is not prepared for this block
    };

    // How the detectors take their peaks, chosen from the rate and the families in use. Every mode but
    // `normal` runs the max filters.
    enum class ProcessingMode : int
    {
        normal = 0,
        enhancedHighRate = 1,   // ENHANCED in use from 96 kHz
        standardHighRate = 2,   // STANDARD in use above 48 kHz
        veryHighRate = 3,       // above 196 kHz
        warmup = 4              // a warm-up runs
    };

    enum class WarmupState : int
    {
        idle = 0,
        requested = 1,   // taken at the start of the next block
        running = 2
    };

    explicit LimiterChain (DetectionMode detectionMode = DetectionMode::live);

    void prepare (double sampleRate, int maximumBlockSize, int numInputChannels, int numOutputChannels,
                  const MultibandParameterSnapshot& record);

    // Depth 2 (fullRelease false, audio thread) and the host's release (fullRelease true).
    void release (bool keepSafetyLimiterState, bool fullRelease);

    // Depth 1: the four raw-input delay lines.
    void clearDelayLines() noexcept;

    // Re-derives everything that depends on parameters but is not recomputed per sample.
    void updateAllParameters (const MultibandParameterSnapshot& record) noexcept;

    // What the caller knows of the block's samples: unchecked ones are searched for NaN and infinities,
    // which are replaced by 0.
    enum class InputSamples { unchecked, allFinite };

    // Processes the block in place; adaptDriveDb is the adaptive leveling's drive offset. A caller whose
    // record changes only together with recordVersion passes it, and the block's values derived from the
    // record are then worked out again only when the version, the leveling's drive or the processing mode
    // moves; without a version they are worked out for every block.
    Path process (juce::AudioBuffer<float>& buffer, const MultibandParameterSnapshot& record, float adaptDriveDb,
                  std::optional<uint64_t> recordVersion = std::nullopt, InputSamples input = InputSamples::unchecked) noexcept;

    // Requests from any thread.
    void requestParameterRefresh() noexcept { parameterRefreshRequested.store (true); }
    void requestWarmup() noexcept;
    void requestMaxFilterClear() noexcept { maxFilterClearRequested.store (true); }
    void requestSafetyReset() noexcept { safetyResetRequested.store (true); }
    void reselectProcessingMode (const MultibandParameterSnapshot& record) noexcept;
    bool isParameterRefreshPending() const noexcept { return parameterRefreshRequested.load(); }

    // "tone" switched either way: the lanes start empty, the crossovers are rebuilt and reset, and the
    // simple lanes' gains return to 0 dB.
    void requestToneChange() noexcept { multiband.requestToneChange(); }

    // The live processor's operating-point fields, which the curve editors read; set before processing.
    void publishOperatingPointTo (const MultibandInputStage::PublishedOperatingPoint& target) noexcept
    {
        multiband.getInputStage().publishOperatingPointTo (target);
    }

    // Where the live chain shows its processing mode, which the interface reads as the reason window peak
    // detection is forced: written after preparation, after each parameter refresh and when a warm-up
    // starts and ends.
    void publishProcessingModeTo (std::atomic<int>* target) noexcept { processingModeDisplay = target; }

    // The stage-1 family changed: the lanes start empty the next time "tone" is applied on.
    void requestMultibandLaneReset() noexcept { multiband.requestLaneReset(); }

    // Audio thread: the input-leveling gain processor back to unity, at a leveling restart.
    void restartInputLeveling() noexcept { inputLeveling.resetState(); }
    const OutputAdaptiveGainProcessor& getInputLeveling() const noexcept { return inputLeveling; }

    // Results of the last block, read by the caller right after process().
    const juce::AudioBuffer<float>& getDryCopy() const noexcept { return dryCopy; }
    const juce::AudioBuffer<float>& getGainReduction() const noexcept { return gainReductionBuffer; }
    const juce::AudioBuffer<float>& getPreSafety() const noexcept { return preSafetyBuffer; }
    int getWantedLatencySamples() const noexcept { return wantedLatencySamples; }
    int getNonFiniteSampleCount() const noexcept { return lastNonFiniteCount; }

    bool isReady() const noexcept;
    double getSampleRate() const noexcept { return sampleRate; }
    int getMaximumBlockSize() const noexcept { return maximumBlockSize; }
    ProcessingMode getProcessingMode() const noexcept { return processingMode.load(); }
    bool isWarmupActive() const noexcept { return warmupActive; }

    WarmupState getWarmupState() const noexcept { return warmupState.load(); }

    // The processing mode from the rate and the families in use (never the warm-up).
    static ProcessingMode selectProcessingMode (double sampleRate, int typeStageOne, int typeStageTwo, bool stageTwoEnabled) noexcept;

    // What preparation reports to the host: 0 without a rate, else ChainBlockConstants::stageOneLatencyOf().
    static int preparedLatency (const MultibandParameterSnapshot& record, double sampleRate) noexcept;

    // Family state, reachable for tests.
    IxenPassOneFamily& ixen (int stage) noexcept { return ixenStages[(size_t) stage]; }
    StandardLimiterFamily& standard (int stage) noexcept { return standardStages[(size_t) stage]; }
    EnhancedLimiterFamily& enhanced (int stage) noexcept { return enhancedStages[(size_t) stage]; }
    SimpleLimiterState& simpleState (int stage) noexcept { return simpleStates[(size_t) stage]; }
    SimpleLimiterState& safetyState() noexcept { return hardSafetyState; }
    const IxenSlidingMaxBank& getSlidingMaxBank() const noexcept { return bank; }
    const juce::AudioBuffer<float>& getDelayLine (int family) noexcept;   // brought up to date first
    int getDelayWritePosition (int family) const noexcept { return delayWritePositions[(size_t) family]; }
    MultibandStageOne& getMultibandStage() noexcept { return multiband; }

private:
    using BlockConstants = ChainBlockConstants;

    // What the kept block constants were made from.
    struct BlockConstantsSource
    {
        uint64_t recordVersion = 0;
        uint32_t levelingDriveBits = 0;
        ProcessingMode processingMode = ProcessingMode::normal;

        bool operator== (const BlockConstantsSource&) const = default;
    };

    // Where the output stage reads and writes during one block, found once per block.
    struct OutputPointers
    {
        int channels = 0;
        const float* line[2] {};
        float* gainReduction[2] {};
        float* preSafety[2] {};
        const float* dry[2] {};
        int drySamples = 0;
        float* const* output = nullptr;
        int outputChannels = 0;
    };

    // The SIMPLE family's stage 1 takes its peaks from a window of its delay line.
    class SimpleStageOne final : public SimpleLimiterStage
    {
    public:
        SimpleStageOne (LimiterChain& chainToUse, SimpleLimiterState& stateToUse) noexcept
            : SimpleLimiterStage (stateToUse), chain (chainToUse) {}

        void setBlockInput (float newInputGain, int newLookahead) noexcept { inputGain = newInputGain; lookahead = newLookahead; }
        PassResult processFrame (float left, float right) noexcept override;

        // Each frame reads the chain's delay line as it stands at that frame.
        void processBlock (const float* left, const float* right, int numFrames, float* leftGains, float* rightGains) noexcept override
        {
            LimiterStage::processBlock (left, right, numFrames, leftGains, rightGains);
        }

    private:
        LimiterChain& chain;
        float inputGain = 1.0f;
        int lookahead = 1;
    };

    // The stage of the family a block runs, with the block's settings given to it.
    LimiterStage& stageForBlock (int stage, int family, const BlockConstants& k) noexcept;

    void runWarmup (int numSamples, const MultibandParameterSnapshot& record) noexcept;
    void zeroWarmupCounters() noexcept;
    void takeRequests() noexcept;
    const BlockConstants& blockConstantsFor (const MultibandParameterSnapshot& record, float adaptDriveDb,
                                             std::optional<uint64_t> recordVersion) noexcept;
    bool processNormalPath (juce::AudioBuffer<float>& buffer, const BlockConstants& k) noexcept;
    // Returned in a register: written to memory a lane at a time and read back as a pair, the gains stalled
    // the loop on every frame.
    struct StereoGain
    {
        float left = 1.0f, right = 1.0f;
    };

    static bool runsStageOneAhead (const BlockConstants& k) noexcept;
    void runStageOneAhead (LimiterStage& stage, const float* const* input, int channels, int numSamples, const BlockConstants& k,
                           float* const* gains) noexcept;
    StereoGain runStageOne (LimiterStage& stage, const float* in, const BlockConstants& k, int readIndex, float* x2) noexcept;
    StereoGain stageTwoInput (StereoGain g1, const BlockConstants& k, int readIndex, float* x2) const noexcept;
    static void runStageTwo (LimiterStage& stage, const float* x2, float* g2) noexcept;
    OutputPointers outputPointersFor (juce::AudioBuffer<float>& buffer, const BlockConstants& k) noexcept;
    void runOutputStage (int i, const float* gains, const BlockConstants& k, int readIndex, const OutputPointers& pointers) noexcept;
    void runSafetyOutput (int start, int end, const float* const* gains, const BlockConstants& k, int& readIndex, int lineLength,
                          const OutputPointers& pointers) noexcept;
    // The output stage of a whole block without the safety stages, from the gains the frames left.
    void writeOutputBlock (int numSamples, const BlockConstants& k, int firstRead, int lineLength, const OutputPointers& pointers) noexcept;
    static void writeOutputRun (const float* line, const float* gains, float* preSafety, float* output, int count,
                                const BlockConstants& k) noexcept;

    [[gnu::always_inline]] inline void writeBlockIntoLine (size_t family, const float* const* input, int channels, int numSamples) noexcept;
    void writeBlockIntoOtherLines (size_t readLine, const float* const* input, int channels, int numSamples) noexcept;
    void catchUpDelayLine (size_t family) noexcept;
    void catchUpDelayLines() noexcept;
    int delayLineChannels() const noexcept { return std::max (2, numInputChannels); }

    int readPosition (int family, int lookahead, bool outputRule) const noexcept;
    bool resizeDelayLine (int family, int numSamples) noexcept;
    int workLength() const noexcept;   // block size + 20 ms, as preparation sizes the work buffers
    int lookaheadBufferLength() const noexcept;

    void setUpAllMaxFilters (int length, int hold);
    void resizeRing (LookaheadRing& ring, int length) noexcept;

    // The steps of updateAllParameters, in their order.
    void applyHardSafetyTimes (const MultibandParameterSnapshot& record) noexcept;
    void applyLookaheadStructure (const MultibandParameterSnapshot& record) noexcept;
    void applyStageSettings (const MultibandParameterSnapshot& record, int maxFilterLength, int maxFilterHold) noexcept;
    void markSimpleCoefficientsStale() noexcept;
    void applyLevelingSettings (const MultibandParameterSnapshot& record) noexcept;
    void applySoftSafetySettings (const MultibandParameterSnapshot& record) noexcept;
    void applyEnhancedLengths (const MultibandParameterSnapshot& record) noexcept;
    void prepareSimpleStates (const MultibandParameterSnapshot& record) noexcept;

    DetectionMode mode;
    IxenSlidingMaxBank bank;

    std::array<IxenPassOneFamily, 2> ixenStages;
    std::array<StandardLimiterFamily, 2> standardStages;
    std::array<EnhancedLimiterFamily, 2> enhancedStages;
    std::array<SimpleLimiterState, 2> simpleStates;
    SimpleStageOne simpleWindowStage { *this, simpleStates[0] };
    SimpleLimiterStage simpleStageTwo { simpleStates[1] };
    std::array<std::array<LimiterStage*, 4>, 2> familyStages {};   // [stage][family]
    SimpleLimiterState hardSafetyState;
    DelayLinePeakWindow simplePeakWindow;
    MultibandStageOne multiband;   // after ixenStages, which it shares the stage-1 state of

    OutputAdaptiveGainProcessor softSafety;
    OutputAdaptiveGainProcessor inputLeveling;   // holds the input-leveling settings; not in the signal path
    OutputAdaptiveGainProcessorMVP2 softSafetyMVP2;

    // Raw-input delay lines, one per stage-1 family in family order, a channel per input channel. Only the
    // line the blocks read is written; the others move their write positions on and count the newest samples
    // they lack (at most their length), which they take from it before it changes or is cleared.
    std::array<juce::AudioBuffer<float>, 4> delayLines;
    std::array<int, 4> delayWritePositions {};
    std::array<int, 4> delayLineLags {};
    size_t writtenLine = 0;
    uint64_t delayWriteCount = 0;

    juce::AudioBuffer<float> dryCopy, gainReductionBuffer, preSafetyBuffer;
    juce::AudioBuffer<float> stageOneAhead;   // stage 1's input, left and right, then its gains, then stage 2's

    double sampleRate = 0.0;
    int maximumBlockSize = 0;
    int numInputChannels = 2;
    int numOutputChannels = 2;
    bool bufferDefenseEnabled = true;
    std::array<int, 7> storedLookaheads {};   // what updateAllParameters last applied, see lookaheadSlot
    int wantedLatencySamples = 1;
    int lastNonFiniteCount = 0;

    BlockConstants blockConstants;
    std::optional<BlockConstantsSource> blockConstantsSource;   // none: made for one block only

    bool isWarmupRunning() const noexcept;   // the warm-up mode holds and a warm-up was asked for or runs
    void publishProcessingMode() noexcept;

    std::atomic<WarmupState> warmupState { WarmupState::idle };
    std::atomic<ProcessingMode> processingMode { ProcessingMode::normal };
    std::atomic<int>* processingModeDisplay = nullptr;
    bool warmupActive = false;
    int warmupElapsed = 0;
    int warmupLength = 0;

    std::atomic<bool> parameterRefreshRequested { false };
    std::atomic<bool> maxFilterClearRequested { false };
    std::atomic<bool> safetyResetRequested { false };

    JUCE_DECLARE_NON_COPYABLE (LimiterChain)
};
