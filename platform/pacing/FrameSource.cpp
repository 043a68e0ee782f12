#include "platform/pacing/FrameSource.h"

#include "platform/pacing/Tick.h"

#include <algorithm>

FrameSource::FrameSource (juce::Component& window, CostPacer& pacerToUse)
    : pacer (pacerToUse), frames (&window, [this] { frame(); })
{
}

FrameSource::~FrameSource()
{
    stopTimer();

    for (auto* tick : std::vector<Tick*> (ticks))
        if (tick != nullptr)
            tick->setSource (nullptr);
}

void FrameSource::carry (Tick& tick)
{
    tick.setSource (this);
    tick.carried = true;
}

void FrameSource::release (Tick& tick)
{
    if (tick.source != this)
        return;

    tick.carried = false;
    tick.setSource (nullptr);
    tick.findSource();
}

void FrameSource::frame()
{
    if (ticks.empty())
        return;

    const juce::WeakReference<FrameSource> alive (this);
    const auto startMs = pacer.now();
    auto mayRun = pacer.msUntilMayRun() <= 0.0;
    lastFrameMs = startMs;

    if (! isTimerRunning())
        startTimer (restingPeriodMs);

    ++framesRunning;

    // Ticks added by a tick join this frame; removed ones leave a gap until the frame ends.
    for (size_t i = 0; i < ticks.size(); ++i)
    {
        auto* tick = ticks[i];

        if (tick == nullptr)
            continue;

        if (pacer.now() - startMs >= cheapTicksMs)
            mayRun = pacer.msUntilMayRun() <= 0.0;

        tick->frame (startMs, mayRun);

        if (alive == nullptr)
            return;
    }

    if (--framesRunning == 0)
        ticks.erase (std::remove (ticks.begin(), ticks.end(), nullptr), ticks.end());
}

void FrameSource::timerCallback()
{
    if (pacer.now() - lastFrameMs < restingPeriodMs)
        return;

    stopTimer();

    for (auto* tick : std::vector<Tick*> (ticks))
        if (tick != nullptr && std::find (ticks.begin(), ticks.end(), tick) != ticks.end())
            tick->framesStopped();
}

FrameSource* FrameSource::findFor (juce::Component& component)
{
    for (auto* c = &component; c != nullptr; c = c->getParentComponent())
        if (auto* holder = dynamic_cast<Holder*> (c))
            return &holder->getFrameSource();

    return nullptr;
}

void FrameSource::add (Tick& tick)
{
    if (std::find (ticks.begin(), ticks.end(), &tick) == ticks.end())
        ticks.push_back (&tick);
}

void FrameSource::remove (Tick& tick)
{
    const auto found = std::find (ticks.begin(), ticks.end(), &tick);

    if (found == ticks.end())
        return;

    if (framesRunning > 0)
        *found = nullptr;
    else
        ticks.erase (found);
}
