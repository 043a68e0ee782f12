#pragma once

#include "processor/loudness/LoudnessSummaryMeter.h"

#include <cmath>
#include <initializer_list>
#include <limits>
#include <vector>

// Synthesised test signals of the loudness standards' reference cases. Signals are mono and measured as
// two identical channels ("in phase on both channels").
namespace loudness_test
{
constexpr double SILENCE = -std::numeric_limits<double>::infinity();

struct Segment
{
    double seconds;
    double peakDbfs;   // SILENCE for digital silence
};

// A sine of continuous phase whose peak level steps from segment to segment.
std::vector<float> tone (double sampleRate, std::initializer_list<Segment> segments, double frequency = 1000.0);

// amplitude * sin (2 pi cycles/sample * n + phase)
std::vector<float> sine (int numFrames, double cyclesPerSample, double amplitude, double phaseRadians);

void applyFades (std::vector<float>& signal, int fadeFrames);

std::vector<float> concat (std::initializer_list<std::vector<float>> parts);

LoudnessSummaryMeter::Summary measure (double sampleRate, const std::vector<float>& left,
                                       const std::vector<float>* right = nullptr);

// Momentary and short-term loudness after every batch of the summary meter, with the time at its end.
struct Reading
{
    double seconds, momentary, shortTerm;
};
std::vector<Reading> trace (double sampleRate, const std::vector<float>& signal);

// 20 log10 (x)
inline double toDb (double x) { return 20.0 * std::log10 (x); }
} // namespace loudness_test
