#include "processor/loudness/LoudnessMomentary.h"

#include "processor/loudness/KWeighting.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace IXEN_LoudnessMomentary
{
namespace
{
constexpr double NOMINAL_RATES[] { 44100.0, 48000.0, 88200.0, 96000.0, 176400.0, 192000.0, 352800.0, 384000.0 };

std::array<KWeightingFilterSet*, 9> allSets (MomentaryLoudnessState& s) noexcept
{
    return { &s.filterSet44100,  &s.filterSet48000,  &s.filterSet88200,  &s.filterSet96000,    &s.filterSet176400,
             &s.filterSet192000, &s.filterSet352800, &s.filterSet384000, &s.filterSetOtherRate };
}

void createSet (KWeightingFilterSet& set, double nominalRate) noexcept
{
    set = {};
    set.nominalRate = nominalRate;
    set.channelCount = -1;
    set.gains[0] = set.gains[1] = set.gains[2] = 1.0;
}

void zeroFilterState (KWeightingFilterSet& set) noexcept
{
    std::fill (std::begin (set.filterState), std::end (set.filterState), set.initialState);
}

void designSet (KWeightingFilterSet& set) noexcept
{
    const auto c = KWeighting::design (set.nominalRate);
    std::copy (c.preFilter.begin(), c.preFilter.end(), set.coefficients[0]);
    std::copy (c.highPass.begin(), c.highPass.end(), set.coefficients[1]);
}

void setUpSet (KWeightingFilterSet& set) noexcept
{
    designSet (set);
    zeroFilterState (set);
    set.setupState = 1;
    set.filterSetupState = 1;
    set.channelCount = 2;
}

void clearWindow (MomentaryLoudnessState& s) noexcept
{
    s.samplesInHop = 0.0;
    s.slotIndex = 1.0;
    s.hopsCompleted = 0.0;
    s.hopEnergy[0] = s.hopEnergy[1] = 0.0;
    for (auto& slot : s.slotEnergy)
        slot[0] = slot[1] = 0.0;
    s.momentary = -100.0;
}

void computeHopLength (MomentaryLoudnessState& s, double sampleRate) noexcept
{
    // 0.4 - 0.3 and 0.4 / (0.4 - 0.3) as doubles: a 400 ms window advancing in 100 ms hops
    s.hopLength = std::max (1.0, std::floor (0.10000000000000003 * sampleRate));
    if (! std::isfinite (s.hopLength))
        s.hopLength = 1.0;
    s.windowLength = s.hopLength * 3.999999999999999;
}

KWeightingFilterSet& chooseSet (MomentaryLoudnessState& s, double sampleRate) noexcept
{
    auto sets = allSets (s);
    for (size_t i = 0; i < std::size (NOMINAL_RATES); ++i)
        if (NOMINAL_RATES[i] == sampleRate)
            return *sets[i];

    auto& other = s.filterSetOtherRate;
    if (other.nominalRate != sampleRate)
    {
        other.nominalRate = sampleRate;
        other.setupState = 0;
    }
    return other;
}

// Two doubles, left and right, filtered side by side: the same operations in the same order on each lane
// as one channel at a time, so the result is exact, at half the latency chain per frame.
using Pair = double __attribute__ ((vector_size (16)));

struct PairSection
{
    Pair b0, b1, b2, a1, a2;
};

PairSection broadcast (const double* c) noexcept
{
    return { Pair { c[0], c[0] }, Pair { c[1], c[1] }, Pair { c[2], c[2] }, Pair { c[4], c[4] }, Pair { c[5], c[5] } };
}

// KWeighting::processSection on both lanes.
inline Pair processPair (const PairSection& c, Pair x, Pair& z0, Pair& z1) noexcept
{
    const Pair y = c.b0 * x + z0;
    z0 = c.b1 * x - c.a1 * y + z1;
    z1 = c.b2 * x - c.a2 * y;
    return y;
}

// Filters n frames given column-major (left, then right at left + stride) into out, one pair per frame.
// The state is held in registers for the block and written back once.
void kWeight (KWeightingFilterSet& set, const double* left, const double* right, Pair* out, int n) noexcept
{
    const auto pre = broadcast (set.coefficients[0]);
    const auto high = broadcast (set.coefficients[1]);
    const Pair g0 { set.gains[0], set.gains[0] }, g1 { set.gains[1], set.gains[1] }, g2 { set.gains[2], set.gains[2] };

    // filterState is [section][channel][z1, z2].
    auto* z = set.filterState;
    Pair preZ0 { z[0], z[2] }, preZ1 { z[1], z[3] }, highZ0 { z[4], z[6] }, highZ1 { z[5], z[7] };

    for (int i = 0; i < n; ++i)
    {
        const Pair x { left[i], right[i] };
        const auto a = processPair (pre, x * g0, preZ0, preZ1);
        out[i] = processPair (high, a * g1, highZ0, highZ1) * g2;
    }

    z[0] = preZ0[0];
    z[2] = preZ0[1];
    z[1] = preZ1[0];
    z[3] = preZ1[1];
    z[4] = highZ0[0];
    z[6] = highZ0[1];
    z[5] = highZ1[0];
    z[7] = highZ1[1];
}

void completeHop (MomentaryLoudnessState& s) noexcept
{
    auto& slot = s.slotEnergy[(int) s.slotIndex - 1];
    slot[0] = s.hopEnergy[0];
    slot[1] = s.hopEnergy[1];
    s.hopsCompleted += 1.0;
    if (s.hopsCompleted > 3.0)
    {
        auto total = 0.0;
        for (const auto& e : s.slotEnergy)
            total += e[0] + e[1];
        s.momentary = total > 0.0 ? 10.0 * std::log10 (total) - 0.691 : -100.0;
    }
    s.samplesInHop = 0.0;
    s.hopEnergy[0] = s.hopEnergy[1] = 0.0;
    s.slotIndex = s.slotIndex >= 4.0 ? 1.0 : s.slotIndex + 1.0;
}
} // namespace

void restartMomentaryState (MomentaryLoudnessState& s) noexcept
{
    for (auto* set : allSets (s))
        set->released = true;
    s.filterSetsCreated = false;
    s.hopLengthSet = false;
    s.lastSampleRate = -1.0;
    clearWindow (s);
}

double loudness_momentary (MomentaryLoudnessState& s, const double* samples, const int size[2],
                           double sampleRate) noexcept
{
    if (! s.filterSetsCreated)
    {
        auto sets = allSets (s);
        for (size_t i = 0; i < std::size (NOMINAL_RATES); ++i)
            createSet (*sets[i], NOMINAL_RATES[i]);
        createSet (s.filterSetOtherRate, 0.0);
        s.filterSetsCreated = true;
    }
    if (! s.hopLengthSet)
    {
        computeHopLength (s, sampleRate);
        s.hopLengthSet = true;
    }
    if (! (sampleRate == s.lastSampleRate))
    {
        for (auto* set : allSets (s))
            if (set->setupState == 1)
            {
                zeroFilterState (*set);
                designSet (*set);
            }
        computeHopLength (s, sampleRate);
        clearWindow (s);
        s.lastSampleRate = sampleRate;
    }

    auto& set = chooseSet (s, sampleRate);
    if (set.setupState != 1)
        setUpSet (set);

    const auto n = std::clamp (size[0], 0, MAX_FRAMES_PER_STEP);
    Pair weighted[MAX_FRAMES_PER_STEP];
    kWeight (set, samples, samples + size[0], weighted, n);

    const Pair windowLength { s.windowLength, s.windowLength };
    for (int i = 0; i < n;)
    {
        const auto run = (int) std::min ((double) (n - i), s.hopLength - s.samplesInHop);
        Pair energy { s.hopEnergy[0], s.hopEnergy[1] };
        for (int j = i; j < i + run; ++j)
            energy += weighted[j] * weighted[j] / windowLength;
        s.hopEnergy[0] = energy[0];
        s.hopEnergy[1] = energy[1];
        s.samplesInHop += run;
        i += run;
        if (s.samplesInHop >= s.hopLength)
            completeHop (s);
    }
    return s.momentary;
}

void loudness_momentary_terminate (MomentaryLoudnessState& s) noexcept
{
    auto sets = allSets (s);
    for (auto it = sets.rbegin(); it != sets.rend(); ++it)
    {
        auto& set = **it;
        if (set.released)
            continue;
        set.released = true;
        if (set.setupState == 1)
        {
            set.setupState = 2;
            set.filterSetupState = 2;
        }
    }
}
} // namespace IXEN_LoudnessMomentary
