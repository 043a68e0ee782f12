#pragma once

#include "processor/chain/IxenCrossoverFilter.h"
#include "processor/chain/ToneStartUp.h"

#include <array>
#include <atomic>
#include <cmath>

class MultibandParameterSnapshot;

// What the multiband detection of one limiter stage needs for one stereo frame.
struct MultibandInputs
{
    static constexpr int numBands = 4;

    std::array<std::array<float, 2>, numBands> bandSamples {};   // [band][channel]
    std::array<float, numBands> bandThresholds {};                // linear
    std::array<float, numBands> toneWeights {};
    std::array<float, numBands> bandLevels {};
    float totalLevel = 0.0f;

    // The lanes of the multiband stages: lane = 2 x band + channel.
    float laneSample (int lane) const noexcept { return bandSamples[(size_t) lane / 2][(size_t) lane % 2]; }

    // The lane's detector input: its magnitude, with NaN taken as silence.
    float laneMagnitude (int lane) const noexcept
    {
        const auto x = laneSample (lane);
        return std::isnan (x) ? 0.0f : std::abs (x);
    }
};

// The input side of the multiband stage: splits each frame with the crossover of the stage's family, and
// derives a threshold per band from the stage threshold, the drive backed off by the family's drive/reduction
// curve, the tone balance and each band's share of the level. Owns the four crossovers (one per family),
// the start-up state that the band fold reads and the operating point the curve editor shows.
//
// Audio thread, once per frame, except prepare() and the request and operating-point accessors.
class MultibandInputStage
{
public:
    static constexpr int numFamilies = 4;

    void prepare (double sampleRate, int maximumBlockSize);

    // The whole computation for one frame; with `tone` off it returns the neutral record.
    MultibandInputs prepareMultibandInputs (const float* sample, float threshold, float drive, float toneBalance,
                                            float reductionScale, int family, bool useMath,
                                            const MultibandParameterSnapshot& record) noexcept;

    // The same in two parts for a block with `tone` on: setOperatingPoint once (its arguments do not change
    // within a block), then splitFrame per frame.
    void setOperatingPoint (float threshold, float drive, float reductionScale, int family, bool useMath,
                            const MultibandParameterSnapshot& record) noexcept;
    MultibandInputs splitFrame (const float* sample, float toneBalance) noexcept;

    // The same for a whole block, frame by frame: beginFrames after setOperatingPoint, then nextFrame once per
    // frame, which gives what splitFrame gives for (left[i] x gain, right[i] x gain). A missing channel
    // (nullptr) is silence. The crossover runs a few dozen frames ahead, so it reads each input frame before
    // nextFrame returns it: the caller may overwrite a frame once it has been returned.
    void beginFrames (const float* left, const float* right, float gain, int numFrames, float toneBalance) noexcept;
    const MultibandInputs& nextFrame() noexcept;
    // Whether the next nextFrame splits further frames, over the records of those it gave since the last split.
    bool nextFrameSplits() const noexcept { return aheadRead >= aheadFill && blockSplit < blockFrames; }

    // Tone weights per band, low to high, for a tone balance (clamped to 0.1 .. 3).
    static std::array<float, 4> calculateToneWeights (float toneBalance) noexcept;

    // 0 off, 1 and 2 starting (the fold takes the smallest band gain), 3 running.
    ToneStartUp getWarmupState() const noexcept { return warmupState; }

    IxenCrossoverFilter& crossover (int family) noexcept { return crossovers[(size_t) family]; }
    void requestCrossoverUpdateAndReset() noexcept;   // any thread, all four crossovers

    // Operating point of the last multiband frame, for the curve editor (any thread).
    struct OperatingPoint
    {
        float reduction = 0.0f, driveDb = -100.0f;
        int family = 0;
        bool useMath = false;
        bool valid = false;
    };

    OperatingPoint getOperatingPoint() const noexcept;

    // Where the live processor shows the operating point to the curve editors: cleared at every block
    // start, all five written whenever the point is computed. A stage without a target publishes nothing.
    struct PublishedOperatingPoint
    {
        std::atomic<int>* family = nullptr;
        std::atomic<float>* driveDb = nullptr;
        std::atomic<float>* reduction = nullptr;
        std::atomic<bool>* useMath = nullptr;
        std::atomic<bool>* published = nullptr;
    };

    // Message thread, before processing starts.
    void publishOperatingPointTo (const PublishedOperatingPoint& target) noexcept;

    // Block start: no operating point yet.
    void invalidateOperatingPoint() noexcept;
    float getNetDrive() const noexcept { return netDrive.load (std::memory_order_relaxed); }
    float getBaseThreshold() const noexcept { return baseThreshold.load (std::memory_order_relaxed); }
    float getBandThreshold (int band) const noexcept { return bandThresholds[(size_t) band].load (std::memory_order_relaxed); }

private:
    static constexpr int framesAhead = 64;

    void advanceWarmup (bool toneOn) noexcept;
    void splitAhead() noexcept;
    void setThresholds (MultibandInputs& inputs, bool vector) const noexcept;   // vector: the SSE form, same values
    const std::array<float, 4>& toneWeightsFor (float toneBalance) noexcept;

    std::array<IxenCrossoverFilter, numFamilies> crossovers;
    int crossoverFamily = 0;
    float currentBaseThreshold = 0.0f;

    // The block beginFrames was given, and the frames split ahead of it.
    const float* blockLeft = nullptr;
    const float* blockRight = nullptr;
    float blockGain = 1.0f;
    int blockFrames = 0, blockSplit = 0, aheadFill = 0, aheadRead = 0;
    std::array<float, 4> blockToneWeights {};
    std::array<float, 8 * framesAhead> aheadLanes {};
    std::array<MultibandInputs, framesAhead> ahead {};
    MultibandInputs emptyFrame {};   // what a block of no frames gives

    ToneStartUp warmupState = ToneStartUp::idle;
    int warmupCounter = 0;

    std::array<float, 4> cachedToneWeights { 1.0f, 1.0f, 1.0f, 1.0f };
    float cachedToneBalance = 0.0f;
    bool toneWeightsValid = false;

    PublishedOperatingPoint publishedPoint;
    std::atomic<float> lastReduction { 0.0f }, lastDriveDb { -100.0f };
    std::atomic<int> lastFamily { 0 };
    std::atomic<bool> lastUseMath { false }, lastValid { false };
    std::atomic<float> netDrive { 0.0f }, baseThreshold { 0.0f };
    std::array<std::atomic<float>, 4> bandThresholds {};
};
