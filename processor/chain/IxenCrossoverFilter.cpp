#include "processor/chain/IxenCrossoverFilter.h"

namespace
{
using Coefficients = juce::dsp::IIR::Coefficients<float>;
using Group = CrossoverCoefficients::Group;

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

            auto& section = sections[(size_t) p][(size_t) group];
            section.b0 = raw[0];
            section.b1 = raw[1];
            section.b2 = raw[2];
            section.a1 = raw[3];
            section.a2 = raw[4];
        }
    }
}

void IxenCrossoverFilter::takeRequests() noexcept
{
    // Runs once per frame: a plain load first, so the common case costs no read-modify-write.
    if (coefficientUpdatePending.load (std::memory_order_relaxed) && coefficientUpdatePending.exchange (false))
        applyCoefficientUpdateNow();

    if (resetPending.load (std::memory_order_relaxed) && resetPending.exchange (false))
        resetState();
}

void IxenCrossoverFilter::splitChannel (int c, float x, std::array<std::array<float, 2>, numBands>& bands) noexcept
{
    using namespace CrossoverCoefficients;
    auto& p0 = sections[0];
    auto& p1 = sections[1];
    auto& p2 = sections[2];

    bands[0][(size_t) c] = p0[lowPass1].process (c, p0[lowPass2].process (c, x));

    const auto aboveFirst = p0[highPass1].process (c, p0[highPass2].process (c, x));
    bands[1][(size_t) c] = p1[lowPass1].process (c, p1[lowPass2].process (c, aboveFirst));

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

void IxenCrossoverFilter::process (const juce::AudioBuffer<float>& input, std::array<juce::AudioBuffer<float>, numBands>& bands) noexcept
{
    takeRequests();

    for (auto& band : bands)
        band.makeCopyOf (input, true);

    const auto numSamples = input.getNumSamples();
    std::array<std::array<float, 2>, numBands> frame {};

    for (int c = 0; c < std::min (2, input.getNumChannels()); ++c)
    {
        const auto* in = input.getReadPointer (c);

        for (int i = 0; i < numSamples; ++i)
        {
            splitChannel (c, in[i], frame);

            for (int b = 0; b < numBands; ++b)
                bands[(size_t) b].setSample (c, i, frame[(size_t) b][(size_t) c]);
        }
    }
}
