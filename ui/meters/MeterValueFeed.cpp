#include "ui/meters/MeterValueFeed.h"

MeterValueFeed::MeterValueFeed (SharedVisualization::SharedMeterBuffer& ringToUse, int preferredCursor)
    : ring (ringToUse), lease (ringToUse, preferredCursor)
{
    reset();
    skipToNewest();
}

void MeterValueFeed::reset() noexcept
{
    for (size_t i = 0; i < values.size(); ++i)
        values[i] = i < (size_t) drive ? -100.0f : 0.0f;
}

void MeterValueFeed::skipToNewest() noexcept
{
    if (lease.holdsCursor())
        ring.skipToWrite (lease.getCursor());
}

float MeterValueFeed::levelToDb (float level) noexcept
{
    const auto magnitude = std::abs (level);

    if (! std::isfinite (magnitude) || magnitude <= 0.0f)
        return -100.0f;

    return std::max (20.0f * std::log10 (magnitude), -100.0f);
}

void MeterValueFeed::update (const IXENVisualization::MeterSnapshot* snapshot)
{
    if (snapshot != nullptr && snapshot->valid.load())
        copySnapshot (*snapshot);
    else
        drainRing();
}

void MeterValueFeed::copySnapshot (const IXENVisualization::MeterSnapshot& s) noexcept
{
    const float published[12] = { s.inputPeakL.load(), s.inputPeakR.load(), s.inputRmsL.load(), s.inputRmsR.load(),
                                   s.outputPeakL.load(), s.outputPeakR.load(), s.outputRmsL.load(), s.outputRmsR.load(),
                                   s.gainReductionPeakL.load(), s.gainReductionPeakR.load(),
                                   s.gainReductionAverageL.load(), s.gainReductionAverageR.load() };

    for (int group = 0; group < 3; ++group)
    {
        const auto base = (size_t) group * 6;

        for (size_t role = 0; role < 4; ++role)
            values[base + role] = published[(size_t) group * 4 + role];

        values[base + leftLabel] = values[base + leftSecondary];
        values[base + rightLabel] = values[base + rightSecondary];
    }
}

void MeterValueFeed::drainRing() noexcept
{
    std::array<float, 4> peaks { -100.0f, -100.0f, -100.0f, -100.0f };

    if (lease.holdsCursor())
    {
        const auto cursor = lease.getCursor();
        const auto attempts = std::min (ring.numAvailable (cursor), maxRecordsPerPass);

        for (int i = 0; i < attempts; ++i)
        {
            if (ring.numAvailable (cursor) == 0)
                continue;

            SharedVisualization::MeterFrame frame;

            // A slot torn twice costs this attempt; the cursor stays on it for the next one.
            if (! ring.tryRead (ring.readPosition (cursor), frame))
                continue;

            ring.advance (cursor);
            const float levels[4] = { frame.inputL, frame.inputR, frame.outputL, frame.outputR };

            for (size_t k = 0; k < 4; ++k)
                peaks[k] = std::max (peaks[k], levelToDb (levels[k]));
        }
    }

    values[input + leftPrimary] = peaks[0];
    values[input + rightPrimary] = peaks[1];
    values[output + leftPrimary] = peaks[2];
    values[output + rightPrimary] = peaks[3];
}
