#pragma once

#include <cstdint>

// Momentary loudness as a step function over an explicit state record, so that the audio thread can run
// it without allocating: K-weighting, mean square over four 100 ms hops, both channels weighted 1.0.
namespace IXEN_LoudnessMomentary
{
// One K-weighting filter for two channels, designed for one nominal rate.
struct KWeightingFilterSet
{
    bool released;
    int32_t setupState;        // 0 created, 1 set up, 2 released
    double nominalRate;
    int32_t filterSetupState;  // the same three states for filterState
    double filterState[8];     // [section][channel][z1, z2]
    int32_t channelCount;      // -1 until the first step after setup
    double initialState;
    double coefficients[2][6]; // per section b0, b1, b2, a0, a1, a2
    double gains[3];           // before section 1, between the sections, after section 2
};

struct MomentaryLoudnessState
{
    double lastSampleRate;
    KWeightingFilterSet filterSet44100;
    bool filterSetsCreated;
    KWeightingFilterSet filterSet48000;
    KWeightingFilterSet filterSet88200;
    KWeightingFilterSet filterSet96000;
    KWeightingFilterSet filterSet176400;
    KWeightingFilterSet filterSet192000;
    KWeightingFilterSet filterSet352800;
    KWeightingFilterSet filterSet384000;
    KWeightingFilterSet filterSetOtherRate; // designed for whatever other rate the host runs at
    double hopLength;
    double windowLength;
    double samplesInHop;
    double slotIndex;      // 1 to 4
    double hopsCompleted;
    double hopEnergy[2];
    double slotEnergy[4][2];
    double momentary;
    bool hopLengthSet;
};

constexpr int MAX_FRAMES_PER_STEP = 512;

// Puts the state back to its starting point: every filter set is designed afresh at the next step and
// the value reads -100 until four hops have completed.
void restartMomentaryState (MomentaryLoudnessState& state) noexcept;

// Measures n frames (size[0] = n <= 512, size[1] = 2) given column-major: all left samples, then all right
// samples. Returns the momentary loudness in LUFS after the block, -100 while there is none.
double loudness_momentary (MomentaryLoudnessState& state, const double* samples, const int size[2],
                           double sampleRate) noexcept;

// The same with the frames as two float channels; NaN and infinite samples are measured as 0.
double loudness_momentary (MomentaryLoudnessState& state, const float* left, const float* right, int numFrames,
                           double sampleRate) noexcept;

// One stream of a two-stream step: its state, its n frames as two float channels, its rate; result receives
// what loudness_momentary would return.
struct MomentaryStep
{
    MomentaryLoudnessState* state;
    const float* left;
    const float* right;
    double sampleRate;
    double result;
};

// Two float-channel steps of the same length (at most 512 frames) over two states, in one pass: each
// state ends exactly as after its own loudness_momentary call.
void loudness_momentary_both (MomentaryStep& first, MomentaryStep& second, int numFrames) noexcept;

// A sliding window of the raw frames a two-stream step reads, with running sums of their squares: frames holds
// length frames of four values (first stream left, right, second stream left, right), position is where the
// next frame goes. Each frame adds new * new - old * old, in double, to its value's sum and replaces the old
// value. Non-finite samples enter the window as they are.
struct SquareWindow
{
    float* frames;
    int length;
    int position;
    double sums[4];
};

// loudness_momentary_both, feeding the window in the same pass when the wide path is taken (true); otherwise
// only the step runs (false) and the caller feeds the window itself.
bool loudness_momentary_both (MomentaryStep& first, MomentaryStep& second, int numFrames, SquareWindow& window) noexcept;

// Whether loudness_momentary_both takes its path for processors with wider vectors: where the processor has
// them and the process-wide VectorPaths switch is on (the results are the same either way).
bool loudness_momentary_takes_wide_path() noexcept;

// Marks every filter set released; the restart that follows makes the next step design them again.
void loudness_momentary_terminate (MomentaryLoudnessState& state) noexcept;
} // namespace IXEN_LoudnessMomentary
