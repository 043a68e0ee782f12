/*
 * Measures loudness over a 400 ms window that advances in 100 ms hops. A step goes through
 * beginStep, which creates, designs and picks the filter set for the rate, then filters each frame
 * with two biquads and adds its squares to the open hop; a full hop goes into a ring of four slots
 * whose sum gives the reading. Two independent streams can share one loop, in 128-bit or 256-bit
 * vectors, and the wider loop can also feed a sliding window of squares. What carries over between
 * steps lives in MomentaryLoudnessState and the caller's SquareWindow.
 */
#include "processor/loudness/LoudnessMomentary.h"

#include "processor/chain/VectorPaths.h"
#include "processor/loudness/KWeighting.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>

namespace IXEN_LoudnessMomentary
{
namespace
{
constexpr double NOMINAL_RATES[] { 44100.0, 48000.0, 88200.0, 96000.0, 176400.0, 192000.0, 352800.0, 384000.0 };

// The first eight follow the order of NOMINAL_RATES, because chooseSet and beginStep use one index
// for both; the set for other rates comes last.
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

// Expects nominalRate to be set. The order of the sections matters: PairFilter and the wide loop
// read the pre-filter from index 0 and the high-pass from index 1.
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

// Empties the open hop and the slots. slotIndex counts from 1, and the reading stays at -100 until
// four new hops are complete.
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
    // An infinite rate is caught here; NaN, zero and negative rates already became 1 in std::max.
    // The hop must be a whole number of at least 1, or framesLeftInHop could return 0 and the
    // frame loops would not advance.
    if (! std::isfinite (s.hopLength))
        s.hopLength = 1.0;
    // At 48 kHz the hop is 4800 frames and the window a hair under 19200.
    s.windowLength = s.hopLength * 3.999999999999999;
}

// Compares rates exactly: 48000 finds its own set, 50000 goes to the shared last one. When that
// one was holding another rate, setupState 0 makes beginStep design it again.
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

// c[3] is skipped because processPair does not use it: its recurrence takes the leading
// denominator coefficient as 1.
PairSection broadcast (const double* c) noexcept
{
    return { Pair { c[0], c[0] }, Pair { c[1], c[1] }, Pair { c[2], c[2] }, Pair { c[4], c[4] }, Pair { c[5], c[5] } };
}

// KWeighting::processSection on both lanes.
inline Pair processPair (const PairSection& c, Pair x, Pair& z0, Pair& z1) noexcept
{
    // The order is fixed: y needs the old z0, and the new z0 needs the old z1, so z1 is written
    // last.
    const Pair y = c.b0 * x + z0;
    z0 = c.b1 * x - c.a1 * y + z1;
    z1 = c.b2 * x - c.a2 * y;
    return y;
}

// One filter set's coefficients and state, held in registers for a block and written back once.
class PairFilter
{
public:
    // Copies coefficients and state out of the set, so beginStep must have prepared it, and
    // nothing may read or change filterState until the destructor has run.
    explicit PairFilter (KWeightingFilterSet& s) noexcept
        : set (s), pre (broadcast (s.coefficients[0])), high (broadcast (s.coefficients[1])),
          g0 { s.gains[0], s.gains[0] }, g1 { s.gains[1], s.gains[1] }, g2 { s.gains[2], s.gains[2] },
          // filterState is [section][channel][z1, z2].
          preZ0 { s.filterState[0], s.filterState[2] }, preZ1 { s.filterState[1], s.filterState[3] },
          highZ0 { s.filterState[4], s.filterState[6] }, highZ1 { s.filterState[5], s.filterState[7] }
    {
    }

    ~PairFilter()
    {
        auto* z = set.filterState;
        z[0] = preZ0[0];
        z[2] = preZ0[1];
        z[1] = preZ1[0];
        z[3] = preZ1[1];
        z[4] = highZ0[0];
        z[6] = highZ0[1];
        z[5] = highZ1[0];
        z[7] = highZ1[1];
    }

    // Multiplying by a gain of exactly 1 changes no value, so unity gains are skipped.
    template <bool unityGains>
    Pair step (Pair x) noexcept
    {
        if constexpr (unityGains)
            return processPair (high, processPair (pre, x, preZ0, preZ1), highZ0, highZ1);
        else
            return processPair (high, processPair (pre, x * g0, preZ0, preZ1) * g1, highZ0, highZ1) * g2;
    }

private:
    KWeightingFilterSet& set;
    const PairSection pre, high;
    const Pair g0, g1, g2;
    Pair preZ0, preZ1, highZ0, highZ1;
};

// Where a step's frames come from: double columns, or float channels whose non-finite samples count as 0.
struct DoubleColumns
{
    const double* left;
    const double* right;
    Pair frame (int i) const noexcept { return Pair { left[i], right[i] }; }
};

inline double finiteOrZero (float sample) noexcept { return std::isfinite (sample) ? (double) sample : 0.0; }

struct FloatChannels
{
    const float* left;
    const float* right;
    Pair frame (int i) const noexcept { return Pair { finiteOrZero (left[i]), finiteOrZero (right[i]) }; }
};

void completeHop (MomentaryLoudnessState& s) noexcept
{
    // Once the ring has gone round, the slot at slotIndex holds the oldest of the four hops, so
    // overwriting it slides the window by one hop.
    auto& slot = s.slotEnergy[(int) s.slotIndex - 1];
    slot[0] = s.hopEnergy[0];
    slot[1] = s.hopEnergy[1];
    s.hopsCompleted += 1.0;
    if (s.hopsCompleted > 3.0)
    {
        auto total = 0.0;
        for (const auto& e : s.slotEnergy)
            total += e[0] + e[1];
        // The energies are already divided by the window length, so total is the sum of both
        // channels' mean squares. A weighted signal held at 0.5 in both gives 0.25 + 0.25 = 0.5,
        // hence about -3.01 - 0.691 = -3.70. Silence gives -100 instead of the logarithm of 0.
        s.momentary = total > 0.0 ? 10.0 * std::log10 (total) - 0.691 : -100.0;
    }
    s.samplesInHop = 0.0;
    s.hopEnergy[0] = s.hopEnergy[1] = 0.0;
    s.slotIndex = s.slotIndex >= 4.0 ? 1.0 : s.slotIndex + 1.0;
}
} // namespace

// Designs nothing itself: the cleared flags and the impossible last rate make the next step create
// the sets again, and released tells loudness_momentary_terminate to skip them.
void restartMomentaryState (MomentaryLoudnessState& s) noexcept
{
    for (auto* set : allSets (s))
        set->released = true;
    s.filterSetsCreated = false;
    s.hopLengthSet = false;
    s.lastSampleRate = -1.0;
    clearWindow (s);
}

namespace
{
// Everything a step does before filtering: sets created, designed and chosen for the rate.
KWeightingFilterSet& beginStep (MomentaryLoudnessState& s, double sampleRate) noexcept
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
    // A new rate, or the first step after a restart, drops the whole measurement: the stored hops
    // have the old length, and filter memory from an earlier time would leak into the reading.
    // This covers a return to a rate whose set is still set up, which chooseSet would hand out as
    // it is.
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
    // Also true after loudness_momentary_terminate, which leaves 2 in the sets that were set up,
    // so a later step prepares them again.
    if (set.setupState != 1)
        setUpSet (set);
    return set;
}

// How many of the next frames still belong to the open hop.
int framesLeftInHop (const MomentaryLoudnessState& s, int framesLeft) noexcept
{
    // With 512-frame steps at 48 kHz the tenth step starts at 4608 of 4800 frames: its first run
    // is 192 frames and completes the hop, its second takes the other 320. closeRun empties a full
    // hop at once, so a run has at least 1 frame while frames are left.
    return (int) std::min ((double) framesLeft, s.hopLength - s.samplesInHop);
}

Pair openHopEnergy (const MomentaryLoudnessState& s) noexcept { return Pair { s.hopEnergy[0], s.hopEnergy[1] }; }

// Hands back the hop's energy after run more frames, completing the hop when it is full.
void closeRun (MomentaryLoudnessState& s, Pair energy, int run) noexcept
{
    s.hopEnergy[0] = energy[0];
    s.hopEnergy[1] = energy[1];
    s.samplesInHop += run;
    if (s.samplesInHop >= s.hopLength)
        completeHop (s);
}

// Filters each frame and adds its energy to the open hop in the same loop, so the divisions overlap the
// filter's latency chain; the hop boundaries split the frames into runs.
template <bool unityGains, typename Source>
double measureOne (MomentaryLoudnessState& s, KWeightingFilterSet& set, const Source& source, int n) noexcept
{
    PairFilter filter (set);
    const Pair windowLength { s.windowLength, s.windowLength };
    for (int i = 0; i < n;)
    {
        const auto run = framesLeftInHop (s, n - i);
        // Read again for every run, because closeRun may have completed the hop and zeroed its
        // energy.
        auto energy = openHopEnergy (s);
        for (const auto end = i + run; i < end; ++i)
        {
            const auto w = filter.template step<unityGains> (source.frame (i));
            // The same expression stands in measureBoth and measureBothWide. Dividing once per run
            // instead would round differently, so a change here has to be made in all three.
            energy += w * w / windowLength;
        }
        closeRun (s, energy, run);
    }
    return s.momentary;
}

template <typename Source>
double measure (MomentaryLoudnessState& s, const Source& source, int numFrames, double sampleRate) noexcept
{
    auto& set = beginStep (s, sampleRate);
    // Frames beyond MAX_FRAMES_PER_STEP are not measured, and a negative count becomes 0, which
    // returns the reading as beginStep left it.
    const auto n = std::clamp (numFrames, 0, MAX_FRAMES_PER_STEP);
    const auto unity = set.gains[0] == 1.0 && set.gains[1] == 1.0 && set.gains[2] == 1.0;
    return unity ? measureOne<true> (s, set, source, n) : measureOne<false> (s, set, source, n);
}

// Two independent streams in one loop: their latency chains overlap. Runs end at either stream's hop boundary.
template <bool unityGains>
void measureBoth (MomentaryLoudnessState& s, KWeightingFilterSet& set, const FloatChannels& a, MomentaryLoudnessState& t,
                  KWeightingFilterSet& tSet, const FloatChannels& b, int n) noexcept
{
    PairFilter first (set), second (tSet);
    const Pair windowA { s.windowLength, s.windowLength }, windowB { t.windowLength, t.windowLength };
    for (int i = 0; i < n;)
    {
        // With 100 frames left in one hop and 110 in the other, the runs are 100 and then 10, so
        // each hop closes on its exact frame.
        const auto run = std::min (framesLeftInHop (s, n - i), framesLeftInHop (t, n - i));
        auto energyA = openHopEnergy (s), energyB = openHopEnergy (t);
        for (const auto end = i + run; i < end; ++i)
        {
            const auto wa = first.template step<unityGains> (a.frame (i));
            const auto wb = second.template step<unityGains> (b.frame (i));
            energyA += wa * wa / windowA;
            energyB += wb * wb / windowB;
        }
        closeRun (s, energyA, run);
        closeRun (t, energyB, run);
    }
}

#if defined(__x86_64__) && defined(__GNUC__)
// measureBoth with the four channels in one 256-bit vector, for processors with AVX: the same operations in
// the same order per lane (AVX has no fused multiply-add, so nothing is contracted), half the instructions.
#define IXEN_WIDE_MOMENTARY 1
// Allows AVX in the marked functions whatever the rest of the file is built for, so they may run
// only behind the wideMomentary test. Adding fma to the target would permit contraction and could
// break the match with the narrower path.
#define IXEN_WIDE __attribute__ ((target ("avx")))

using Quad = double __attribute__ ((vector_size (32)));

struct QuadSection
{
    Quad b0, b1, b2, a1, a2;
};

IXEN_WIDE inline Quad quadOf (double first, double second) noexcept { return Quad { first, first, second, second }; }

IXEN_WIDE inline QuadSection quadSection (const double* c, const double* d) noexcept
{
    return { quadOf (c[0], d[0]), quadOf (c[1], d[1]), quadOf (c[2], d[2]), quadOf (c[4], d[4]), quadOf (c[5], d[5]) };
}

IXEN_WIDE inline Quad processQuad (const QuadSection& c, Quad x, Quad& z0, Quad& z1) noexcept
{
    const Quad y = c.b0 * x + z0;
    z0 = c.b1 * x - c.a1 * y + z1;
    z1 = c.b2 * x - c.a2 * y;
    return y;
}

// filterState is [section][channel][z1, z2]: lanes are first left, first right, second left, second right.
IXEN_WIDE inline Quad stateOf (const KWeightingFilterSet& f, const KWeightingFilterSet& g, int section, int z) noexcept
{
    const auto at = section * 4 + z;
    return Quad { f.filterState[at], f.filterState[at + 2], g.filterState[at], g.filterState[at + 2] };
}

IXEN_WIDE inline void storeState (KWeightingFilterSet& f, KWeightingFilterSet& g, int section, int z, Quad v) noexcept
{
    const auto at = section * 4 + z;
    f.filterState[at] = v[0];
    f.filterState[at + 2] = v[1];
    g.filterState[at] = v[2];
    g.filterState[at + 2] = v[3];
}

using Floats = float __attribute__ ((vector_size (16)));

// No window: nothing to do per frame.
struct NoWindow
{
    // Offers the same three calls as WindowFeed, so measureBothWide needs no branch for a missing
    // window.
    IXEN_WIDE static int framesLeft (int framesLeftInBlock) noexcept { return framesLeftInBlock; }
    IXEN_WIDE static void feed (Floats, Quad) noexcept {}
    IXEN_WIDE static void endRun (int) noexcept {}
};

// The window's frames and sums for a run of frames that stays inside it.
struct WindowFeed
{
    SquareWindow& window;
    Quad sums;
    float* frame;

    IXEN_WIDE explicit WindowFeed (SquareWindow& w) noexcept
        : window (w), sums (Quad { w.sums[0], w.sums[1], w.sums[2], w.sums[3] }), frame (w.frames + (size_t) w.position * 4)
    {
    }

    // The running sums reach the window here, so its sums must not be read while a WindowFeed on
    // it is alive.
    IXEN_WIDE ~WindowFeed()
    {
        for (int v = 0; v < 4; ++v)
            window.sums[v] = sums[v];
    }

    // Ends the run at the end of the ring, so feed can step forward without a wrap test. Needs
    // position < length, or the run would be 0.
    IXEN_WIDE int framesLeft (int framesLeftInBlock) const noexcept { return std::min (framesLeftInBlock, window.length - window.position); }

    IXEN_WIDE void feed (Floats latest, Quad latestValues) noexcept
    {
        Floats previous;
        // Reads the oldest frame before the next line overwrites it. memcpy is used because a
        // float pointer carries no promise of 16-byte alignment.
        __builtin_memcpy (&previous, frame, sizeof previous);
        __builtin_memcpy (frame, &latest, sizeof latest);
        frame += 4;
        const auto oldValues = __builtin_convertvector (previous, Quad);
        // The square of a float is exact in a double, so the amount removed is the square of the
        // very sample stored; just the sums round. A 1.0 replacing a 0.5 raises its lane by 0.75.
        sums += latestValues * latestValues - oldValues * oldValues;
    }

    IXEN_WIDE void endRun (int run) noexcept
    {
        window.position += run;
        if (window.position >= window.length)
        {
            window.position = 0;
            frame = window.frames;
        }
    }
};

template <bool unityGains, typename Window>
IXEN_WIDE void measureBothWide (MomentaryLoudnessState& s, KWeightingFilterSet& set, const FloatChannels& a,
                                MomentaryLoudnessState& t, KWeightingFilterSet& tSet, const FloatChannels& b, int n,
                                Window& squares) noexcept
{
    const auto pre = quadSection (set.coefficients[0], tSet.coefficients[0]);
    const auto high = quadSection (set.coefficients[1], tSet.coefficients[1]);
    const auto g0 = quadOf (set.gains[0], tSet.gains[0]), g1 = quadOf (set.gains[1], tSet.gains[1]),
               g2 = quadOf (set.gains[2], tSet.gains[2]);
    auto preZ0 = stateOf (set, tSet, 0, 0), preZ1 = stateOf (set, tSet, 0, 1);
    auto highZ0 = stateOf (set, tSet, 1, 0), highZ1 = stateOf (set, tSet, 1, 1);
    const auto window = quadOf (s.windowLength, t.windowLength);

    for (int i = 0; i < n;)
    {
        const auto run = squares.framesLeft (std::min (framesLeftInHop (s, n - i), framesLeftInHop (t, n - i)));
        auto energy = Quad { s.hopEnergy[0], s.hopEnergy[1], t.hopEnergy[0], t.hopEnergy[1] };
        for (const auto end = i + run; i < end; ++i)
        {
            const Floats samples { a.left[i], a.right[i], b.left[i], b.right[i] };
            const auto values = __builtin_convertvector (samples, Quad);
            squares.feed (samples, values);

            // A finite value less itself is 0; infinities and NaN give NaN. The others are measured as 0.
            const Quad zero {};
            const Quad x = values - values == zero ? values : zero;
            Quad w;
            if constexpr (unityGains)
                w = processQuad (high, processQuad (pre, x, preZ0, preZ1), highZ0, highZ1);
            else
                w = processQuad (high, processQuad (pre, x * g0, preZ0, preZ1) * g1, highZ0, highZ1) * g2;
            energy += w * w / window;
        }
        closeRun (s, Pair { energy[0], energy[1] }, run);
        closeRun (t, Pair { energy[2], energy[3] }, run);
        squares.endRun (run);
    }

    storeState (set, tSet, 0, 0, preZ0);
    storeState (set, tSet, 0, 1, preZ1);
    storeState (set, tSet, 1, 0, highZ0);
    storeState (set, tSet, 1, 1, highZ1);
}

const bool wideMomentary = []
{
    // Needed before the query because this runs during static initialisation. Code that runs
    // earlier in that phase sees false and takes the narrower path.
    __builtin_cpu_init();
    return __builtin_cpu_supports ("avx") != 0;
}();
#endif

bool usesWidePath() noexcept { return VectorPaths::allowed(); }

template <bool unityGains>
void measureBothFastest (MomentaryLoudnessState& s, KWeightingFilterSet& set, const FloatChannels& a, MomentaryLoudnessState& t,
                         KWeightingFilterSet& tSet, const FloatChannels& b, int n) noexcept
{
#if IXEN_WIDE_MOMENTARY
    if (wideMomentary && usesWidePath())
    {
        NoWindow none;
        measureBothWide<unityGains> (s, set, a, t, tSet, b, n, none);
        return;
    }
#endif
    measureBoth<unityGains> (s, set, a, t, tSet, b, n);
}

// The wide path with the window fed in the same loop; false (nothing done) without it.
template <bool unityGains>
bool measureBothWithWindow ([[maybe_unused]] MomentaryLoudnessState& s, [[maybe_unused]] KWeightingFilterSet& set,
                            [[maybe_unused]] const FloatChannels& a, [[maybe_unused]] MomentaryLoudnessState& t,
                            [[maybe_unused]] KWeightingFilterSet& tSet, [[maybe_unused]] const FloatChannels& b,
                            [[maybe_unused]] int n, [[maybe_unused]] SquareWindow& window) noexcept
{
#if IXEN_WIDE_MOMENTARY
    if (wideMomentary && usesWidePath())
    {
        WindowFeed feed (window);
        measureBothWide<unityGains> (s, set, a, t, tSet, b, n, feed);
        return true;
    }
#endif
    return false;
}
} // namespace

double loudness_momentary (MomentaryLoudnessState& s, const double* samples, const int size[2],
                           double sampleRate) noexcept
{
    // The columns lie one after the other, so the right channel starts size[0] values in; size[1]
    // is not read.
    return measure (s, DoubleColumns { samples, samples + size[0] }, size[0], sampleRate);
}

double loudness_momentary (MomentaryLoudnessState& s, const float* left, const float* right, int numFrames,
                           double sampleRate) noexcept
{
    return measure (s, FloatChannels { left, right }, numFrames, sampleRate);
}

void loudness_momentary_both (MomentaryStep& first, MomentaryStep& second, int numFrames) noexcept
{
    SquareWindow none { nullptr, 0, 0, {} };
    loudness_momentary_both (first, second, numFrames, none);
}

// Measures two streams in one loop. Their states must be different objects, since both are loaded
// and written back separately. True means the window was advanced by the measured frames; false
// means it is untouched and the caller has to feed it.
bool loudness_momentary_both (MomentaryStep& first, MomentaryStep& second, int numFrames, SquareWindow& window) noexcept
{
    const auto usable = window.frames != nullptr && window.length > 0 && window.position >= 0 && window.position < window.length;
    auto& s = *first.state;
    auto& t = *second.state;
    auto& set = beginStep (s, first.sampleRate);
    auto& tSet = beginStep (t, second.sampleRate);
    const auto n = std::clamp (numFrames, 0, MAX_FRAMES_PER_STEP);
    const FloatChannels a { first.left, first.right }, b { second.left, second.right };

    const auto unity = [] (const KWeightingFilterSet& f) { return f.gains[0] == 1.0 && f.gains[1] == 1.0 && f.gains[2] == 1.0; };
    // One shared variant serves both streams: if just one has unity gains, multiplying it by 1
    // changes nothing.
    const auto unityBoth = unity (set) && unity (tSet);
    auto fed = false;
    if (usable)
        fed = unityBoth ? measureBothWithWindow<true> (s, set, a, t, tSet, b, n, window)
                        : measureBothWithWindow<false> (s, set, a, t, tSet, b, n, window);
    if (! fed)
    {
        if (unityBoth)
            measureBothFastest<true> (s, set, a, t, tSet, b, n);
        else
            measureBothFastest<false> (s, set, a, t, tSet, b, n);
    }

    first.result = s.momentary;
    second.result = t.momentary;
    return fed;
}

bool loudness_momentary_takes_wide_path() noexcept
{
#if IXEN_WIDE_MOMENTARY
    return wideMomentary && usesWidePath();
#else
    return false;
#endif
}

// Ends the sets in reverse order of creation. Released sets are skipped, so a second call does
// nothing, and the window and the last reading stay as they are.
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
