#pragma once

#include "localetables/LocaleStringTables.h"

#include <juce_audio_processors/juce_audio_processors.h>

// Compiled-in per-language texts. Each table (LocaleStrings::presetsettings_title, ...) holds eight
// UTF-8 entries: English, Russian, Japanese, Portuguese, German, Spanish, French, then a null pointer.
// The language is the value of the integer parameter "current_language", in that order.
namespace LocaleStrings
{
constexpr int numLanguages = 7;

// The table's text for the current language, its English text when that entry is missing, and
// "FALLBACK" when both are.
juce::String getLocalizedText (const char* const* table, juce::AudioProcessorValueTreeState& state);

// The value of "current_language" as it stands (not clamped); 0 without such an integer parameter.
int getCurrentLanguageIndex (juce::AudioProcessorValueTreeState& state);

// Sets "current_language" to the index, notifying the host; an index outside 0..6 is ignored.
void setLanguageForAllParams (juce::AudioProcessorValueTreeState& state, int languageIndex);

namespace detail
{
// The index the lookups use: the parameter's value, or 0 when it is missing or out of range.
int lookupLanguageIndex (juce::AudioProcessorValueTreeState& state);

// The entry of the index, else the English entry, else the given last resort.
juce::String pickText (const char* const* table, int languageIndex, const char* lastResort);
} // namespace detail
} // namespace LocaleStrings
