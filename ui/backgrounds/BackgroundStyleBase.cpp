#include "ui/backgrounds/BackgroundStyleBase.h"

BackgroundStyleBase::BackgroundStyleBase (bool isStill)
    : paused (isStill), still (isStill)
{
    if (! isStill)
        startTimer (frameIntervalMs);
}

BackgroundStyleBase::~BackgroundStyleBase()
{
    stopTimer();
    onContentChanged = nullptr;
}

void BackgroundStyleBase::pauseAnimation()
{
    if (paused.load() || still.load())
        return;

    paused.exchange (true);
    stopTimer();
    postRepaint();
}

void BackgroundStyleBase::resumeAnimation()
{
    if (still.load())
        return;

    paused.exchange (false);

    if (! isTimerRunning())
        startTimer (frameIntervalMs);

    postRepaint();
}

void BackgroundStyleBase::postRepaint()
{
    juce::MessageManager::callAsync ([weakThis = juce::WeakReference<BackgroundStyleBase> (this)]
    {
        if (auto* style = weakThis.get(); style != nullptr && style->getParentComponent() != nullptr)
            style->repaint();
    });
}

bool BackgroundStyleBase::skipTick (int runningIntervalMs)
{
    if (paused.load())
    {
        stopTimer();
        return true;
    }

    if (! isShowing())
    {
        if (getTimerInterval() != hiddenCheckIntervalMs)
            startTimer (hiddenCheckIntervalMs);

        return true;
    }

    if (getTimerInterval() != runningIntervalMs)
        startTimer (runningIntervalMs);

    return false;
}

void BackgroundStyleBase::timerCallback()
{
    if (skipTick (frameIntervalMs))
        return;

    advancePhase();
    repaint();
}

void BackgroundStyleBase::applyRoundedClipIfEnabled (juce::Graphics& g) const
{
    if (! roundedClipEnabled || cornerRadius <= 0.0f)
        return;

    juce::Path clip;
    clip.addRoundedRectangle (0.0f, 0.0f, (float) getWidth(), (float) getHeight(), cornerRadius);
    g.reduceClipRegion (clip);
}

void BackgroundStyleBase::beginFrame (juce::Graphics& g, juce::Colour base) const
{
    applyRoundedClipIfEnabled (g);
    g.setColour (base);
    g.fillRect (getLocalBounds());
}
