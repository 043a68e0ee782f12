/*
 * Holds retired web views until they are quiet or out of time. retire hands a view to the
 * singleton and starts a 50 ms timer; each tick erases the views that may go, and the timer stops
 * when none is left.
 */
#include "update/RetiringWebViews.h"

#include <algorithm>

JUCE_IMPLEMENT_SINGLETON (RetiringWebViews)

RetiringWebViews::~RetiringWebViews()
{
    stopTimer();
    views.clear();
    clearSingletonInstance();
}

void RetiringWebViews::retire (std::unique_ptr<ManualWebView> view)
{
    if (view == nullptr)
        return;

    if (auto* parent = view->getParentComponent())
        parent->removeChildComponent (view.get());
    view->beginRetiring();

    auto& self = *getInstance();
    self.views.push_back ({ std::move (view), juce::Time::getMillisecondCounter() });
    self.startTimer (50);
}

int RetiringWebViews::count()
{
    // Asking for the count must not create the singleton.
    const auto* self = getInstanceWithoutCreating();
    return self != nullptr ? (int) self->views.size() : 0;
}

void RetiringWebViews::timerCallback()
{
    // Destroyed here, on a message of its own, never from inside one of the view's own reports.
    const auto now = juce::Time::getMillisecondCounter();
    const auto canGo = [now] (const Retiring& r)
    {
        // Unsigned subtraction stays right when the millisecond counter wraps: from 0xFFFFFF00 to
        // 0x10 gives 272 ms.
        const auto quiet = r.view->hasLoadedBlankPage() && now - r.view->getLastReportTime() >= quietPeriodMs;
        return quiet || now - r.since >= timeLimitMs;
    };
    views.erase (std::remove_if (views.begin(), views.end(), canGo), views.end());

    if (views.empty())
        stopTimer();
}
