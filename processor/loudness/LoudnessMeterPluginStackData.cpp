/*
 * Sizes the six per-channel step buffers so that numFrames samples can be indexed in each.
 */
#include "processor/loudness/LoudnessMeterPluginStackData.h"

void LoudnessMeterPluginStackData::prepareFor (int numFrames)
{
    for (auto* buffers : { &weighted, &momentarySquares, &shortTermSquares })
        for (auto& channel : *buffers)
            channel.resize ((size_t) numFrames);
}
