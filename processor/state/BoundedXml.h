#pragma once

#include <juce_core/juce_core.h>

#include <memory>

// XML from outside the program (host projects, the clipboard). The framework's parser recurses once per
// nesting level, so text nested deeper than any state of ours is refused before it is parsed.
namespace BoundedXml
{
constexpr int maxDepth = 64;

// The document element, with every text element removed; null when the text is not XML or nests deeper
// than maxDepth.
std::unique_ptr<juce::XmlElement> parse (const juce::String& text);

// The deepest element nesting of the text, counted generously (a malformed tag still counts).
int nestingDepth (const juce::String& text);
} // namespace BoundedXml
