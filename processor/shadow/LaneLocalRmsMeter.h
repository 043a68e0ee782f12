#pragma once

#include "processor/loudness/LoudnessMomentary.h"

#include <array>
#include <vector>

// RMS levels of a shadow's input and output over a sliding window (0.3 s), kept as running sums so that
// each frame costs four multiply-adds. Sized by prepare(); the audio thread only feeds and reads it.
class LaneLocalRmsMeter
{
public:
    void prepare (int windowLength);   // allocates; clears
    void release();                    // frees the window
    void reset() noexcept;             // clears the window and the sums, keeps the length

    void feed (float inLeft, float inRight, float outLeft, float outRight) noexcept;

    // feed() for each frame of a block, in order.
    void feedBlock (const float* inLeft, const float* inRight, const float* outLeft, const float* outRight, int numFrames) noexcept;

    // The window as a two-stream momentary step feeds it: input left, right, output left, right per frame.
    // After a step fed it, windowFed takes it back.
    IXEN_LoudnessMomentary::SquareWindow openWindow() noexcept;
    void windowFed (const IXEN_LoudnessMomentary::SquareWindow& fedWindow) noexcept;

    // The louder channel's level in dB, -100 when silent or unprepared. Before a full window has been fed
    // the sums still count for the full length.
    float getInputRmsDb() const noexcept { return levelDb (0); }
    float getOutputRmsDb() const noexcept { return levelDb (2); }

    bool isAllocated() const noexcept { return windowLength > 0; }
    bool hasBeenFed() const noexcept { return fed; }
    int getWindowLength() const noexcept { return windowLength; }

private:
    float levelDb (int firstChannel) const noexcept;

    // One frame of four values (input left, input right, output left, output right) per position, so that a
    // frame's old values are read and its new ones written together.
    std::vector<float> window;
    std::array<double, 4> sums {};
    int windowLength = 0;
    int writePosition = 0;
    bool windowClear = true;
    bool fed = false;
};
