/*
 * Keeps one array of meter values in dB, refilled by each update from a valid snapshot or else
 * from the frames waiting in the ring. The ring is read through a leased cursor; without one the
 * feed sees no frames and its ring values fall to rest after the hold time.
 */
#include "ui/meters/MeterValueFeed.h"

MeterValueFeed::MeterValueFeed (SharedVisualization::SharedMeterBuffer& ringToUse, int preferredCursor, Clock clockToUse)
    : ring (ringToUse), lease (ringToUse, preferredCursor), clock (std::move (clockToUse))
{
    // Starts at rest and drops the backlog, so old frames are not shown as current.
    reset();
    skipToNewest();
}

void MeterValueFeed::reset() noexcept
{
    // Levels rest at -100 dB, while the entries from drive on are reductions and rest at 0.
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

    // 1.0 gives 0 dB and 0.5 about -6.02; 0.000001 would be -120 and is held at -100. Values above
    // 1.0 stay positive.
    return std::max (20.0f * std::log10 (magnitude), -100.0f);
}

float MeterValueFeed::gainToReductionDb (float gain) noexcept
{
    if (! std::isfinite (gain) || gain >= 1.0f)
        return 0.0f;

    // Reduction is positive: a gain of 0.5 gives about 6.02 and a gain of 0 gives 100.
    return -levelToDb (gain);
}

void MeterValueFeed::update (const IXENVisualization::MeterSnapshot* snapshot)
{
    // Marked even when the snapshot is not valid yet and the ring is used instead.
    if (snapshot != nullptr)
        snapshot->markRead();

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

        // The array above must follow the order of the roles, four to a group: published[6], the
        // left output RMS, lands in values[8].
        for (size_t role = 0; role < 4; ++role)
            values[base + role] = published[(size_t) group * 4 + role];

        values[base + leftLabel] = values[base + leftSecondary];
        values[base + rightLabel] = values[base + rightSecondary];
    }
}

void MeterValueFeed::drainRing() noexcept
{
    // Input L/R and output L/R in dB, then the reduction of the left and right gain.
    std::array<float, 6> peaks { -100.0f, -100.0f, -100.0f, -100.0f, 0.0f, 0.0f };
    auto framesRead = 0;

    if (lease.holdsCursor())
    {
        const auto cursor = lease.getCursor();

        // Bounds the work after a pause, for instance when snapshots were used and the cursor fell
        // behind.
        if (ring.numAvailable (cursor) > maxRecordsPerPass)
            ring.keepNewest (cursor, maxRecordsPerPass);

        // Fixed before the loop, so frames arriving meanwhile cannot prolong it.
        const auto attempts = ring.numAvailable (cursor);

        for (int i = 0; i < attempts; ++i)
        {
            if (ring.numAvailable (cursor) == 0)
                continue;

            SharedVisualization::MeterFrame frame;

            // A slot torn twice costs this attempt; the cursor stays on it for the next one.
            if (! ring.tryRead (ring.readPosition (cursor), frame))
                continue;

            ring.advance (cursor);
            ++framesRead;
            const float levels[4] = { frame.inputL, frame.inputR, frame.outputL, frame.outputR };

            for (size_t k = 0; k < 4; ++k)
                peaks[k] = std::max (peaks[k], levelToDb (levels[k]));

            peaks[4] = std::max (peaks[4], gainToReductionDb (frame.gainL));
            peaks[5] = std::max (peaks[5], gainToReductionDb (frame.gainR));
        }
    }

    const auto now = clock();

    // A pass without frames keeps the last values until idleHoldMs has gone by; then the starting
    // peaks are written and the bars drop to rest.
    if (framesRead > 0)
        lastFrameMs = now;
    else if (now - lastFrameMs < idleHoldMs)
        return;

    // Only primaries come from the ring; secondary and label values stay as they were.
    values[input + leftPrimary] = peaks[0];
    values[input + rightPrimary] = peaks[1];
    values[output + leftPrimary] = peaks[2];
    values[output + rightPrimary] = peaks[3];
    values[drive + leftPrimary] = peaks[4];
    values[drive + rightPrimary] = peaks[5];
}
