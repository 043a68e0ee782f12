#pragma once

#include "ui/backgrounds/HeroBackgroundStyle.h"

#include <juce_gui_basics/juce_gui_basics.h>

// Drawing steps of the hero pictures, in canvas units.
namespace HeroBackground::Renderer
{
// Fills the area with the style's elliptical glow around the centre.
void fillGlow (juce::Graphics& g, juce::Rectangle<float> area, juce::Point<float> centre, float radiusX, float radiusY, const Style& style);

// The logo mark: the largest path of the embedded logo document, built on first use.
const juce::Path& getLogoMarkPath();

// The largest path ("path" elements with a "d" attribute, by bounding-box area) of an SVG document, with
// the even-odd fill rule; empty when the text does not parse or holds no such path.
juce::Path largestPathOf (const juce::String& svgText);
} // namespace HeroBackground::Renderer
