#include "ui/widgets/DrawerSlide.h"

#include "ui/widgets/AnimationCurves.h"

#include <cmath>

DrawerSlide::DrawerSlide (juce::Component& drawerToSlide, std::function<void (bool)> onStepToRun)
    : drawer (drawerToSlide), onStep (std::move (onStepToRun))
{
}

void DrawerSlide::start (bool in)
{
    slidingIn = in;
    startPosition = position;
    startPending = true;
    tick.start (stepPeriodMs);
}

void DrawerSlide::advance()
{
    if (drawer.getParentComponent() == nullptr)
    {
        tick.stop();
        return;
    }

    const auto nowMs = CostPacer::messageThread().now();

    if (std::exchange (startPending, false))
        startMs = nowMs;

    const auto t = (float) juce::jlimit (0.0, 1.0, std::floor (nowMs - startMs) / slideMs);
    const auto eased = AnimationCurves::cubicBezier (t, 0.4f, 0.0f, 0.2f, 1.0f);
    const auto finished = t >= 1.0f;

    if (slidingIn)
        position = finished ? 1.0f : startPosition + (1.0f - startPosition) * eased;
    else
        position = finished ? 0.0f : (1.0f - eased) * startPosition;

    if (finished)
        tick.stop();

    if (onStep != nullptr)
        onStep (finished);
}
