/*
 * Turns the meters' results into relaxed atomic fields that other threads poll, and keeps each
 * true peak a second time in one holder per reader. Publishing goes from the pair to a side to
 * single fields. A measured peak raises the holders while a reset clears them, so the two peak
 * fields take their own path. A side is addressed as its momentary field plus an offset, so its
 * six fields must stay adjacent and in the same order in the enum.
 */
#include "processor/loudness/LoudnessReadout.h"

#include "processor/loudness/LoudnessMeterModule.h"

#include <cmath>

void LoudnessReadout::setSide (Field first, const std::array<float, 6>& side) noexcept
{
    for (int i = 0; i < 4; ++i)
        set ((Field) (first + i), side[(size_t) i]);
    resetTruePeak ((Field) (first + 4), side[4]);
    resetTruePeak ((Field) (first + 5), side[5]);
}

void LoudnessReadout::publishFullMeters (LoudnessMeterModule& input, LoudnessMeterModule& output) noexcept
{
    publishFullMeter (inputMomentary, input);
    publishFullMeter (outputMomentary, output);
}

void LoudnessReadout::publishFullMeter (Field first, LoudnessMeterModule& meter) noexcept
{
    const auto r = meter.getReadings();
    set (first, r.momentary);
    set ((Field) (first + 1), r.shortTerm);
    set ((Field) (first + 2), r.integrated);
    set ((Field) (first + 3), r.range);

    // Taken before the pending check, so during a pending reset this peak is dropped and the
    // readings' own values go out instead.
    const auto peak = meter.takeTruePeak();
    if (meter.isResetPending())
    {
        resetTruePeak ((Field) (first + 4), r.truePeakL);
        resetTruePeak ((Field) (first + 5), r.truePeakR);
    }
    else if (! std::isnan (peak))
    {
        // NaN means there is no new peak, and both fields then keep their last value. One peak
        // serves left and right alike.
        publishTruePeak ((Field) (first + 4), peak);
        publishTruePeak ((Field) (first + 5), peak);
    }
}

void LoudnessReadout::publishTruePeak (Field field, float peak) noexcept
{
    set (field, peak);
    for (auto& held : heldTruePeaks[(size_t) truePeakSlot (field)])
        held.raise (peak);
}

void LoudnessReadout::resetTruePeak (Field field, float value) noexcept
{
    set (field, value);
    // Without this, a reader's next take could still return a peak from before the reset.
    for (auto& held : heldTruePeaks[(size_t) truePeakSlot (field)])
        held.clear();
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
    // Each load stands alone, so the result can mix values of two successive publishes.
    for (size_t i = 0; i < result.size(); ++i)
        result[i] = values[i].load (std::memory_order_relaxed);
    return result;
}

int LoudnessReadout::claimTruePeakReader() noexcept
{
    auto claimed = claimedReaders.load();
    for (;;)
    {
        auto reader = 0;
        while (reader < maxTruePeakReaders && (claimed & (1u << reader)) != 0)
            ++reader;
        if (reader == maxTruePeakReaders)
            return -1;
        // On failure claimed is reloaded and the search starts again. With readers 0 and 2 in use
        // (binary 101), reader 1 is tried and the mask becomes 111.
        if (claimedReaders.compare_exchange_weak (claimed, claimed | (1u << reader)))
        {
            for (auto& field : heldTruePeaks)
                field[(size_t) reader].clear();   // nothing of an earlier reader's
            return reader;
        }
    }
}

void LoudnessReadout::releaseTruePeakReader (int reader) noexcept
{
    // Lets callers pass back the -1 of a failed claim, which would not be a valid shift count.
    if (reader >= 0 && reader < maxTruePeakReaders)
        claimedReaders.fetch_and (~(1u << reader));
}

float LoudnessReadout::take (Field field, int reader) noexcept
{
    const auto slot = truePeakSlot (field);
    if (slot < 0 || reader < 0 || reader >= maxTruePeakReaders)
        return get (field);
    const auto held = heldTruePeaks[(size_t) slot][(size_t) reader].take();
    return std::isnan (held) ? get (field) : held;
}

int LoudnessReadout::truePeakSlot (Field field) noexcept
{
    if (field == inputTruePeakL || field == inputTruePeakR)
        return field - inputTruePeakL;
    // Outputs follow the two input slots: outputTruePeakR gives 2 + 1 = 3.
    if (field == outputTruePeakL || field == outputTruePeakR)
        return 2 + field - outputTruePeakL;
    return -1;
}
