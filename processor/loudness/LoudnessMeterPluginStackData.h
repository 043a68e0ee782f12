#pragma once

#include "processor/loudness/CoderArray.h"

#include <array>
#include <vector>

struct LoudnessMeterPluginPersistentData;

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
