#pragma once

#include <array>
#include <vector>

// The second output soft-safety algorithm: every `hop` samples it compares RMS and crest of the processed
// signal with those of a reference over the last `blockSize` samples and sets a target gain, which the
// output follows at no more than 24 dB per second (with a deadband and hold); then a soft ceiling.
class OutputAdaptiveGainProcessorMVP2
{
public:
    void prepare (double newSampleRate, int newMaxBlockSize, int numChannels = 2);   // allocates the rings
    void setDefaults() noexcept;                        // the working values preparation starts from
    void resetState() noexcept;                         // rings, running values and gains

    // One sample per channel; needs non-null pointer arrays and a prepared processor.
    void process (const float* const* reference, const float* const* input, float** output,
                  int numChannels, int numSamples) noexcept;

    float getCurrentGain (int channel) const noexcept;

    int blockSize = 16;
    int overlap = 4;
    int hop = 12;
    float rmsSmoother = 0.1f;
    float peakSmoother = 0.1f;
    float minGainDb = -12.0f;
    float maxGainDb = 12.0f;
    float ceiling = 1.0f;
    float safetyRelease = 0.01f;
    float crestComp = 0.8f;
    float crestBias = 1.0f;
    float exploitAmount = 0.0f;
    float deadbandDb = 0.0f;
    float holdMs = 0.0f;
    int holdSamples = 0;
    int referenceMode = 2;

    bool prepared = false;
    double sampleRate = 44100.0;
    int maxBlockSize = 0;
    int channels = 2;

private:
    void performAnalysis() noexcept;

    std::array<std::vector<float>, 2> referenceRing, inputRing;
    int writeIndex = 0, hopCounter = 0;
    float targetGainDb = 0.0f, currentGainDb = 0.0f;
    float maxStepDb = 0.0f;
    int holdCounter = 0;
    bool analysisValid = false;
    std::array<float, 4> smoothedLevels {};   // input RMS, input peak, reference RMS, reference peak
    std::array<float, 2> safetyGain { 1.0f, 1.0f };
};
