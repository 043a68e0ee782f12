#pragma once

#include "processor/chain/BiquadFilter.h"
#include "processor/chain/ChainMath.h"
#include "processor/chain/DetectionMode.h"
#include "processor/chain/EnvelopeFollower.h"
#include "processor/chain/IxenMaxFilter.h"
#include "processor/chain/IxenSlidingMaxBank.h"
#include "processor/chain/LimiterStage.h"
#include "processor/chain/LookaheadRing.h"
#include "processor/chain/OnePoleCoefficientCache.h"
#include "processor/chain/PassResult.h"

#include <array>

// One stage of the "STANDARD" family: the IXEN pass-1 detector and envelope, with attack and release times
// that follow the signal's crest factor, and a second-order low-pass between the envelope and the gain.
class StandardLimiterFamily : public LimiterStage
{
public:
    StandardLimiterFamily (IxenSlidingMaxBank& bankToUse, DetectionMode modeToUse);

    void reserve (int ringLength = LookaheadRing::capacity);
    void setSampleRate (double newSampleRate) noexcept { sampleRate = (float) newSampleRate; }

    enum class CrestSource { preInput = 0, postInput = 1 };

    struct Settings
    {
        float threshold = 1.0f;
        float link = 0.0f;
        float crestSmoothing = 0.0f;   // one-pole coefficient of the crest trackers
        float attackMs = 0.0f, releaseMs = 0.0f;
        int lookahead = 1;
        CrestSource crestSource = CrestSource::postInput;
        bool maxFilterOn = false;
        bool autoAttack = false;
        bool autoRelease = false;
        bool bufferDefense = true;
    };

    PassResult standardFullSidechainPass (float left, float right, const Settings& settings) noexcept;

    // The chain's view of the stage: the block's settings, then one frame at a time.
    void setBlockSettings (const Settings& newSettings) noexcept { blockSettings = newSettings; }
    PassResult processFrame (float left, float right) noexcept override { return standardFullSidechainPass (left, right, blockSettings); }
    void processBlock (const float* left, const float* right, int numFrames, float* leftGains, float* rightGains) noexcept override;
    void prepare (double newSampleRate, int, int ringLength) override { setSampleRate (newSampleRate); reserve (ringLength); }
    void reset() noexcept override { resetSidechainState(); }

    // Detector, envelopes, crest trackers, smoothing coefficients and history, max filters, warm-up.
    void resetSidechainState() noexcept;

    void setEnvelopeTimes (float attackMs, float releaseMs) noexcept;
    void adaptEnvelopeTimes (float attackMs, float releaseMs, bool autoAttack, bool autoRelease) noexcept;
    void designSmoothing (float amount) noexcept;                 // from the smoothing amount 0..1
    void setSmoothingCoefficients (const BiquadFilter& source) noexcept;
    void setUpMaxFilters (int length, int hold);
    void clearMaxFilterHistories() noexcept;

    // Coefficients of the smoothing low-pass for an amount and sample rate.
    static BiquadFilter smoothingLowPass (float amount, float sampleRate) noexcept;

    LookaheadRing ring;
    std::array<EnvelopeFollower, 2> followers;
    std::array<float, 2> crestPeakSquare {}, crestMeanSquare {};
    std::array<BiquadFilter, 2> smoothing;
    std::array<IxenMaxFilter, 2> maxFilters;
    std::array<float, 2> detectorLevels {};
    int warmupCounter = 0;

private:
    static constexpr int runLength = 256;   // frames whose detector values a block run keeps on the stack

    template <bool autoTimes, ChainMath::Form form>
    void runSteps (const Settings& settings, float rate, float attack, float release, const float (&levels)[2][runLength],
                   const float (&sources)[2][runLength], int n, float* leftGains, float* rightGains) noexcept;

    void runPairedSteps (const Settings& settings, float attack, float release, const float (&levels)[2][runLength],
                         const float (&sources)[2][runLength], int n, float* leftGains, float* rightGains) noexcept;

    Settings blockSettings;
    IxenSlidingMaxBank& bank;
    DetectionMode mode;
    float sampleRate = 44100.0f;
    OnePoleCoefficientCache cachedAttack, cachedRelease;   // the base times' coefficients
};
