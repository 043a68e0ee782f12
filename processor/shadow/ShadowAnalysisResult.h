#pragma once

#include <cstdint>

// What one shadow processor has published about its analysis session, copied field by field from its atomics
// (fields of one copy may come from two consecutive evaluations).
struct ShadowAnalysisResult
{
    bool active = false;
    bool completed = false;
    float rmsDriveDb = 0.0f;
    float progress = 0.0f;
    int32_t rampEvaluations = 0;
    float inputLevelDb = -100.0f;
    int32_t rmsPhase = 0;         // 0 BASELINE, 1 RAMP, 2 HOLD
    int32_t sessionState = 0;     // 0 idle or warming up, 1 analysing, 3 complete
    uint64_t sessionId = 0;
    bool peakGateEngaged = false;
    float momentaryDriveDb = 0.0f;
    int32_t momentaryPhase = 0;
    float rmsVelocity = 0.0f;
    float rmsAcceleration = 0.0f;
    float momentaryVelocity = 0.0f;
    float momentaryAcceleration = 0.0f;
};
