/*
 * Supplies repeatable stereo frames, one per call, so that tests can feed views a known picture. A
 * SignalSource keeps its own frame counter and random generators, and signalName gives the label
 * for a signal.
 */
#pragma once

#include <juce_core/juce_core.h>

#include <cmath>
#include <functional>
#include <utility>

// Synthesised stereo test signals: a 750 Hz tone at 48 kHz (eight whole cycles in 512 frames) placed in
// the stereo field, and independent noise.
namespace stereo_test
{
enum class Signal
{
    inPhase,
    antiPhase,
    leftOnly,
    rightOnly,
    quadrature,
    noise
};

inline const char* signalName (Signal s)
{
    switch (s)
    {
        case Signal::inPhase:    return "in_phase";
        case Signal::antiPhase:  return "anti_phase";
        case Signal::leftOnly:   return "left_only";
        case Signal::rightOnly:  return "right_only";
        case Signal::quadrature: return "quadrature";
        case Signal::noise:      return "noise";
    }
    return "";
}

// Frame n of a signal, amplitude 0.7.
class SignalSource
{
public:
    explicit SignalSource (Signal s) : signal (s) {}

    std::pair<float, float> next()
    {
        // Computed from the frame number, not summed up, so rounding errors don't build up. A
        // cycle takes 64 frames: at n = 16 the phase is a quarter turn, a is 0.7 and b about 0.
        const auto phase = juce::MathConstants<double>::twoPi * 750.0 * (double) n++ / 48000.0;
        const auto a = (float) (0.7 * std::sin (phase));
        const auto b = (float) (0.7 * std::cos (phase));
        switch (signal)
        {
            case Signal::inPhase:    return { a, a };
            case Signal::antiPhase:  return { a, -a };
            case Signal::leftOnly:   return { a, 0.0f };
            case Signal::rightOnly:  return { 0.0f, a };
            case Signal::quadrature: return { a, b };
            // Maps 0..1 to -0.7..0.7: a draw of 0.25 gives -0.35.
            case Signal::noise:      return { 0.7f * (2.0f * left.nextFloat() - 1.0f), 0.7f * (2.0f * right.nextFloat() - 1.0f) };
        }
        return {};
    }

private:
    Signal signal;
    int64_t n = 0;
    // Fixed seeds repeat the same noise in every new source; two different ones keep the channels
    // from being identical.
    juce::Random left { 1234 }, right { 98765 };
};
} // namespace stereo_test
