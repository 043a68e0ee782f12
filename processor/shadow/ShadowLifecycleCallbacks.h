#pragma once

#include "processor/state/ResetLevel.h"

#include <functional>

class IxenLimiterShadowProcessor;

// The seven events through which the processor drives its shadow processors. Each bound callback acts on
// lane A, then lanes B and C where they exist; the shadows are owned by the processor, the callbacks only
// refer to them, so the processor empties the callbacks before it destroys the shadows.
//
// onPrepare and onRelease run while no block is processed; onReset and onBeginAnalysis on the audio thread.
// The others may come from any thread and only raise requests that each shadow takes at its next block.
struct ShadowLifecycleCallbacks
{
    std::function<void (double sampleRate, int blockSize, bool levelingOn)> onPrepare;
    std::function<void (bool keepSafetyEnvelope, bool fullRelease)> onRelease;
    std::function<void (bool keepSafetyEnvelope, ResetLevel level)> onReset;
    std::function<void()> onLevelingRestart;
    std::function<void()> onProcessingModeTransition;
    std::function<void()> onBeginAnalysis;
    std::function<void()> onAnalysisReset;

    // All seven bound to the given lanes; empty callbacks when lane A is missing. Allocates.
    static ShadowLifecycleCallbacks bind (IxenLimiterShadowProcessor* laneA, IxenLimiterShadowProcessor* laneB,
                                          IxenLimiterShadowProcessor* laneC);
};
