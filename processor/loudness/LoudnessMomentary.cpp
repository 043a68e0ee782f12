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

void kWeight (KWeightingFilterSet& set, const double* in, double* out, int n, int channel) noexcept
{
    KWeighting::Section pre, high;
    std::copy (set.coefficients[0], set.coefficients[0] + 6, pre.begin());
    std::copy (set.coefficients[1], set.coefficients[1] + 6, high.begin());
    auto* z1 = set.filterState + channel * 2;
    auto* z2 = set.filterState + 4 + channel * 2;
    for (int i = 0; i < n; ++i)
    {
        const auto a = KWeighting::processSection (pre, in[i] * set.gains[0], z1);
        out[i] = KWeighting::processSection (high, a * set.gains[1], z2) * set.gains[2];
    }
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
    double weighted[2][MAX_FRAMES_PER_STEP];
    kWeight (set, samples, weighted[0], n, 0);
    kWeight (set, samples + size[0], weighted[1], n, 1);

    for (int i = 0; i < n;)
    {
        const auto run = (int) std::min ((double) (n - i), s.hopLength - s.samplesInHop);
        for (int j = i; j < i + run; ++j)
        {
            s.hopEnergy[0] += weighted[0][j] * weighted[0][j] / s.windowLength;
            s.hopEnergy[1] += weighted[1][j] * weighted[1][j] / s.windowLength;
        }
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
