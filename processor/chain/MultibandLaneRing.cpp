#include "processor/chain/MultibandLaneRing.h"

void MultibandLaneRing::reserve()
{
    buffer.setSize (numLanes, capacity, false, true, true);
    buffer.clear();
    zeroPositions();
}

bool MultibandLaneRing::setLength (int numSamples) noexcept
{
    numSamples = juce::jlimit (1, capacity, numSamples);

    if (numSamples == buffer.getNumSamples())
        return false;

    buffer.setSize (numLanes, numSamples, false, true, true);   // within the reserved storage
    buffer.clear();
    zeroPositions();
    return true;
}

void MultibandLaneRing::clear() noexcept
{
    if (! buffer.hasBeenCleared())
        buffer.clear();
}

void MultibandLaneRing::zeroPositions() noexcept
{
    writePosition = {};
    readPosition = {};
}

float MultibandLaneRing::readDelayed (int lane, int window) noexcept
{
    const auto length = getLength();

    if (! hasLane (lane))
        return 0.0f;

    auto w = std::max (0, writePosition[(size_t) lane]);
    if (w >= length)
        w %= length;

    auto r = (w + length - window) % length;
    if (r < 0)
        r += length;

    readPosition[(size_t) lane] = (r + 1) % length;
    return buffer.getSample (lane, r);
}

void MultibandLaneRing::write (int lane, float value, bool wrapToStart) noexcept
{
    const auto length = getLength();

    if (! hasLane (lane))
        return;

    auto& position = writePosition[(size_t) lane];

    if (position < 0 || position >= length)
        position = wrapToStart || position < 0 ? 0 : position % length;

    buffer.setSample (lane, position, value);

    if (++position >= length)
        position = 0;
}

float MultibandLaneRing::bankPeak (IxenSlidingMaxBank& bank, int lane, int window, float value) noexcept
{
    if (! hasLane (lane))
        return bank.feed (detectors, lane, window, value);

    return bank.feedRetained (detectors, lane, window, value, buffer.getReadPointer (lane), getLength(),
                              writePosition[(size_t) lane]);
}

MultibandLaneRing::Plan MultibandLaneRing::plan (int lookahead, bool shadow, bool warmingUp, bool maxFilterOn,
                                                 bool bufferDefense) const noexcept
{
    const auto length = getLength();
    return { length > 0 ? std::max (1, std::min (lookahead, length)) : 1,
             shadow || warmingUp || maxFilterOn,
             shadow || bufferDefense };
}

std::optional<float> MultibandLaneRing::step (IxenSlidingMaxBank& bank, const Plan& plan, int lane, float value,
                                              bool spreadOn) noexcept
{
    readDelayed (lane, plan.window);

    if (plan.ownFilter && ! spreadOn)
        return std::nullopt;

    write (lane, value, plan.wrapToStart);
    const auto peak = bankPeak (bank, lane, plan.window, value);

    if (plan.ownFilter)
        return std::nullopt;

    return peak;
}
