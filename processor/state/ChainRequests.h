#pragma once

#include "processor/state/RequestFlag.h"
#include "processor/state/ResetLevel.h"

#include <atomic>
#include <optional>

// Requests from the threads that change parameters or restore state towards the audio thread. The requester
// raises a flag and never waits; the audio thread takes each flag back with an exchange at the start of its
// next block, so several requests between two blocks collapse into one. Nothing here allocates or locks.
//
// Audio-thread state (filters, detectors, ring positions, the processing mode) is only ever changed by the
// audio thread itself when it takes one of these requests.
class ChainRequests
{
public:
    struct Reset
    {
        ResetLevel depth = resetNone;
        bool keepSafetyState = true;   // false after "force_reset": the release also clears the hard safety
    };

    //==============================================================================
    // Any thread.

    // The chain applies the whole value record at its next block.
    void requestParameterRefresh() noexcept { parameterRefreshRequested.store (true); }

    // Writes the depth before raising the flag, so the audio thread never sees the flag with an older depth.
    // A medium or full reset with input leveling on also asks for a leveling restart.
    void requestReset (ResetLevel depth, bool inputLevelingOn) noexcept;

    // As requestReset, but this reset also clears the hard output safety's state.
    void requestHardReset (ResetLevel depth, bool inputLevelingOn) noexcept;

    // The 1.5 s warm-up: the chain sets its warm-up state to "requested" and passes the same request to the
    // shadow processors (unless their callbacks are suppressed) when it takes this flag.
    void requestWarmup() noexcept { warmupRequested.store (true); }

    // The next whole-record application with "tone" on clears the multiband lane state. The marker stays
    // raised while "tone" is off.
    void markMultibandLanesForReset() noexcept { multibandLaneResetPending.store (true); }

    // All four crossovers recompute their coefficients and clear their filter state.
    void requestCrossoverRefresh() noexcept { crossoverRefreshRequested.store (true); }

    // The 24 look-ahead maximum filters lose their history; length and hold stay.
    void requestMaxFilterClear() noexcept { maxFilterClearRequested.store (true); }

    // The hard output safety is marked for initialisation, its coefficients stale, coefficients and
    // envelope cleared.
    void requestSafetyReset() noexcept { safetyResetRequested.store (true); }

    // The SIMPLE family's multiband sidechain state is reset with the multiband timing of the block's record.
    void requestSimpleSidechainReset() noexcept { simpleSidechainResetRequested.store (true); }

    // Write positions of the delay lines, look-ahead rings and multiband lane rings return to 0.
    void requestRingPositionReset() noexcept { ringPositionResetRequested.store (true); }

    // Any running input-leveling analysis ends (the analysis reset of the leveling).
    void requestLevelingAnalysisEnd() noexcept { levelingAnalysisEndRequested.store (true); }

    // The adaptive-evaluation capture worker re-evaluates what it captured with the new settings.
    void markAdaptiveSettingsChanged() noexcept { adaptReDeriveRequested.store (true); }

    // The SIMPLE stage-1 look-ahead in samples, max(1, trunc(ms * rate / 1000 + 0.5)); 0 until first set.
    void setSimpleStageOneLookahead (float milliseconds, double sampleRate) noexcept;

    // What a state load or a product-state restore asks of the signal path: ring positions 0, maximum
    // filters emptied, crossovers refreshed, and the warm-up.
    void requestPostRestoreReset() noexcept;

    //==============================================================================
    // Audio thread, at the start of a block. Each returns whether the request was raised and lowers it.

    bool takeParameterRefresh() noexcept { return takeRequestFlag (parameterRefreshRequested); }
    std::optional<Reset> takeReset() noexcept;   // also raises resetIsSoft again
    bool takeLevelingRestart() noexcept { return takeRequestFlag (levelingRestartRequested); }
    bool takeWarmup() noexcept { return takeRequestFlag (warmupRequested); }
    bool takeMultibandLaneReset() noexcept { return takeRequestFlag (multibandLaneResetPending); }
    bool takeCrossoverRefresh() noexcept { return takeRequestFlag (crossoverRefreshRequested); }
    bool takeMaxFilterClear() noexcept { return takeRequestFlag (maxFilterClearRequested); }
    bool takeSafetyReset() noexcept { return takeRequestFlag (safetyResetRequested); }
    bool takeSimpleSidechainReset() noexcept { return takeRequestFlag (simpleSidechainResetRequested); }
    bool takeRingPositionReset() noexcept { return takeRequestFlag (ringPositionResetRequested); }
    bool takeLevelingAnalysisEnd() noexcept { return takeRequestFlag (levelingAnalysisEndRequested); }
    int getSimpleStageOneLookaheadSamples() const noexcept { return simpleStageOneLookaheadSamples.load(); }

    // Capture worker.
    bool takeAdaptiveSettingsChanged() noexcept { return takeRequestFlag (adaptReDeriveRequested); }

    //==============================================================================
    std::atomic<bool> parameterRefreshRequested { false };
    std::atomic<bool> resetRequested { false };
    std::atomic<ResetLevel> requestedResetLevel { resetFull };
    std::atomic<bool> resetIsSoft { true };
    std::atomic<bool> levelingRestartRequested { false };
    std::atomic<bool> warmupRequested { false };
    std::atomic<bool> multibandLaneResetPending { false };
    std::atomic<bool> crossoverRefreshRequested { false };
    std::atomic<bool> maxFilterClearRequested { false };
    std::atomic<bool> safetyResetRequested { false };
    std::atomic<bool> simpleSidechainResetRequested { false };
    std::atomic<bool> ringPositionResetRequested { false };
    std::atomic<bool> levelingAnalysisEndRequested { false };
    std::atomic<bool> adaptReDeriveRequested { false };
    std::atomic<int> simpleStageOneLookaheadSamples { 0 };
};
