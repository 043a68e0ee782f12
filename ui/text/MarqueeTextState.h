#pragma once

#include <juce_graphics/juce_graphics.h>

// One line of ticker text: the scroll numbers and position a component embeds. The owner keeps the tick,
// decides when the text overflows and calls setScrolling, advance and paint.
struct MarqueeTextState
{
    int timerHz = 30;
    float pixelsPerSecond = 30.0f;
    float gapPixels = 60.0f;
    float pauseSeconds = 1.0f;
    int textWidth = 0;
    bool scrolling = false;
    float offset = 0.0f;
    int pauseTicksRemaining = 0;

    void measure (const juce::Font& font, const juce::String& text);
    void setScrolling (bool shouldScroll);

    // One tick; true when the text moved and its area wants a repaint.
    bool advance();
    int periodMs() const noexcept { return 1000 / timerHz; }

    // The caller sets font and colour first, the same font measure was given.
    void paint (juce::Graphics& g, const juce::String& text, juce::Rectangle<int> area, juce::Justification justification) const;

    int restTicks() const noexcept { return juce::roundToInt ((float) timerHz * pauseSeconds); }
    bool overflows (int availableWidth) const noexcept { return availableWidth > 0 && textWidth > availableWidth; }
};
