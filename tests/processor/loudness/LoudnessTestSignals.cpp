/*
 * Builds the test signals and runs them through LoudnessSummaryMeter. tone and sine generate
 * samples, concat and applyFades reshape them, and measure and trace each create their own meter,
 * so no call affects another.
 */
#include "LoudnessTestSignals.h"

#include <algorithm>

namespace loudness_test
{
namespace
{
constexpr double TWO_PI = 6.283185307179586476925;
}

std::vector<float> tone (double sampleRate, std::initializer_list<Segment> segments, double frequency)
{
    std::vector<float> out;
    // Counts frames across all segments and is never set back, so the phase runs on through level
    // steps and silence. A phase jump would add a click that the meters would measure.
    long long n = 0;
    for (const auto& segment : segments)
    {
        // Rounds instead of truncating, because a product such as 1.34 * 48000 may land just below
        // the whole number and lose a frame.
        const auto frames = (long long) std::llround (segment.seconds * sampleRate);
        const auto amplitude = std::isfinite (segment.peakDbfs) ? std::pow (10.0, segment.peakDbfs / 20.0) : 0.0;
        for (long long i = 0; i < frames; ++i, ++n)
            out.push_back ((float) (amplitude * std::sin (TWO_PI * frequency * (double) n / sampleRate)));
    }
    return out;
}

std::vector<float> sine (int numFrames, double cyclesPerSample, double amplitude, double phaseRadians)
{
    std::vector<float> out ((size_t) numFrames);
    for (int i = 0; i < numFrames; ++i)
        out[(size_t) i] = (float) (amplitude * std::sin (TWO_PI * cyclesPerSample * i + phaseRadians));
    return out;
}

void applyFades (std::vector<float>& signal, int fadeFrames)
{
    const auto n = (int) signal.size();
    for (int i = 0; i < std::min (fadeFrames, n); ++i)
    {
        // The first and last samples become 0, and full gain is reached fadeFrames in from each
        // end. With 4 frames the gains are 0, 0.25, 0.5 and 0.75. If the signal is shorter than
        // two fades, the samples in the overlap are scaled twice. A fadeFrames of 0 skips the
        // loop, so there is no division by zero.
        const auto gain = (float) i / (float) fadeFrames;
        signal[(size_t) i] *= gain;
        signal[(size_t) (n - 1 - i)] *= gain;
    }
}

std::vector<float> concat (std::initializer_list<std::vector<float>> parts)
{
    std::vector<float> out;
    for (const auto& part : parts)
        out.insert (out.end(), part.begin(), part.end());
    return out;
}

LoudnessSummaryMeter::Summary measure (double sampleRate, const std::vector<float>& left,
                                       const std::vector<float>* right)
{
    LoudnessSummaryMeter meter (sampleRate);
    // The frame count comes from left, so right must be at least as long.
    meter.process (left.data(), right != nullptr ? right->data() : nullptr, (int) left.size());
    // Measures the samples that don't fill a batch. finish is not called, so a true peak still
    // inside the interpolator's delay is not included.
    meter.flush();
    return meter.getSummary();
}

std::vector<Reading> trace (double sampleRate, const std::vector<float>& signal)
{
    LoudnessSummaryMeter meter (sampleRate);
    const auto batch = meter.getBatchLength();
    std::vector<Reading> readings;
    // Only whole batches are fed; a shorter remainder at the end gives no reading.
    for (size_t start = 0; start + (size_t) batch <= signal.size(); start += (size_t) batch)
    {
        meter.process (signal.data() + start, nullptr, batch);
        const auto& engine = meter.getEngine();
        readings.push_back ({ (double) (start + (size_t) batch) / sampleRate, engine.getMomentary(),
                              engine.getShortTerm() });
    }
    return readings;
}
} // namespace loudness_test
