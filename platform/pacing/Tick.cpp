#include "platform/pacing/Tick.h"

#include "platform/pacing/FrameSource.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
// Every tick a component owns, so that tests can step the ticks of a component they hold. Message thread,
// as components are; a tick no component owns (the processor's, which a host may build on another thread)
// is not listed.
std::vector<Tick*>& everyTick()
{
    static std::vector<Tick*> ticks;
    return ticks;
}
} // namespace

Tick::Tick (juce::Component& ownerToUse, std::function<void()> workToRun, CostPacer& pacerToUse)
    : work (std::move (workToRun)), pacer (pacerToUse), owner (&ownerToUse), hadOwner (true)
{
    ownerToUse.addComponentListener (this);
    everyTick().push_back (this);
}

Tick::Tick (std::function<void()> workToRun, CostPacer& pacerToUse) : work (std::move (workToRun)), pacer (pacerToUse)
{
}

Tick::~Tick()
{
    stopTimer();
    setSource (nullptr);

    if (auto* o = owner.getComponent())
        o->removeComponentListener (this);

    if (hadOwner)
    {
        auto& ticks = everyTick();
        ticks.erase (std::remove (ticks.begin(), ticks.end(), this), ticks.end());
    }
}

void Tick::start (int period)
{
    periodMs = std::max (1, period);
    nextDueMs = pacer.now() + periodMs;
    running = true;
    findSource();

    setTimer (ridingFrames ? 0 : periodMs);
}

void Tick::stop()
{
    running = false;
    setTimer (0);
}

void Tick::step()
{
    nextDueMs = pacer.now() + periodMs;
    pacer.run (work);
}

void Tick::stepTicksOf (const juce::Component& ownerToStep)
{
    const auto ticks = everyTick();

    for (auto* tick : ticks)
    {
        const auto& live = everyTick();

        if (std::find (live.begin(), live.end(), tick) != live.end() && tick->owner.getComponent() == &ownerToStep)
            tick->step();
    }
}

void Tick::frame (double nowMs, bool mayRun)
{
    if (! running)
        return;

    if (! ridingFrames)
    {
        ridingFrames = true;
        setTimer (0);
    }

    if (nowMs < nextDueMs)
        return;

    // Due while the thread owes idle time (another window's paint in this very frame, say): it runs once
    // the pacer allows, not a whole frame later.
    if (! mayRun)
    {
        if (! waitingForPacer)
            waitForPacer();
        return;
    }

    const auto waited = waitingForPacer;

    // The work may stop or restart this tick.
    for (int i = 0; i < maxTicksPerFrame && running && nowMs >= nextDueMs; ++i)
    {
        nextDueMs += periodMs;
        pacer.run (work);
    }

    if (running && nowMs >= nextDueMs)
        nextDueMs = nowMs + periodMs;

    if (running && isTimerRunning())
        setTimer (keepsTimer (waited) ? periodMs : 0);
}

void Tick::setSource (FrameSource* newSource)
{
    if (newSource == source)
        return;

    if (source != nullptr)
        source->remove (*this);

    source = newSource;

    if (source != nullptr)
        source->add (*this);
    else
        carried = false;

    // Frames of another window, or none: the timer runs the tick until frames come.
    framesStopped();
}

void Tick::framesStopped()
{
    if (std::exchange (ridingFrames, false) && running)
        setTimer (periodMs);
}

void Tick::findSource()
{
    if (carried)
        return;

    auto* o = owner.getComponent();
    setSource (o != nullptr ? FrameSource::findFor (*o) : nullptr);
}

void Tick::componentBeingDeleted (juce::Component& component)
{
    component.removeComponentListener (this);
    owner = nullptr;
    findSource();
}

void Tick::timerCallback()
{
    runOnTimer();
}

void Tick::runOnTimer()
{
    if (pacer.msUntilMayRun() > 0.0)
    {
        waitForPacer();
        return;
    }

    const auto waited = waitingForPacer;
    nextDueMs = pacer.now() + periodMs;
    pacer.run (work);

    // The work may have stopped or restarted this tick.
    if (! running)
        return;

    if (ridingFrames && ! keepsTimer (waited))
        setTimer (0);
    else if (waited || getTimerInterval() != periodMs)
        setTimer (periodMs);
}

// A tick on frames that had to wait for the pacer keeps its period on its timer: frames the pacer refuses
// would put it off by up to a frame each time. Once it has run calmRunsForFrames times in a row without
// waiting, the thread is calm again and frames alone run it.
bool Tick::keepsTimer (bool waited)
{
    calmRuns = waited ? 0 : calmRuns + 1;
    return calmRuns < calmRunsForFrames;
}

void Tick::waitForPacer()
{
    waitingForPacer = true;
    startTimer (std::clamp ((int) std::ceil (pacer.msUntilMayRun()), 1, periodMs));
}

void Tick::setTimer (int period)
{
    waitingForPacer = false;

    if (period > 0)
        startTimer (period);
    else
        stopTimer();
}
