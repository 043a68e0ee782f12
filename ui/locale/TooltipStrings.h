#pragma once

#include "localetables/LocaleStringTables.h"

#include <juce_audio_processors/juce_audio_processors.h>

// Compiled-in per-language tooltips (TooltipStrings::topbar_reset, ...), shaped like the
// LocaleStrings tables and chosen by the same "current_language" parameter.
namespace TooltipStrings
{
// The tooltip for the current language, its English text when that entry is missing, and
// "No tooltip available" when both are.
juce::String getTooltipText (const char* const* table, juce::AudioProcessorValueTreeState& state);
} // namespace TooltipStrings
