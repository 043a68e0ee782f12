#include "processor/chain/IxenSlidingMax.h"

#include "processor/chain/VectorPaths.h"

#include <algorithm>
#include <cmath>

#if defined(__SSE2__)
 #include <emmintrin.h>
#endif

void IxenSlidingMax::prepare (int newCapacity)
{
    capacity = std::max (newCapacity, 1);
    run.assign ((size_t) capacity, 0.0f);
    previousTail.assign ((size_t) capacity + 1, 0.0f);
    window = capacity;
    clear();
}

void IxenSlidingMax::setWindow (int newWindow) noexcept
{
    window = std::clamp (newWindow, 1, std::max (capacity, 1));
    clear();
}

void IxenSlidingMax::clear() noexcept
{
    position = 0;
    runMaximum = 0.0f;
    maximum = 0.0f;

    // Past index `window` nothing is read until the window changes, which clears again.
    if (capacity > 0)
        std::fill_n (previousTail.begin(), window + 1, 0.0f);
}

void IxenSlidingMax::pushRun (const float* x, int n, float* out) noexcept
{
    pushRunOf<false> (x, 1.0f, n, nullptr, out);
}

void IxenSlidingMax::pushInputRun (const float* x, const float* gain, int n, float* copy, float* out) noexcept
{
    if (gain != nullptr)
        pushRunOf<true> (x, *gain, n, copy, out);
    else
        pushRunOf<false> (x, 1.0f, n, copy, out);
}

// The values are magnitudes (never NaN, never -0), so a maximum is the same whatever order its values are taken
// in: the vector forms below take four at a time and give the scalar forms' values exactly.
template <bool scaled>
void IxenSlidingMax::pushRunOf (const float* x, float gain, int n, float* copy, float* out) noexcept
{
    const auto magnitude = [gain] (float v)
    {
        if constexpr (scaled)
            v *= gain;
        return magnitudeOf (v);
    };

    if (capacity == 0)
    {
        for (int i = 0; i < n; ++i)
        {
            out[i] = magnitude (x[i]);
            if (copy != nullptr)
                copy[i] = out[i];
        }
        return;
    }

    auto* runValues = run.data();
    const auto* tail = previousTail.data();
    auto m = maximum;
    [[maybe_unused]] const auto vector = VectorPaths::allowed();

    // Never true between clears; keeps a position left past a shrunken window from running past the run.
    if (position >= window)
        finishRun();

    // In locals: the vector stores below may alias the members, which would be read again after each.
    auto at = position;
    const auto length = window;

    const auto scalarStep = [&] (int i, float& runMax)
    {
        const auto v = magnitude (x[i]);
        if (copy != nullptr)
            copy[i] = v;
        m = step (v, runValues, tail, at, runMax);
        out[i] = m;
        ++at;
    };

    for (int i = 0; i < n;)
    {
        // Up to the end of the current run.
        const auto count = std::min (n - i, length - at);
        const auto end = i + count;
        auto runMax = runMaximum;

#if defined(__SSE2__)
        if (vector && count >= 4)
        {
            const auto magnitudeMask = _mm_castsi128_ps (_mm_set1_epi32 (0x7fffffff));
            [[maybe_unused]] const auto g = _mm_set1_ps (gain);
            const auto magnitudes = [=] (const float* source)
            {
                auto raw = _mm_loadu_ps (source);
                if constexpr (scaled)
                    raw = _mm_mul_ps (raw, g);
                const auto v = _mm_and_ps (_mm_and_ps (raw, magnitudeMask), _mm_cmpord_ps (raw, raw));
                if (copy != nullptr)
                    _mm_storeu_ps (copy + (source - x), v);
                return v;
            };
            // Running maximum within four (zeros shifted in), and its last lane in every lane.
            const auto scan = [] (__m128 v)
            {
                v = _mm_max_ps (v, _mm_castsi128_ps (_mm_slli_si128 (_mm_castps_si128 (v), 4)));
                return _mm_max_ps (v, _mm_castsi128_ps (_mm_slli_si128 (_mm_castps_si128 (v), 8)));
            };
            const auto last = [] (__m128 v) { return _mm_shuffle_ps (v, v, _MM_SHUFFLE (3, 3, 3, 3)); };

            // The groups start at multiples of four in the run, where finishRun reads the values and writes the
            // tail in the same groups: a wide load of narrower or offset stores still in flight would stall.
            for (; (at & 3) != 0; ++i)
                scalarStep (i, runMax);

            auto carry = _mm_set1_ps (runMax);

            // The maximum of the run before each group joins the group's own maxima last, so the loop carries
            // one maximum per group rather than a chain through every step.
            for (; i + 8 <= end; i += 8, at += 8)
            {
                const auto low = magnitudes (x + i), high = magnitudes (x + i + 4);
                _mm_storeu_ps (runValues + at, low);
                _mm_storeu_ps (runValues + at + 4, high);
                const auto lowScan = scan (low);
                const auto highScan = _mm_max_ps (scan (high), last (lowScan));
                _mm_storeu_ps (out + i, _mm_max_ps (_mm_loadu_ps (tail + at + 1), _mm_max_ps (lowScan, carry)));
                _mm_storeu_ps (out + i + 4, _mm_max_ps (_mm_loadu_ps (tail + at + 5), _mm_max_ps (highScan, carry)));
                carry = _mm_max_ps (carry, last (highScan));
            }

            for (; i + 4 <= end; i += 4, at += 4)
            {
                const auto v = magnitudes (x + i);
                _mm_storeu_ps (runValues + at, v);
                const auto vScan = scan (v);
                _mm_storeu_ps (out + i, _mm_max_ps (_mm_loadu_ps (tail + at + 1), _mm_max_ps (vScan, carry)));
                carry = _mm_max_ps (carry, last (vScan));
            }

            runMax = _mm_cvtss_f32 (carry);
            m = out[i - 1];
        }
#endif

        while (i < end)
            scalarStep (i++, runMax);

        runMaximum = runMax;

        if (at >= length)
        {
            finishRun();
            at = 0;
        }
    }

    position = at;
    maximum = m;
}

void IxenSlidingMax::finishRun() noexcept
{
    // Local pointers: a vector store may alias anything, and would have the vectors' own pointers read again.
    const auto* values = run.data();
    auto* tail = previousTail.data();
    auto m = 0.0f;
    auto i = window;
    tail[window] = 0.0f;

#if defined(__SSE2__)
    // In groups of four from the end: the maximum from each lane to the last (zeros shifted in), then with the
    // maximum of everything after the group. A window under four skips them without reading the switch: a
    // window of one finishes a run every sample.
    if (i >= 4 && VectorPaths::allowed())
    {
        const auto scan = [] (__m128 v)
        {
            v = _mm_max_ps (v, _mm_castsi128_ps (_mm_srli_si128 (_mm_castps_si128 (v), 4)));
            return _mm_max_ps (v, _mm_castsi128_ps (_mm_srli_si128 (_mm_castps_si128 (v), 8)));
        };
        const auto first = [] (__m128 v) { return _mm_shuffle_ps (v, v, _MM_SHUFFLE (0, 0, 0, 0)); };
        // tail[4k + 1 .. 4k + 4] from the maxima at 4k .. 4k + 3 and the one at 4k + 4: the four values that
        // pushRun loads together.
        const auto shifted = [] (__m128 maxima, __m128 next)
        {
            return _mm_max_ps (_mm_castsi128_ps (_mm_srli_si128 (_mm_castps_si128 (maxima), 4)),
                               _mm_castsi128_ps (_mm_slli_si128 (_mm_castps_si128 (next), 12)));
        };

        // The values past the last whole group of four, then the groups from the last one down; as in
        // pushRun, the loop carries one maximum per pair of groups.
        const auto whole = window & ~3;
        while (--i >= whole)
        {
            m = std::max (m, values[i]);
            tail[i] = m;
        }

        auto carry = _mm_set1_ps (m);

        for (i = whole; i >= 8; i -= 8)
        {
            const auto high = scan (_mm_loadu_ps (values + i - 4));
            const auto low = _mm_max_ps (scan (_mm_loadu_ps (values + i - 8)), first (high));
            const auto highMaxima = _mm_max_ps (high, carry), lowMaxima = _mm_max_ps (low, carry);
            _mm_storeu_ps (tail + i - 3, shifted (highMaxima, carry));
            _mm_storeu_ps (tail + i - 7, shifted (lowMaxima, highMaxima));
            carry = _mm_max_ps (carry, first (low));
        }

        if (i == 4)
        {
            const auto maxima = _mm_max_ps (scan (_mm_loadu_ps (values)), carry);
            _mm_storeu_ps (tail + 1, shifted (maxima, carry));
            carry = first (maxima);
        }

        m = _mm_cvtss_f32 (carry);
        tail[0] = m;
        i = 0;
    }
#endif

    while (--i >= 0)
    {
        m = std::max (m, values[i]);
        tail[i] = m;
    }

    position = 0;
    runMaximum = 0.0f;
}
