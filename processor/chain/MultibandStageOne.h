#pragma once

#include "processor/chain/BandGainReconstruction.h"
#include "processor/chain/EnhancedMultibandLanes.h"
#include "processor/chain/IxenMultibandLanes.h"
#include "processor/chain/MultibandInputStage.h"
#include "processor/chain/MultibandTimingParameters.h"
#include "processor/chain/SimpleMultibandLanes.h"
#include "processor/chain/StandardMultibandLanes.h"

#include <atomic>

class MultibandParameterSnapshot;

// Limiter stage 1 over the four-band crossover ("tone" on): for every frame the input stage splits the
// sample and sets a threshold per band, the stage-1 family's lanes compute a gain per band and channel, and
// the fold turns those into one gain per channel. Stage 2 stays single-band.
//
// Threads: prepare() allocates (message thread, under the host's callback lock); everything else runs on
// the audio thread, except the request functions, which any thread may call.
class MultibandStageOne
{
public:
    MultibandStageOne (IxenSlidingMaxBank& bank, DetectionMode mode, IxenPassOneFamily& ixenStageOne);

    // What one block of the multiband stage runs with; the family settings are those of stage 1.
    struct BlockSettings
    {
        bool tone = false;
        int family = 0;
        float thresholdComp = 1.0f, driveGain = 1.0f, toneBalance = 0.0f, reductionScale = 0.0f;
        bool useMath = false;
        bool spreadOn = false;
        MultibandTimingParameters timing;
        BandGainReconstruction::FoldSettings fold;

        IxenPassOneFamily::Settings ixen;
        SimpleMultibandLanes::Settings simple;
        StandardLimiterFamily::Settings standard;
        EnhancedLimiterFamily::Settings enhanced;
    };

    // The record's tone fields and the band timing of the family's stage-1 times. The family settings are
    // left for the caller to fill.
    static BlockSettings makeBlockSettings (const MultibandParameterSnapshot& record, int family, float thresholdComp,
                                            float driveGain, double sampleRate) noexcept;

    // workLength: block + 20 ms (hold and average rings); laneLength: the look-ahead ring length the
    // parameter application gives the lane rings.
    void prepare (double sampleRate, int maximumBlockSize, int workLength, int laneLength, const MultibandParameterSnapshot& record);

    // Every lane, crossover and fold back to silence; sizes, windows and coefficients stay.
    void resetState() noexcept;

    // Once per normal block, before the first frame.
    void beginBlock (const BlockSettings& settings, const MultibandParameterSnapshot& record) noexcept;

    // The block's input before the input gain (see MultibandInputStage::beginFrames), after beginBlock.
    void beginFrames (const float* left, const float* right, float inputGain, int numFrames, const BlockSettings& settings) noexcept;

    // The block's next frame: `in` is its input-gained stereo sample; gives the stage-1 channel gains and the
    // stage-2 input.
    void process (const float* in, const BlockSettings& settings, float* stageOneGains, float* stageTwoInput) noexcept;

    // process for the block's next `numFrames` frames: frame i's input is input[c][i] (0 for a channel past
    // `channels`) times `inputGain`; its gains and stage-2 input go to index i of `stageOneGains` and
    // `stageTwoInput`, left and right.
    void processRun (const float* const* input, int channels, float inputGain, int numFrames, const BlockSettings& settings,
                     float* const* stageOneGains, float* const* stageTwoInput) noexcept;

    // Requests from any thread, taken by takeRequests() and applyToneRequests() on the audio thread.
    void requestLaneReset() noexcept { laneResetPending.store (true); }   // the stage-1 family or "tone" changed
    bool isLaneResetPending() const noexcept { return laneResetPending.load(); }
    void requestToneChange() noexcept;                                    // "tone" switched either way
    void takeRequests (const MultibandParameterSnapshot& record) noexcept;

    // Parameter application, in the chain's order.
    int getLaneRingLength (int family) const noexcept;
    void setLaneRingLength (int family, int length) noexcept;             // cleared with its detectors when it changes
    void setUpMaxFilters (int length, int hold);
    void applyIxenTimes (float attackMs, float releaseMs, bool smoothingDesigned) noexcept;
    void applyStandardSettings (const MultibandParameterSnapshot& record, const BiquadFilter& smoothing, int maxLength, int maxHold);
    void markSimpleCoefficientsStale() noexcept { simpleLanes.markCoefficientsStale(); }
    void applyToneRequests (bool toneOn) noexcept;
    void applyEnhancedLengths (int maxFilterLength, int averageSize) noexcept { enhancedLanes.applyLengths (maxFilterLength, averageSize); }

    void zeroWarmupCounters() noexcept { standardLanes.warmupCounter = 0; }
    void clearMaxFilterHistories() noexcept;

    MultibandInputStage& getInputStage() noexcept { return inputs; }
    const BandGainReconstruction& getFold() const noexcept { return fold; }

    IxenMultibandLanes ixenLanes;
    SimpleMultibandLanes simpleLanes;
    StandardMultibandLanes standardLanes;
    EnhancedMultibandLanes enhancedLanes;

private:
    MultibandLaneRing& laneRing (int family) noexcept;
    void clearLaneRings() noexcept;

    IxenSlidingMaxBank& bank;
    IxenPassOneFamily& ixenStage;
    MultibandInputStage inputs;
    BandGainReconstruction fold;
    double sampleRate = 44100.0;
    int workLength = 1;

    std::atomic<bool> laneResetPending { false };
    std::atomic<bool> simpleResetPending { false };
};
