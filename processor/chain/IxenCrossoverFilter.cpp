/*
 * Splits samples into four bands with cascaded second-order sections whose running state is kept
 * per channel in `sections`. Every processing call takes pending requests first, so new
 * coefficients or a reset never land in the middle of a frame. processFrame() and process() go
 * through splitChannel(), while processBlock() copies the same sections into four-wide groups and
 * writes their states back, so the forms can follow one another on one stream. A coefficient
 * update writes both the shared framework objects and the plain copies that do the filtering, and
 * the two must stay equal.
 */
#include "processor/chain/IxenCrossoverFilter.h"

#include "processor/chain/FourLanes.h"

namespace
{
using Coefficients = juce::dsp::IIR::Coefficients<float>;
using Group = CrossoverCoefficients::Group;

// Four second-order sections side by side. The arithmetic is the scalar section's, term by term, so every
// lane gives exactly what the scalar form gives.
using Float4 = FourLanes::Floats;

struct Sections4
{
    Float4 b0, b1, b2, a1, a2, s1, s2;

    Float4 process (Float4 x) noexcept
    {
        const auto y = b0 * x + s1;
        // Reads the s2 of the previous sample, so it has to run before s2 is replaced.
        s1 = b1 * x - a1 * y + s2;
        s2 = b2 * x - a2 * y;
        return y;
    }
};

IxenCrossoverFilter::CrossoverPoint::Pair& pairOf (IxenCrossoverFilter::CrossoverPoint& point, int group) noexcept
{
    switch (group)
    {
        case CrossoverCoefficients::lowPass2:  return point.lowPass2;
        case CrossoverCoefficients::lowPass1:  return point.lowPass1;
        case CrossoverCoefficients::highPass2: return point.highPass2;
        default:                               return point.highPass1;
    }
}
} // namespace

IxenCrossoverFilter::IxenCrossoverFilter()
{
    for (int p = 0; p < numPoints; ++p)
    {
        for (int group = 0; group < CrossoverCoefficients::numGroups; ++group)
        {
            // A pass-through second-order set: the order every later coefficient set keeps.
            auto shared = Coefficients::Ptr (new Coefficients (1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f));
            // This pointer and both channels' filters refer to one object, so a later write
            // through `coefficients` reaches both filters without touching any pointer.
            coefficients[(size_t) p][(size_t) group] = shared;

            for (auto& filter : pairOf (points[(size_t) p], group))
            {
                filter.coefficients = shared;
                filter.reset();
            }
        }
    }
}

std::array<float, IxenCrossoverFilter::numPoints> IxenCrossoverFilter::getCrossoverFrequencies() const noexcept
{
    // The loads are separate, so a read during setCrossoverFrequencies() can mix old and new
    // values. The flag raised after the stores then brings another rebuild with the full set.
    return { crossoverFrequencies[0].load(), crossoverFrequencies[1].load(), crossoverFrequencies[2].load() };
}

void IxenCrossoverFilter::setCrossoverFrequencies (float low, float middle, float high) noexcept
{
    crossoverFrequencies[0].store (low);
    crossoverFrequencies[1].store (middle);
    crossoverFrequencies[2].store (high);
    coefficientUpdatePending.store (true);   // after the frequencies: the taker sees all three
}

void IxenCrossoverFilter::prepare (double newSampleRate, int)
{
    // Stored first because the coefficient update below computes from it.
    sampleRate = newSampleRate;
    resetState();
    applyCoefficientUpdateNow();
}

void IxenCrossoverFilter::resetState() noexcept
{
    for (auto& point : points)
        for (int group = 0; group < CrossoverCoefficients::numGroups; ++group)
            for (auto& filter : pairOf (point, group))
                filter.reset();

    // These are the states the split runs on; the loop above clears those of the framework
    // filters.
    for (auto& point : sections)
        for (auto& section : point)
            section.s1 = section.s2 = {};
}

void IxenCrossoverFilter::applyCoefficientUpdateNow() noexcept
{
    const auto set = CrossoverCoefficients::forRate (sampleRate, getCrossoverFrequencies());

    for (int p = 0; p < numPoints; ++p)
    {
        for (int group = 0; group < CrossoverCoefficients::numGroups; ++group)
        {
            auto* raw = coefficients[(size_t) p][(size_t) group]->getRawCoefficients();
            for (int k = 0; k < CrossoverCoefficients::rowLength; ++k)
                raw[k] = set[(size_t) CrossoverCoefficients::index (group, p, k)];

            // Only the coefficients are replaced. s1 and s2 stay, so filtering continues from the
            // running signal after a frequency change.
            auto& section = sections[(size_t) p][(size_t) group];
            section.b0 = raw[0];
            section.b1 = raw[1];
            section.b2 = raw[2];
            section.a1 = raw[3];
            section.a2 = raw[4];
        }
    }
}

// Each flag is cleared before its work starts, so a request arriving during the work stays pending
// for the next call.
void IxenCrossoverFilter::takeRequests() noexcept
{
    // Runs once per frame: a plain load first, so the common case costs no read-modify-write.
    if (coefficientUpdatePending.load (std::memory_order_relaxed) && coefficientUpdatePending.exchange (false))
        applyCoefficientUpdateNow();

    if (resetPending.load (std::memory_order_relaxed) && resetPending.exchange (false))
        resetState();
}

// Uses each of the twelve sections once per sample, and each section advances its state when
// called. Calling one twice, or skipping one, would put that channel's state out of step.
void IxenCrossoverFilter::splitChannel (int c, float x, std::array<std::array<float, 2>, numBands>& bands) noexcept
{
    using namespace CrossoverCoefficients;
    auto& p0 = sections[0];
    auto& p1 = sections[1];
    auto& p2 = sections[2];

    bands[0][(size_t) c] = p0[lowPass1].process (c, p0[lowPass2].process (c, x));

    const auto aboveFirst = p0[highPass1].process (c, p0[highPass2].process (c, x));
    bands[1][(size_t) c] = p1[lowPass1].process (c, p1[lowPass2].process (c, aboveFirst));

    // Starts again from x, not from aboveFirst, so band 2 passes the high-pass of the second split
    // but not that of the first.
    const auto aboveSecond = p1[highPass1].process (c, p1[highPass2].process (c, x));
    bands[2][(size_t) c] = p2[lowPass1].process (c, p2[lowPass2].process (c, aboveSecond));

    bands[3][(size_t) c] = p2[highPass1].process (c, p2[highPass2].process (c, x));
}

void IxenCrossoverFilter::processFrame (float left, float right, std::array<std::array<float, 2>, numBands>& bands) noexcept
{
    takeRequests();
    splitChannel (0, left, bands);
    splitChannel (1, right, bands);
}

void IxenCrossoverFilter::processBlock (const float* left, const float* right, float gain, int numFrames, float* lanes) noexcept
{
    using namespace CrossoverCoefficients;
    // Has to come before the groups are loaded, since they copy the coefficients. A request made
    // during the block waits for the next call.
    takeRequests();

    // Per channel, the sections fed by the input sample and those after them: [band 0, above the first split,
    // above the second, band 3]. Then the sections of bands 1 and 2 for both channels: [1 left, 2 left,
    // 1 right, 2 right].
    struct Slot
    {
        int point, group, channel;
    };

    // Sections that share a group run at the same moment, so none may need another's output from
    // the same frame. The four groupings cover each channel's twelve sections once: 4 + 4 here and
    // below, then 2 + 2 in the mixed groups.
    const Slot inputSlots[4] { { 0, lowPass2, 0 }, { 0, highPass2, 0 }, { 1, highPass2, 0 }, { 2, highPass2, 0 } };
    const Slot secondSlots[4] { { 0, lowPass1, 0 }, { 0, highPass1, 0 }, { 1, highPass1, 0 }, { 2, highPass1, 0 } };
    const Slot middleSlots[4] { { 1, lowPass2, 0 }, { 2, lowPass2, 0 }, { 1, lowPass2, 1 }, { 2, lowPass2, 1 } };
    const Slot lastSlots[4] { { 1, lowPass1, 0 }, { 2, lowPass1, 0 }, { 1, lowPass1, 1 }, { 2, lowPass1, 1 } };

    // A negative channel means that each slot names its own, as the mixed groups need; otherwise
    // the argument overrides the slot's channel.
    const auto load = [this] (const Slot (&slots)[4], int channel)
    {
        Sections4 v {};
        for (int k = 0; k < 4; ++k)
        {
            const auto& s = sections[(size_t) slots[k].point][(size_t) slots[k].group];
            const auto c = (size_t) (channel < 0 ? slots[k].channel : channel);
            v.b0[k] = s.b0; v.b1[k] = s.b1; v.b2[k] = s.b2; v.a1[k] = s.a1; v.a2[k] = s.a2;
            v.s1[k] = s.s1[c]; v.s2[k] = s.s2[c];
        }
        return v;
    };

    // Writes back the states only, since processing leaves the coefficients as they were.
    const auto store = [this] (const Sections4& v, const Slot (&slots)[4], int channel)
    {
        for (int k = 0; k < 4; ++k)
        {
            auto& s = sections[(size_t) slots[k].point][(size_t) slots[k].group];
            const auto c = (size_t) (channel < 0 ? slots[k].channel : channel);
            s.s1[c] = v.s1[k];
            s.s2[c] = v.s2[k];
        }
    };

    auto inputLeft = load (inputSlots, 0), inputRight = load (inputSlots, 1);
    auto secondLeft = load (secondSlots, 0), secondRight = load (secondSlots, 1);
    auto middle = load (middleSlots, -1), last = load (lastSlots, -1);

    for (int i = 0; i < numFrames; ++i)
    {
        // A missing channel still runs through its sections as zeros, so its filter states decay
        // as they would on real silence.
        const auto l = left != nullptr ? left[i] * gain : 0.0f;
        const auto r = right != nullptr ? right[i] * gain : 0.0f;

        const auto outerLeft = secondLeft.process (inputLeft.process (Float4 { l, l, l, l }));
        const auto outerRight = secondRight.process (inputRight.process (Float4 { r, r, r, r }));
        // Elements 1 and 2 are the signals above the first and the second split, the inputs of
        // bands 1 and 2. Elements 0 and 3 are already the finished bands 0 and 3.
        const auto inner = last.process (middle.process (Float4 { outerLeft[1], outerLeft[2], outerRight[1], outerRight[2] }));

        // inner is ordered [1 left, 2 left, 1 right, 2 right] while the lanes want band before
        // channel, so inner[2], band 1 right, goes to lane 3 and inner[1], band 2 left, to lane 4.
        auto* out = lanes + 8 * i;
        out[0] = outerLeft[0];
        out[1] = outerRight[0];
        out[2] = inner[0];
        out[3] = inner[2];
        out[4] = inner[1];
        out[5] = inner[3];
        out[6] = outerLeft[3];
        out[7] = outerRight[3];
    }

    // Without these stores the next call, in whichever form, would start from the states before
    // this block.
    store (inputLeft, inputSlots, 0);
    store (inputRight, inputSlots, 1);
    store (secondLeft, secondSlots, 0);
    store (secondRight, secondSlots, 1);
    store (middle, middleSlots, -1);
    store (last, lastSlots, -1);
}

void IxenCrossoverFilter::process (const juce::AudioBuffer<float>& input, std::array<juce::AudioBuffer<float>, numBands>& bands) noexcept
{
    takeRequests();

    // Gives each band the input's shape and the content of the further channels; channels 0 and 1
    // are overwritten below.
    for (auto& band : bands)
        band.makeCopyOf (input, true);

    const auto numSamples = input.getNumSamples();
    std::array<std::array<float, 2>, numBands> frame {};

    // Each channel has its own states, so running one channel to the end before the other gives
    // the same values as going frame by frame.
    for (int c = 0; c < std::min (2, input.getNumChannels()); ++c)
    {
        const auto* in = input.getReadPointer (c);

        for (int i = 0; i < numSamples; ++i)
        {
            splitChannel (c, in[i], frame);

            // splitChannel() filled only column c of `frame`; the other column is stale or zero
            // here.
            for (int b = 0; b < numBands; ++b)
                bands[(size_t) b].setSample (c, i, frame[(size_t) b][(size_t) c]);
        }
    }
}
