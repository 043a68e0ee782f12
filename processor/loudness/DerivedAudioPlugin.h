#pragma once

#include "processor/loudness/IntegratedLoudness.h"
#include "processor/loudness/KWeighting.h"
#include "processor/loudness/LoudnessMeter.h"
#include "processor/loudness/LoudnessRange.h"

#include <array>

struct LoudnessMeterPluginStackData;

// The loudness engine of one full meter: K-weighting, the momentary (400 ms) and short-term (3 s)
// windows advancing in 100 ms hops, the integrated loudness over the gating blocks and the loudness range
// over the short-term values. True peak is measured by the inner meter, whose history lives here too.
class derivedAudioPlugin
{
public:
    enum class Lifecycle
    {
        notSetUp,
        setUp,
        released
    };

    // The initial configuration; the first step sets the engine up at this rate.
    void configure (double sampleRate);

    // Restarts every measurement, true peak included, at a new rate.
    void resetImpl (double sampleRate);

    void releaseEngine();

    void step (LoudnessMeterPluginStackData& scratch, const double* left, const double* right, int numFrames);

    // LUFS, minus infinity while undefined.
    double getMomentary() const noexcept { return momentaryWindow.result; }
    double getShortTerm() const noexcept { return shortTermWindow.result; }
    double getIntegrated() const noexcept { return integratedLoudness.getIntegrated(); }
    // LU, 0 while undefined.
    double getRange() const noexcept { return loudnessRange.getRange(); }

    Lifecycle getLifecycle() const noexcept { return lifecycle; }
    double getSampleRate() const noexcept { return sampleRate; }
    int getMomentaryHopLength() const noexcept { return (int) momentaryWindow.hopLength; }

    coder::loudnessMeter& getInnerMeter() noexcept { return innerMeter; }

private:
    static constexpr int MAX_HOPS_PER_WINDOW = 30;

    struct SlidingWindow
    {
        int hopsPerWindow = 4;
        double hopLength = 1.0;
        double windowLength = 1.0;
        std::array<double, MAX_HOPS_PER_WINDOW> left {};
        std::array<double, MAX_HOPS_PER_WINDOW> right {};
        double samplesInHop = 0.0;
        int index = 0;
        double hopsCompleted = 0.0;
        double result = 0.0;

        void clear() noexcept;
    };

    void setUp();
    void computeWindowLengths() noexcept;
    void designFilter() noexcept;
    void clearMeasurements() noexcept;
    void kWeight (const double* in, double* out, int n, int channel) noexcept;

    template <typename OnFullWindow>
    void advance (SlidingWindow& window, const double* squaresLeft, const double* squaresRight, int n,
                  OnFullWindow onFullWindow);

    Lifecycle lifecycle = Lifecycle::notSetUp;
    double sampleRate = 48000.0;
    std::array<double, 5> channelWeights { 1.0, 1.0, 1.0, 1.41, 1.41 };
    int channelCount = -1;

    KWeighting::Coefficients coefficients {};
    std::array<double, 3> gains { 1.0, 1.0, 1.0 };
    std::array<std::array<double, 4>, 2> filterMemory {};   // per channel: section 1 z1, z2, section 2 z1, z2
    double designRate = 0.0;
    bool redesignPending = false;

    SlidingWindow momentaryWindow;
    SlidingWindow shortTermWindow;
    IntegratedLoudness integratedLoudness;
    LoudnessRange loudnessRange;
    coder::loudnessMeter innerMeter;
};
