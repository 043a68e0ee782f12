#pragma once

#include "processor/loudness/CoderArray.h"
#include "processor/loudness/DerivedAudioPlugin.h"

#include <array>
#include <vector>

// The engine state of one full meter, carried from batch to batch.
struct LoudnessMeterPluginPersistentData
{
    derivedAudioPlugin engine;
};

// Scratch memory of one step and of the true-peak measurement; carries nothing between steps. Its buffers
// keep their capacity, so a meter fed batches of one size stops allocating after the first.
struct LoudnessMeterPluginStackData
{
    explicit LoudnessMeterPluginStackData (LoudnessMeterPluginPersistentData& persistent) : pd (&persistent) {}

    void prepareFor (int numFrames);

    LoudnessMeterPluginPersistentData* pd;
    std::array<std::vector<double>, 2> weighted;
    std::array<std::vector<double>, 2> momentarySquares;
    std::array<std::vector<double>, 2> shortTermSquares;
    std::vector<double> truePeakExtended;
    coder::array<double, 2> truePeakInterpolated;
};

// One step of the engine over a batch of stereo frames. The frame count is clipped to the shorter channel.
void processEntryPoint (LoudnessMeterPluginStackData& stackData, double frameCount, const double* left,
                        int leftLength, const double* right, int rightLength);
