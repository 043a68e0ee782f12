#pragma once

#include "processor/chain/DetectionMode.h"
#include "processor/chain/EnvelopeFollower.h"
#include "processor/chain/IxenMaxFilter.h"
#include "processor/chain/IxenSlidingMaxBank.h"
#include "processor/chain/LimiterStage.h"
#include "processor/chain/LookaheadRing.h"
#include "processor/chain/OnePoleCoefficientCache.h"
#include "processor/chain/PassResult.h"

#include <juce_dsp/juce_dsp.h>

#include <array>

// One stage of the "IXEN_PASS1" family: a brick-wall peak limiter. The peak of the look-ahead window,
// relative to the threshold, drives a one-pole attack/release envelope; the gain is 1 / envelope above 1.
class IxenPassOneFamily : public LimiterStage
{
public:
    IxenPassOneFamily (IxenSlidingMaxBank& bankToUse, DetectionMode modeToUse);

    void reserve (int ringLength = LookaheadRing::capacity);   // allocates the ring and the max-filter capacity
    void setSampleRate (double newSampleRate) noexcept { sampleRate = (float) newSampleRate; }

    struct Settings
    {
        float threshold = 1.0f;        // linear, levels are divided by it
        float link = 0.0f;
        float attackMs = 0.0f, releaseMs = 0.0f;
        int lookahead = 1;             // samples
        bool detectorFilterOn = false;
        bool maxFilterOn = false;
        bool bufferDefense = true;
    };

    PassResult fullSidechainPass (float left, float right, const Settings& settings) noexcept;

    // The chain's view of the stage: the block's settings, then one frame at a time.
    void setBlockSettings (const Settings& newSettings) noexcept { blockSettings = newSettings; }
    PassResult processFrame (float left, float right) noexcept override { return fullSidechainPass (left, right, blockSettings); }
    void processBlock (const float* left, const float* right, int numFrames, float* leftGains, float* rightGains) noexcept override;

    // processBlock for left * gain and right * gain, without a scaled copy of the input.
    void processScaledBlock (const float* left, const float* right, float gain, int numFrames, float* leftGains,
                             float* rightGains) noexcept;
    void prepare (double newSampleRate, int, int ringLength) override { setSampleRate (newSampleRate); reserve (ringLength); }
    void reset() noexcept override { resetSidechainState(); }

    // Sidechain back to silence: ring, detectors, envelopes, levels, warm-up, smoothing filter state.
    void resetSidechainState() noexcept;

    void setEnvelopeTimes (float attackMs, float releaseMs) noexcept;   // a time <= 0 keeps its coefficient
    void designSmoothingFilter (float cutoffHz, float slope) noexcept;  // low-pass with a slope-driven Q
    void designButterworthSmoothingFilter (float cutoffHz) noexcept;
    void setUpMaxFilters (int length, int hold);
    void clearMaxFilterHistories() noexcept;
    void zeroEnvelopes() noexcept;
    void resetSmoothingFilters() noexcept;

    // The stage's one smoothing coefficient set, written in place by the designs above; the stage's
    // multiband lanes filter with it too.
    juce::dsp::IIR::Coefficients<float>::Ptr getSmoothingCoefficients() const noexcept { return smoothingCoefficients; }

    LookaheadRing ring;
    std::array<EnvelopeFollower, 2> followers;
    std::array<float, 2> detectorLevels {};
    int warmupCounter = 0;
    std::array<IxenMaxFilter, 2> maxFilters;

private:
    static constexpr int runLength = 256;   // frames whose detector values a block run keeps on the stack

    void processInput (const float* left, const float* right, const float* gain, int numFrames, float* leftGains,
                       float* rightGains) noexcept;

    void runEnvelopes (const float* left, const float* right, int n, float link, float* leftGains, float* rightGains) noexcept;
    void runEnvelopesInLanes (const float* left, const float* right, int n, float link, const float* threshold, float* leftGains,
                              float* rightGains, float* newestLevels) noexcept;

    Settings blockSettings;
    inline void storeCoefficients (float attackMs, float releaseMs) noexcept;   // defined and used in the source only
    void writeSmoothingCoefficients (float b0, float b1, float b2, float a1, float a2) noexcept;

    IxenSlidingMaxBank& bank;
    DetectionMode mode;
    float sampleRate = 44100.0f;

    juce::dsp::IIR::Coefficients<float>::Ptr smoothingCoefficients;
    std::array<juce::dsp::IIR::Filter<float>, 2> smoothingFilters;

    OnePoleCoefficientCache cachedAttack, cachedRelease;
};
