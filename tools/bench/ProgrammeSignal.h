#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <cmath>
#include <cstdint>

namespace BenchProgramme
{
// A stereo programme for the views: a beating bass, both channels apart in phase, a different tone on each
// side. `clock` counts frames at 48 kHz across calls.
inline void fill (juce::AudioBuffer<float>& block, int64_t& clock)
{
    for (int i = 0; i < block.getNumSamples(); ++i, ++clock)
    {
        const auto t = (double) clock / 48000.0;
        const auto beat = std::exp (-8.0 * std::fmod (t, 0.5));
        const auto l = 0.3 * std::sin (juce::MathConstants<double>::twoPi * 110.0 * t) * (0.4 + beat)
                     + 0.1 * std::sin (juce::MathConstants<double>::twoPi * 1320.0 * t);
        const auto r = 0.3 * std::sin (juce::MathConstants<double>::twoPi * 110.0 * t + 0.4) * (0.4 + beat)
                     + 0.1 * std::sin (juce::MathConstants<double>::twoPi * 990.0 * t);
        block.setSample (0, i, (float) l);
        block.setSample (1, i, (float) r);
    }
}
} // namespace BenchProgramme
