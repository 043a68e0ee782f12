#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>

// The card drawing shared by the adaptive timeline and its control strip: a translucent top card, the
// inset plot inside it, and their subtle gradient borders. Colours are read from the slots at each call.
namespace AdaptTimelineCard
{
float radiusFor (juce::Rectangle<float> area) noexcept;

void fillTopRoundedPanelGradient (juce::Graphics&, juce::Rectangle<float> area);
void reduceClipToRoundedBounds (juce::Graphics&, juce::Rectangle<float> area);
void fillSubtleInsetPanel (juce::Graphics&, juce::Rectangle<float> area);
juce::ColourGradient createSubtleBorderGradient (juce::Rectangle<float> area);
void drawTopRoundedPanelBorder (juce::Graphics&, juce::Rectangle<float> area);
void drawBottomRoundedPanelBorder (juce::Graphics&, juce::Rectangle<float> area, float thickness);

// A rectangle with only its top (or only its bottom) corners rounded.
juce::Path roundedTopPath (juce::Rectangle<float> area, float radius);
juce::Path roundedBottomPath (juce::Rectangle<float> area, float radius);

// "[v1, v2, v3, v4, v5]" with the given number of decimals.
juce::String formatFloatArray (const std::array<float, 5>& values, int decimals);

// The colour with its alpha multiplied (rounded, at most 255).
juce::Colour scaledAlpha (juce::Colour colour, float factor) noexcept;
} // namespace AdaptTimelineCard
