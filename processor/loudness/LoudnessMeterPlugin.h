#pragma once

#include "processor/loudness/DerivedAudioPlugin.h"
#include "processor/loudness/LoudnessMeterPluginStackData.h"

// The engine state of one full meter, carried from batch to batch.
struct LoudnessMeterPluginPersistentData
{
    derivedAudioPlugin engine;
};

// One step of the engine over a batch of stereo frames. The frame count is clipped to the shorter channel.
void processEntryPoint (LoudnessMeterPluginStackData& stackData, double frameCount, const double* left,
                        int leftLength, const double* right, int rightLength);
