#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

// Icons are kept as SVG text and drawn in a colour chosen at run time. Whatever an icon draws in opaque
// black, opaque white, the current primary text colour or the current icon colour takes the tint; every
// other colour stays as drawn. Message thread only.
namespace Theme::SvgIcon
{
// An empty pointer when the text is empty or is not an SVG document.
std::unique_ptr<juce::Drawable> createTintedDrawableFromSvg (const juce::String& svgText, juce::Colour tint);

// A recoloured deep copy; the source is left unchanged. An empty pointer for a null source.
std::unique_ptr<juce::Drawable> createRetintedCopy (const juce::Drawable* source, juce::Colour tint);
} // namespace Theme::SvgIcon
