#pragma once

#include <algorithm>
#include <cstdint>

// Depth of a reset of the processor or a shadow processor; each depth includes the ones below.
enum ResetLevel : int32_t
{
    resetNone = 0,      // nothing
    resetMinimal = 1,   // working buffers and delay lines, crossfade restarted
    resetMedium = 2,    // also the detectors and envelopes of every stage
    resetFull = 3       // also prepared again and every parameter re-applied
};

// A depth given as a number (the "reset_level" parameter): below none is none, above full is full.
constexpr ResetLevel resetLevelFrom (int depth) noexcept
{
    return static_cast<ResetLevel> (std::clamp (depth, static_cast<int> (resetNone), static_cast<int> (resetFull)));
}
