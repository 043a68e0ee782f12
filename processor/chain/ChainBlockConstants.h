#pragma once

#include "processor/chain/EnhancedLimiterFamily.h"
#include "processor/chain/IxenPassOneFamily.h"
#include "processor/chain/MultibandStageOne.h"
#include "processor/chain/SimpleLimiterFamily.h"
#include "processor/chain/StandardLimiterFamily.h"

class MultibandParameterSnapshot;

// What one block of the limiter chain takes from the value record, the leveling's drive and the processing
// mode: gains, families, look-ahead windows and every stage's settings, made anew only when one of them moved.
struct ChainBlockConstants
{
    float inputGain = 1.0f, driveGain = 1.0f, outputGain = 1.0f, thresholdComp = 1.0f;
    int stageOneFamily = 0, stageTwoFamily = 0;
    int stageOneLookahead = 1;   // samples, of the stage-1 family
    int stageOneLatency = 1;     // what the block asks the host to compensate
    bool stageTwoEnabled = false;
    bool softSafetyOn = false, hardSafetyOn = false;
    int softSafetyAlgorithm = 0, softSafetyReferenceMode = 2;

    IxenPassOneFamily::Settings ixen[2];
    StandardLimiterFamily::Settings standard[2];
    EnhancedLimiterFamily::Settings enhanced[2];
    SimpleLimiterFamily::Settings simple[2], safety;
    int simpleLookahead = 1;

    MultibandStageOne::BlockSettings multiband;

    // maxFiltersForced: a processing mode other than the normal one runs the max filters whatever the record
    // says. The leveling's drive counts only while the leveling is on and the record is not bypassed.
    // Family number of a record value: 1-3 select that family, anything else the IXEN pass 1.
    static int familyOf (int type) noexcept { return type >= 1 && type <= 3 ? type : 0; }

    // Stage-1 look-ahead of the record's stage-1 family, at most 15 ms and at least 1 sample.
    static int stageOneLatencyOf (const MultibandParameterSnapshot& record, double sampleRate) noexcept;

    static ChainBlockConstants make (const MultibandParameterSnapshot& record, float adaptDriveDb, bool maxFiltersForced,
                                     double sampleRate, bool bufferDefenseEnabled) noexcept;
};
