#pragma once

#include "presets/library/PresetLoader.h"

class IXENLimiterAudioProcessor;

// What a preset load needs beyond the parameter tree, in one place for the browser and the top bar's
// stepping: the chain's warm-up, the graph panels' layouts, the editor's colour theme and the history row.
namespace PresetLoadHooks
{
PresetLoader::Hooks forProcessor (IXENLimiterAudioProcessor& processor);
} // namespace PresetLoadHooks
