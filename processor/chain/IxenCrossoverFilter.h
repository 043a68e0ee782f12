#pragma once

#include "processor/chain/CrossoverCoefficients.h"

#include <juce_dsp/juce_dsp.h>

#include <array>
#include <atomic>

// Splits a stereo signal into four bands for the multiband detectors: a low-pass at the first split, band
// passes between the splits and a high-pass at the last, every edge a Q = 0.7071 second-order section in
// series with a first-order section at the same frequency. The bands feed level detection only and are
// never summed back into audio.
//
// Every section holds a second-order coefficient set from construction on, so prepare() is the only call
// that sizes filter state; coefficient updates and resets requested from other threads are taken at the
// start of the next process call and write the existing coefficient objects in place.
class IxenCrossoverFilter
{
public:
    static constexpr int numBands = 4;
    static constexpr int numPoints = CrossoverCoefficients::numPoints;

    struct CrossoverPoint
    {
        using Filter = juce::dsp::IIR::Filter<float>;
        using Pair = std::array<Filter, 2>;   // channel 0, channel 1; one shared coefficient object

        Pair lowPass2, lowPass1, highPass2, highPass1;
    };

    IxenCrossoverFilter();

    void prepare (double newSampleRate, int maximumBlockSize);

    // Rebuilds the coefficients of all sections for the current rate and split frequencies. Allocates nothing.
    void applyCoefficientUpdateNow() noexcept;

    // Any thread: new split frequencies (ascending, Hz), applied at the next process call.
    void setCrossoverFrequencies (float low, float middle, float high) noexcept;
    void requestCoefficientUpdate() noexcept { coefficientUpdatePending.store (true); }
    void requestReset() noexcept { resetPending.store (true); }

    // Splits the input into the four band buffers, which take the input's size and channel count (no
    // allocation once they have it). Channels 0 and 1 are filtered; further channels keep the input.
    void process (const juce::AudioBuffer<float>& input, std::array<juce::AudioBuffer<float>, numBands>& bands) noexcept;

    // The same split for one stereo frame; bands[band][channel]. Takes pending requests first.
    void processFrame (float left, float right, std::array<std::array<float, 2>, numBands>& bands) noexcept;

    // The same split for `numFrames` stereo frames of (left[i] x gain, right[i] x gain), a missing channel
    // (nullptr) taken as silence. Writes eight values per frame to `lanes`, lane = 2 x band + channel: the
    // values processFrame gives, to the bit. Takes pending requests first.
    void processBlock (const float* left, const float* right, float gain, int numFrames, float* lanes) noexcept;

    const CrossoverPoint& getPoint (int point) const noexcept { return points[(size_t) point]; }
    double getSampleRate() const noexcept { return sampleRate; }
    std::array<float, numPoints> getCrossoverFrequencies() const noexcept;

private:
    void takeRequests() noexcept;
    void resetState() noexcept;
    void splitChannel (int channel, float x, std::array<std::array<float, 2>, numBands>& bands) noexcept;

    // The filtering itself runs on plain copies of the coefficients, with the arithmetic of the framework's
    // second-order filter, so that the split costs no shared-pointer or order check per section and sample.
    struct Section
    {
        float b0 = 1.0f, b1 = 0.0f, b2 = 0.0f, a1 = 0.0f, a2 = 0.0f;
        std::array<float, 2> s1 {}, s2 {};   // per channel

        float process (int c, float x) noexcept
        {
            const auto y = b0 * x + s1[(size_t) c];
            s1[(size_t) c] = b1 * x - a1 * y + s2[(size_t) c];
            s2[(size_t) c] = b2 * x - a2 * y;
            return y;
        }
    };

    std::array<std::array<Section, CrossoverCoefficients::numGroups>, numPoints> sections;   // [point][group]

    std::array<std::atomic<float>, numPoints> crossoverFrequencies { 160.0f, 800.0f, 4000.0f };
    double sampleRate = 44100.0;
    std::atomic<bool> coefficientUpdatePending { false };
    std::atomic<bool> resetPending { false };

    std::array<CrossoverPoint, numPoints> points;

    // One coefficient object per section pair: [point][group], in the groups' order.
    std::array<std::array<juce::dsp::IIR::Coefficients<float>::Ptr, CrossoverCoefficients::numGroups>, numPoints> coefficients;

    JUCE_DECLARE_NON_COPYABLE (IxenCrossoverFilter)
};
