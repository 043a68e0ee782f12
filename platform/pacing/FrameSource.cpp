/*
 * Hands each display frame to the riders in the order they were added, and tells them when frames
 * cease or the source is destroyed. Riders may be added or removed from inside these calls, so a
 * removal during a frame only leaves a null, which the outermost frame clears. The timer is
 * started by a frame that finds riders and stops itself once frames stay away.
 */
#include "platform/pacing/FrameSource.h"

#include <algorithm>
#include <utility>

FrameSource::FrameSource (juce::Component& window, CostPacer& pacerToUse)
    : pacer (pacerToUse), frames (&window, [this] { frame(); })
{
}

FrameSource::~FrameSource()
{
    stopTimer();

    // The list is emptied first, so a rider that calls remove from here finds nothing to erase.
    for (auto* rider : std::exchange (riders, {}))
        if (rider != nullptr)
            rider->frameSourceGone();
}

void FrameSource::frame()
{
    if (riders.empty())
        return;

    // A rider's work may destroy this source; after that the loop must return without touching a
    // member.
    const juce::WeakReference<FrameSource> alive (this);
    const auto startMs = pacer.now();
    auto mayRun = pacer.msUntilMayRun() <= 0.0;
    lastFrameMs = startMs;

    if (! isTimerRunning())
        startTimer (restingPeriodMs);

    // A count, not a flag: a frame nested in a rider's work must not compact the list under the
    // outer loop's index.
    ++framesRunning;

    // Riders added by a rider join this frame; removed ones leave a gap until the frame ends.
    for (size_t i = 0; i < riders.size(); ++i)
    {
        auto* rider = riders[i];

        if (rider == nullptr)
            continue;

        if (pacer.now() - startMs >= cheapTicksMs)
            mayRun = pacer.msUntilMayRun() <= 0.0;

        rider->frame (startMs, mayRun);

        if (alive == nullptr)
            return;
    }

    if (--framesRunning == 0)
        riders.erase (std::remove (riders.begin(), riders.end(), nullptr), riders.end());
}

void FrameSource::timerCallback()
{
    if (pacer.now() - lastFrameMs < restingPeriodMs)
        return;

    stopTimer();

    // Walks a copy, since remove erases at once here; the search skips riders that an earlier one
    // removed.
    for (auto* rider : std::vector<Rider*> (riders))
        if (rider != nullptr && std::find (riders.begin(), riders.end(), rider) != riders.end())
            rider->framesStopped();
}

FrameSource* FrameSource::findFor (juce::Component& component)
{
    auto* holder = findHolderFor (component);
    return holder != nullptr ? &holder->getFrameSource() : nullptr;
}

FrameSource::Holder* FrameSource::findHolderFor (juce::Component& component)
{
    for (auto* c = &component; c != nullptr; c = c->getParentComponent())
        if (auto* holder = dynamic_cast<Holder*> (c))
            return holder;

    return nullptr;
}

void FrameSource::add (Rider& rider)
{
    if (std::find (riders.begin(), riders.end(), &rider) == riders.end())
        riders.push_back (&rider);
}

void FrameSource::remove (Rider& rider)
{
    const auto found = std::find (riders.begin(), riders.end(), &rider);

    if (found == riders.end())
        return;

    if (framesRunning > 0)
        *found = nullptr;
    else
        riders.erase (found);
}
