#include "platform/pacing/Tick.h"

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

    if (source != nullptr)
        source->remove (*this);

    if (auto* o = owner.getComponent())
        o->removeComponentListener (this);

    if (hadOwner)
    {
        auto& ticks = everyTick();
        ticks.erase (std::remove (ticks.begin(), ticks.end(), this), ticks.end());
    }
}

void Tick::apply (Event event)
{
    const auto step = TickModes::next (state, event);
    state = step.state;

    if (step.setsTimer)
        setTimerFor (state.mode);
}

void Tick::setTimerFor (Mode mode)
{
    switch (mode)
    {
        case Mode::stopped:
        case Mode::stoppedOnFrames:
        case Mode::onFrames:
            stopTimer();
            break;

        case Mode::onTimer:
        case Mode::onFramesBusy:
            startTimer (periodMs);
            break;

        case Mode::waitingForPacer:
        case Mode::onFramesWaitingForPacer:
            startTimer (std::clamp ((int) std::ceil (pacer.msUntilMayRun()), 1, periodMs));
            break;
    }
}

bool Tick::isRunning() const noexcept
{
    return ! TickModes::stopped (state.mode);
}

bool Tick::isRidingFrames() const noexcept
{
    return TickModes::framesRun (state.mode);
}

void Tick::start (int period)
{
    periodMs = std::max (1, period);
    nextDueMs = pacer.now() + periodMs;

    findSource();
    apply (Event::start);
}

void Tick::stop()
{
    apply (Event::stop);
}

void Tick::step()
{
    nextDueMs = pacer.now() + periodMs;
    runWork();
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

void Tick::rideFramesOf (FrameSource& frames)
{
    setSource (&frames);
    carried = true;
}

void Tick::leaveFramesOf (FrameSource& frames)
{
    if (source != &frames)
        return;

    carried = false;
    setSource (nullptr);
    findSource();
}

void Tick::frame (double nowMs, bool mayRun)
{
    if (! isRunning())
        return;

    if (! isRidingFrames())
        apply (Event::framesTookOver);

    if (nowMs < nextDueMs)
        return;

    // Due while the thread owes idle time (another window's paint in this very frame, say): it runs once
    // the pacer allows, not a whole frame later.
    if (! mayRun)
    {
        apply (Event::refusedFrame);
        return;
    }

    if (runDue (nowMs))
        apply (Event::dueFrame);
}

bool Tick::runDue (double nowMs)
{
    const auto before = state;

    for (int i = 0; i < maxTicksPerFrame && nowMs >= nextDueMs; ++i)
    {
        nextDueMs += periodMs;
        runWork();

        if (! (state == before))
            return false;
    }

    if (nowMs >= nextDueMs)
        nextDueMs = nowMs + periodMs;

    return true;
}

void Tick::timerCallback()
{
    if (pacer.msUntilMayRun() > 0.0)
    {
        apply (Event::timerRefused);
        return;
    }

    const auto before = state;
    nextDueMs = pacer.now() + periodMs;
    runWork();

    // The work may have stopped or restarted this tick.
    if (state == before)
        apply (Event::timerRan);
}

// Through the window the owner is on, which may turn it away.
void Tick::runWork()
{
    auto* o = owner.getComponent();
    auto* holder = o != nullptr ? FrameSource::findHolderFor (*o) : nullptr;

    if (holder == nullptr)
        pacer.run (work);
    else
        holder->runTickWork ([this] { pacer.run (work); });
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
    apply (Event::framesStopped);
}

void Tick::frameSourceGone()
{
    source = nullptr;
    carried = false;
    apply (Event::framesStopped);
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
