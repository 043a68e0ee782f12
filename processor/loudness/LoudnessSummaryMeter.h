#pragma once

#include "processor/loudness/CoderArray.h"
#include "processor/loudness/LoudnessMeterPlugin.h"

#include <vector>

// The full meter's computation run synchronously on the caller's thread, for offline measurement of a
// whole signal (renders, analysis): nothing is dropped, and the maxima of the momentary, short-term and
// true-peak readings are kept. Batches are at most one hop long, so every momentary and short-term value
// is seen.
class LoudnessSummaryMeter
{
public:
    struct Summary
    {
        double momentaryMax;   // LUFS, minus infinity when none was produced
        double shortTermMax;   // LUFS, minus infinity when none was produced
        double integrated;     // LUFS, minus infinity when no block passed the gates
        double range;          // LU
        double truePeakMax;    // dBTP, minus infinity for digital silence
    };

    explicit LoudnessSummaryMeter (double sampleRate);

    void reset();

    // A null right pointer measures the left channel twice. NaN and infinite samples are measured as 0.
    void process (const float* left, const float* right, int numFrames);

    // Measures the frames still waiting for a complete batch.
    void flush();

    // The end of the signal: flushes, then takes the true peak of the last samples, which the
    // interpolator still holds, by running silence after them through the true-peak measurement only.
    // Nothing may follow but a reset.
    void finish();

    Summary getSummary() const noexcept { return summary; }
    int getBatchLength() const noexcept { return batchLength; }
    const derivedAudioPlugin& getEngine() const noexcept { return persistentData.engine; }

private:
    void processBatch (int numFrames);

    LoudnessMeterPluginPersistentData persistentData;
    LoudnessMeterPluginStackData stackData { persistentData };
    int batchLength;
    int pendingFrames = 0;
    std::vector<double> left, right;
    coder::array<double, 2> batchArray, truePeakResult;
    Summary summary {};
};
