/*
 * Picks the tooltip text for the state's current language by way of the LocaleStrings lookup
 * helpers.
 */
#include "ui/locale/TooltipStrings.h"

#include "ui/locale/LocaleStrings.h"

namespace TooltipStrings
{
juce::String getTooltipText (const char* const* table, juce::AudioProcessorValueTreeState& state)
{
    return LocaleStrings::detail::pickText (table, LocaleStrings::detail::lookupLanguageIndex (state), "No tooltip available");
}
} // namespace TooltipStrings
