#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

// The maximum of |x| over the last `window` pushed values (values from before a clear count as 0), in
// O(1) per value without data-dependent branches: the pushed values are taken in runs of `window`; the
// maximum is that of the current run so far and of the previous run's tail, whose maxima from each index to
// its end are computed once per run. Only prepare() allocates; any window up to the capacity is served
// without allocation.
class IxenSlidingMax
{
public:
    void prepare (int newCapacity);                     // allocates; empties; window = capacity
    void setWindow (int newWindow) noexcept;            // clamped to 1..capacity; empties the window
    void clear() noexcept;                              // empties the window

    float push (float x) noexcept                       // returns the maximum of the last `window` values
    {
        x = magnitudeOf (x);

        if (capacity == 0)   // never prepared: behaves as a window of one rather than allocating here
            return x;

        maximum = step (x, run.data(), previousTail.data(), position, runMaximum);

        // Not `==`: a position that ever passed the window would otherwise run on past the run's end.
        if (++position >= window)
            finishRun();

        return maximum;
    }

    // push for each of `n` values in turn, the maxima into `out` (which may be `x`); the position and run
    // maximum stay in registers for the run.
    void pushRun (const float* x, int n, float* out) noexcept;

    // pushRun for x * *gain (x when gain is nullptr), whose magnitudes also go into `copy` unless it is nullptr.
    void pushInputRun (const float* x, const float* gain, int n, float* copy, float* out) noexcept;

    // |x|, and 0 for NaN: the detector's magnitude of a sample.
    static float magnitudeOf (float x) noexcept { return std::isnan (x) ? 0.0f : std::abs (x); }

    float getMaximum() const noexcept { return maximum; }

    int getCapacity() const noexcept { return capacity; }
    int getWindow() const noexcept { return window; }

private:

    // The window: this run up to here, and the previous run from the next index on. Written as selections on
    // values, which compile to max instructions rather than branches.
    static float step (float x, float* runValues, const float* tail, int index, float& runMax) noexcept
    {
        runValues[index] = x;
        runMax = x > runMax ? x : runMax;
        const auto t = tail[index + 1];
        return t > runMax ? t : runMax;
    }

    template <bool scaled>
    void pushRunOf (const float* x, float gain, int n, float* copy, float* out) noexcept;

    void finishRun() noexcept;

    std::vector<float> run;           // the current run, `window` values
    std::vector<float> previousTail;  // previous run: maximum from each index to its end; one 0 past it
    int capacity = 0;
    int window = 1;
    int position = 0;                 // index in the current run
    float runMaximum = 0.0f;
    float maximum = 0.0f;
};
