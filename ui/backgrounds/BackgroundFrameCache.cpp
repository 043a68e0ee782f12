#include "ui/backgrounds/BackgroundFrameCache.h"

#include <cmath>

BackgroundFrameCache::BackgroundFrameCache (juce::Component& styleToDraw) : BackgroundFrameCache (styleToDraw, Pacing(), {}) {}

BackgroundFrameCache::BackgroundFrameCache (juce::Component& styleToDraw, Pacing pacingToUse, Clock clockToUse)
    : style (styleToDraw),
      pacing (pacingToUse),
      clock (clockToUse ? std::move (clockToUse) : Clock ([] { return juce::Time::getMillisecondCounterHiRes(); }))
{
}

BackgroundFrameCache::~BackgroundFrameCache()
{
    stopTimer();
}

float BackgroundFrameCache::renderScaleFor (int width, int height, const Pacing& limits) noexcept
{
    const auto pixels = (double) juce::jmax (1, width) * (double) juce::jmax (1, height);
    return (float) juce::jmin ((double) limits.maxRenderScale, std::sqrt (limits.maxRenderPixels / pixels));
}

double BackgroundFrameCache::currentIntervalMs() const noexcept
{
    return clock() - lastOtherMotionAt < pacing.motionHoldMs ? pacing.activeIntervalMs : pacing.idleIntervalMs;
}

bool BackgroundFrameCache::invalidateAll()
{
    const auto now = clock();

    if (now < nextFrameAt || skipsLateFrame (now))
    {
        holdUntilDue (now);
        return false;
    }

    stale = true;
    held = skippedLast = false;
    nextFrameAt = now + currentIntervalMs();
    stopTimer();
    return true;
}

void BackgroundFrameCache::holdUntilDue (double now)
{
    held = true;

    if (! isTimerRunning())
        startTimer (juce::jmax (1, (int) std::ceil (nextFrameAt - now)));
}

void BackgroundFrameCache::deliverHeldFrame()
{
    stopTimer();

    if (! held)
        return;

    const auto now = clock();

    if (now < nextFrameAt || skipsLateFrame (now))
    {
        holdUntilDue (now);
        return;
    }

    held = false;
    style.repaint();
}

bool BackgroundFrameCache::skipsLateFrame (double now)
{
    // A held frame should have gone out when it came due; this much later, the message thread is busy:
    // let this frame go rather than add to its load, but never two in a row.
    if (! held || skippedLast || now - nextFrameAt <= pacing.lateMs)
        return false;

    skippedLast = true;
    ++skippedFrames;
    nextFrameAt = now + currentIntervalMs();
    return true;
}

juce::Point<int> BackgroundFrameCache::frameSize (float physicalScale) const noexcept
{
    const auto w = (float) style.getWidth() * physicalScale, h = (float) style.getHeight() * physicalScale;
    const auto scale = renderScaleFor (juce::roundToInt (w), juce::roundToInt (h), pacing);
    return { juce::jmax (1, juce::roundToInt (w * scale)), juce::jmax (1, juce::roundToInt (h * scale)) };
}

void BackgroundFrameCache::renderFrame (juce::Point<int> size)
{
    if (frame.isNull() || frame.getWidth() != size.x || frame.getHeight() != size.y)
        frame = juce::Image (juce::Image::ARGB, size.x, size.y, true);
    else
        frame.clear (frame.getBounds());

    juce::Graphics g (frame);
    g.addTransform (juce::AffineTransform::scale ((float) size.x / (float) style.getWidth(), (float) size.y / (float) style.getHeight()));
    style.paintEntireComponent (g, true);
    ++renderedFrames;
}

void BackgroundFrameCache::paint (juce::Graphics& g)
{
    const auto bounds = style.getLocalBounds();

    if (bounds.isEmpty())
        return;

    const auto size = frameSize (g.getInternalContext().getPhysicalPixelScaleFactor());

    if (stale || frame.isNull() || frame.getWidth() != size.x || frame.getHeight() != size.y)
    {
        renderFrame (size);
        stale = false;
    }
    else
    {
        // Painted again without a new frame of our own: something above the background moved.
        const auto clip = g.getClipBounds().getIntersection (bounds);
        if ((double) clip.getWidth() * clip.getHeight() >= pacing.motionShare * bounds.getWidth() * bounds.getHeight())
            lastOtherMotionAt = clock();
    }

    g.setColour (juce::Colours::black.withAlpha (style.getAlpha()));
    g.drawImageTransformed (frame, juce::AffineTransform::scale ((float) bounds.getWidth() / (float) frame.getWidth(),
                                                                 (float) bounds.getHeight() / (float) frame.getHeight()),
                            false);
}

void BackgroundFrameCache::releaseResources()
{
    frame = {};
    stale = true;
}
