/*
 * Binds one set of callbacks to as many as three shadows, so that a single event from the owner
 * becomes one call per lane, in the order A, B, C. Beginning an analysis is the exception and
 * reaches lane A alone.
 */
#include "processor/shadow/ShadowLifecycleCallbacks.h"

#include "processor/shadow/IxenLimiterShadowProcessor.h"

#include <array>

ShadowLifecycleCallbacks ShadowLifecycleCallbacks::bind (IxenLimiterShadowProcessor* laneA, IxenLimiterShadowProcessor* laneB,
                                                         IxenLimiterShadowProcessor* laneC)
{
    ShadowLifecycleCallbacks callbacks;
    // Lanes B and C are ignored without lane A. Past this return laneA is non-null, which
    // onBeginAnalysis relies on when it calls it unchecked.
    if (laneA == nullptr)
        return callbacks;

    const std::array<IxenLimiterShadowProcessor*, 3> lanes { laneA, laneB, laneC };
    // Captured by value because the callbacks outlive this call and its local array; they still
    // hold raw pointers, valid only while the shadows live.
    const auto forEach = [lanes] (auto&& action)
    {
        for (auto* lane : lanes)
            if (lane != nullptr)
                action (*lane);
    };

    callbacks.onPrepare = [forEach] (double rate, int blockSize, bool levelingOn)
    { forEach ([&] (IxenLimiterShadowProcessor& s) { s.prepareForOwner (rate, blockSize, levelingOn); }); };

    callbacks.onRelease = [forEach] (bool keepSafetyEnvelope, bool fullRelease)
    { forEach ([&] (IxenLimiterShadowProcessor& s) { s.releaseResources (keepSafetyEnvelope, fullRelease); }); };

    callbacks.onReset = [forEach] (bool keepSafetyEnvelope, ResetLevel level)
    { forEach ([&] (IxenLimiterShadowProcessor& s) { s.performDeepReset (keepSafetyEnvelope, level); }); };

    callbacks.onLevelingRestart = [forEach] { forEach ([] (IxenLimiterShadowProcessor& s) { s.requestLevelingRestart(); }); };
    callbacks.onProcessingModeTransition = [forEach] { forEach ([] (IxenLimiterShadowProcessor& s) { s.requestWarmup(); }); };
    callbacks.onBeginAnalysis = [laneA] { laneA->beginShadowAnalysisSession(); };
    callbacks.onAnalysisReset = [forEach] { forEach ([] (IxenLimiterShadowProcessor& s) { s.requestAnalysisReset(); }); };
    return callbacks;
}
