#pragma once

#include "processor/adaptive/AdaptiveEvalCaptureConfig.h"

#include <cstdint>

// Which lane's session wrote a frame; a replay takes only the frames of one role.
enum class AdaptiveEvalCaptureRole : uint8_t
{
    laneA = 1,
    laneB = 2,
    laneC = 3
};

// Which pair of levels a replay feeds to its evaluator.
enum class AdaptiveEvalReplayLane
{
    rms = 0,
    momentary = 1
};

// One evaluation of one shadow's analysis session, written by the shadow into a capture lane and copied whole
// by the processor's capture worker. Plain value.
struct AdaptiveEvalCaptureFrame
{
    uint64_t sessionId = 0;
    uint64_t blockStart = 0;          // sample position of the evaluation's block; 0 = session start
    int32_t evaluationIndex = 0;
    uint8_t sessionKind = 0;          // the role: 1, 2 or 3
    float rmsInputDb = -100.0f;
    float rmsOutputDb = -100.0f;
    float momentaryInputLufs = -100.0f;
    float momentaryOutputLufs = -100.0f;
    float peak = 0.0f;                // linear, input peak times the trial input gain
    float gainReductionDb = 0.0f;
    float rmsDriveDb = 0.0f;          // the evaluators' drives before this evaluation
    float momentaryDriveDb = 0.0f;
    AdaptiveEvalCaptureConfig config;
};
