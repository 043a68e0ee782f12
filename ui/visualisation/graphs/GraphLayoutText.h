#pragma once

#include "ui/visualisation/graphs/GraphLayoutState.h"

#include <string>

// The one text form of a graph layout: a small XML-shaped document that travels in the plug-in state,
// the user-default settings file and graph-layout presets. Presets come from shared folders, so the
// reader treats every value as untrusted data: bounded, saturating number readers, unknown names
// dropped, and nothing in the text ever names a file.
namespace GraphLayout
{
std::string serialize (const GraphLayoutState& state);

// True when a GraphLayout start tag was found; then the whole state is replaced by what was read.
// False leaves the state untouched, as does a text longer than maxTextBytes. One pass over the text, with
// no recursion and nothing kept but the element at hand.
bool parse (const std::string& text, GraphLayoutState& state);

// Bounds the reader applies: pixel values saturate at maxPixels, weights at maxWeight.
constexpr int32_t maxPixels = 100000;
constexpr float maxWeight = 1.0e6f;

// Far beyond the text of a layout of every graph and divider (about 1 kB).
constexpr size_t maxTextBytes = 64 * 1024;

const char* kindName (int kind) noexcept;
const char* regionName (int region) noexcept;
const char* macroName (int macro) noexcept;
const char* dividerName (int divider) noexcept;
} // namespace GraphLayout
