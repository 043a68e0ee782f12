/*
 * Scrolls a line of text by drawing two copies a gap apart and moving both left on each tick. The
 * width from measure sets the length of a round, so measure again whenever text or font changes.
 */
#include "ui/text/MarqueeTextState.h"

void MarqueeTextState::measure (const juce::Font& font, const juce::String& text)
{
    textWidth = text.isEmpty() ? 0 : (int) std::ceil (font.getStringWidthFloat (text));
}

void MarqueeTextState::setScrolling (bool shouldScroll)
{
    // An unchanged state returns early, so repeated calls do not restart the scroll.
    if (shouldScroll == scrolling)
        return;

    scrolling = shouldScroll;
    offset = 0.0f;
    pauseTicksRemaining = restTicks();
}

bool MarqueeTextState::advance()
{
    if (pauseTicksRemaining > 0)
    {
        --pauseTicksRemaining;
        return false;
    }

    offset += pixelsPerSecond / (float) std::max (1, timerHz);

    // With a width of 200 and a gap of 60, the second copy reaches the first one's start at 260,
    // so the jump to 0 does not show.
    if (offset >= (float) textWidth + gapPixels)
    {
        offset = 0.0f;
        pauseTicksRemaining = restTicks();
    }

    return true;
}

void MarqueeTextState::paint (juce::Graphics& g, const juce::String& text, juce::Rectangle<int> area,
                              juce::Justification justification) const
{
    if (text.isEmpty() || area.getWidth() <= 0 || area.getHeight() <= 0)
        return;

    if (! scrolling)
    {
        g.drawText (text, area.toFloat(), justification, true);
        return;
    }

    juce::Graphics::ScopedSaveState saved (g);
    // Both copies run past the area, so they are clipped to it.
    g.reduceClipRegion (area);

    const juce::Rectangle<float> first ((float) area.getX() - offset, (float) area.getY(),
                                        (float) std::max (0, textWidth + 10), (float) area.getHeight());
    g.drawText (text, first, juce::Justification::centredLeft, false);
    g.drawText (text, first.translated ((float) textWidth + gapPixels, 0.0f), juce::Justification::centredLeft, false);
}
