#pragma once

#include <cstdint>
#include <vector>

// What one limiter self-test measured: the processed test signal and where the chain recovered from the
// overshooting sample in its middle. Plain value.
struct SelfTestResult
{
    std::vector<float> outputLeft, outputRight;
    double sampleRate = 0.0;
    float peakLeft = 0.0f, peakRight = 0.0f;
    float durationSeconds = 0.0f;
    int peakIndexLeft = -1, peakIndexRight = -1;   // first index of each channel's peak; -1 when silent
    int windowStart = 0;                           // first sample of the analysis window
    int windowEnd = -1;                            // last sample of the window: end of the recovery
    int spikeIndex = -1;                           // index of the overshooting input sample
    std::uint64_t sequence = 0;                    // number of the test that measured it; 0 for none
};
