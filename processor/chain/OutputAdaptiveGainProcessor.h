#pragma once

#include <array>

// The first output soft-safety algorithm: a per-sample leveler that moves the output gain so that the
// processed level follows a reference level within a gain range, then keeps every sample under the ceiling.
class OutputAdaptiveGainProcessor
{
public:
    void prepare (double newSampleRate, int newBlockSize) noexcept;   // working values and running state
    void resetState() noexcept;                                        // levels 0, gains and crest values 1

    // One sample of two channels; the count arguments are not used.
    void processWithAdaptiveGain (const float* const* reference, const float* const* input, float** output,
                                  int numChannels, int numSamples) noexcept;

    // The gain this processor applied to a channel in its last sample (leveling times safety).
    float getCurrentGain (int channel) const noexcept;

    float rmsSmoother = 0.95f;
    float peakSmoother = 0.9f;
    float minGainDb = -12.0f;
    float maxGainDb = 12.0f;
    float ceiling = 1.0f;
    float limiterRelease = 0.99f;
    float crestComp = 0.5f;
    std::array<float, 2> referenceLevel {}, inputLevel {};
    std::array<float, 2> gain { 1.0f, 1.0f }, safetyGain { 1.0f, 1.0f }, crestValues { 1.0f, 1.0f };
    bool enabled = true;

    double sampleRate = 44100.0;
    int blockSize = 0;
    int overlap = 0;
    int numChannels = 2;
    bool prepared = false;
};
