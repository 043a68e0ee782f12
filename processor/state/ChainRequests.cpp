/*
 * Raises requests for the audio thread, storing the details of a reset before the flag that
 * announces it.
 */
#include "processor/state/ChainRequests.h"

#include <algorithm>
#include <cmath>

void ChainRequests::requestReset (ResetLevel depth, bool inputLevelingOn) noexcept
{
    requestedResetLevel.store (depth);
    resetRequested.store (true);

    if (depth >= resetMedium && inputLevelingOn)
        levelingRestartRequested.store (true);
}

void ChainRequests::requestHardReset (ResetLevel depth, bool inputLevelingOn) noexcept
{
    // A later soft request leaves this false, so a pending hard reset stays hard.
    resetIsSoft.store (false);
    requestReset (depth, inputLevelingOn);
}

void ChainRequests::setSimpleStageOneLookahead (float milliseconds, double sampleRate) noexcept
{
    // Rounds to the nearest sample: 1.5 ms at 44100 Hz is 66.15, giving 66. Clamping comes before
    // the cast to keep it within int.
    const auto samples = std::trunc (milliseconds * sampleRate / 1000.0 + 0.5);
    simpleStageOneLookaheadSamples.store (std::isfinite (samples) ? (int) std::clamp (samples, 1.0, 1.0e6) : 1);
}

void ChainRequests::requestPostRestoreReset() noexcept
{
    requestRingPositionReset();
    requestMaxFilterClear();
    requestCrossoverRefresh();
    requestWarmup();
}

std::optional<ChainRequests::Reset> ChainRequests::takeReset() noexcept
{
    if (! takeRequestFlag (resetRequested))
        return std::nullopt;

    return Reset { requestedResetLevel.load(), resetIsSoft.exchange (true) };
}
