#include "processor/loudness/LoudnessReadout.h"

#include "processor/loudness/LoudnessMeterModule.h"

void LoudnessReadout::setSide (Field first, const std::array<float, 6>& side) noexcept
{
    for (int i = 0; i < 6; ++i)
        set ((Field) (first + i), side[(size_t) i]);
}

void LoudnessReadout::publishFullMeters (const LoudnessMeterModule& input, const LoudnessMeterModule& output) noexcept
{
    const auto side = [] (const LoudnessMeterModule& meter)
    {
        const auto r = meter.getReadings();
        return std::array<float, 6> { r.momentary, r.shortTerm, r.integrated, r.range, r.truePeakL, r.truePeakR };
    };
    setSide (inputMomentary, side (input));
    setSide (outputMomentary, side (output));
}

void LoudnessReadout::publishMomentary (float inputMomentaryLufs, float outputMomentaryLufs) noexcept
{
    setSide (inputMomentary, { inputMomentaryLufs, -100.0f, -100.0f, 0.0f, -100.0f, -100.0f });
    setSide (outputMomentary, { outputMomentaryLufs, -100.0f, -100.0f, 0.0f, -100.0f, -100.0f });
}

void LoudnessReadout::publishResetValues() noexcept { publishMomentary (-100.0f, -100.0f); }

std::array<float, LoudnessReadout::numFields> LoudnessReadout::read() const noexcept
{
    std::array<float, numFields> result {};
    for (size_t i = 0; i < result.size(); ++i)
        result[i] = values[i].load (std::memory_order_relaxed);
    return result;
}
