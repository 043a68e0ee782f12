/*
 * Reads and sets the language through the parameter "current_language" and picks texts from the
 * compiled-in tables by its index. getLocalizedText brings the index into range before pickText
 * uses it; getCurrentLanguageIndex hands it out as it stands.
 */
#include "ui/locale/LocaleStrings.h"

namespace LocaleStrings
{
namespace
{
juce::AudioParameterInt* findLanguageParameter (juce::AudioProcessorValueTreeState& state)
{
    return dynamic_cast<juce::AudioParameterInt*> (state.getParameter ("current_language"));
}
} // namespace

int getCurrentLanguageIndex (juce::AudioProcessorValueTreeState& state)
{
    if (auto* parameter = findLanguageParameter (state))
        return parameter->get();

    return 0;
}

namespace detail
{
int lookupLanguageIndex (juce::AudioProcessorValueTreeState& state)
{
    const auto index = getCurrentLanguageIndex (state);
    return index >= 0 && index < numLanguages ? index : 0;
}

juce::String pickText (const char* const* table, int languageIndex, const char* lastResort)
{
    if (table == nullptr)
        return lastResort;

    // The index is not checked here, so callers must pass 0 to 6.
    if (const auto* text = table[languageIndex])
        return juce::String::fromUTF8 (text);

    if (const auto* english = table[0])
        return juce::String::fromUTF8 (english);

    return lastResort;
}
} // namespace detail

juce::String getLocalizedText (const char* const* table, juce::AudioProcessorValueTreeState& state)
{
    return detail::pickText (table, detail::lookupLanguageIndex (state), "FALLBACK");
}

void setLanguageForAllParams (juce::AudioProcessorValueTreeState& state, int languageIndex)
{
    if (languageIndex < 0 || languageIndex >= numLanguages)
        return;

    // The call takes a value from 0 to 1: German, index 4, goes out as 4 / 6 = 0.667, which a
    // parameter ranging over 0 to 6 turns back into 4.
    if (auto* parameter = state.getParameter ("current_language"))
        parameter->setValueNotifyingHost ((float) languageIndex / (float) (numLanguages - 1));
}
} // namespace LocaleStrings
