/*
 * Runs a style's animation from one ticker: each tick passes through skipTick, which stops it,
 * slows it or restores its rate, and only then moves the phase and repaints. Pausing and resuming
 * flip an atomic flag, start or stop the ticker and post a repaint.
 */
#include "ui/backgrounds/BackgroundStyleBase.h"

#include "platform/pacing/MessageThreadCall.h"

BackgroundStyleBase::BackgroundStyleBase (bool isStill)
    : paused (isStill), still (isStill)
{
    if (! isStill)
        startTicks (frameIntervalMs);
}

BackgroundStyleBase::~BackgroundStyleBase()
{
    stopTicks();
    onContentChanged = nullptr;
}

void BackgroundStyleBase::pauseAnimation()
{
    if (paused.load() || still.load())
        return;

    // Raised before the ticker stops, so a tick that still gets through sees it and does nothing.
    paused.exchange (true);
    stopTicks();
    postRepaint();
}

void BackgroundStyleBase::resumeAnimation()
{
    if (still.load())
        return;

    paused.exchange (false);

    // A ticker already running may be at the slow hidden rate; skipTick corrects that on its next
    // tick.
    if (! ticker.isRunning())
        startTicks (frameIntervalMs);

    postRepaint();
}

void BackgroundStyleBase::postRepaint()
{
    MessageThreadCall::postWhileOnParent (*this, [] (BackgroundStyleBase& style) { style.repaint(); });
}

void BackgroundStyleBase::startTicks (int intervalMs)
{
    tickIntervalMs = intervalMs;
    ticker.start (intervalMs);
}

void BackgroundStyleBase::stopTicks()
{
    ticker.stop();
}

bool BackgroundStyleBase::skipTick (int runningIntervalMs)
{
    if (paused.load())
    {
        stopTicks();
        return true;
    }

    if (! isShowing())
    {
        if (tickIntervalMs != hiddenCheckIntervalMs)
            startTicks (hiddenCheckIntervalMs);

        return true;
    }

    // Back on screen after a hidden spell: the normal rate returns and this same tick already
    // draws.
    if (tickIntervalMs != runningIntervalMs)
        startTicks (runningIntervalMs);

    return false;
}

void BackgroundStyleBase::tick()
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
    // The clip must come before the fill, or the base colour would cover the rounded corners.
    applyRoundedClipIfEnabled (g);
    g.setColour (base);
    g.fillRect (getLocalBounds());
}
