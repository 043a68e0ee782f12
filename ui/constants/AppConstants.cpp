/*
 * Turns configured text into a checked https address, with an empty string standing for text that
 * fails the check.
 */
#include "ui/constants/AppConstants.h"

namespace AppConstants
{
juce::String normaliseHttpsUrl (const juce::String& text, bool asBaseUrl)
{
    const auto url = text.trim();
    // Cuts the scheme before it is checked; text under nine characters gives an empty rest and
    // fails below.
    const auto rest = url.substring (8);
    const auto authority = rest.upToFirstOccurrenceOf ("/", false, false);

    const auto wellFormed = url.startsWithIgnoreCase ("https://")
                         && authority.isNotEmpty()
                         && ! url.containsAnyOf ("@?#\\")
                         && url.containsOnly ("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-._~:/%+,;=!$&'()*[]");

    if (! wellFormed)
        return {};

    const auto normalised = "https://" + rest;
    return asBaseUrl && ! normalised.endsWithChar ('/') ? normalised + "/" : normalised;
}

juce::String readHttpsSetting (const char* environmentVariable, const char* builtInValue, bool asBaseUrl)
{
    const auto* fromEnvironment = std::getenv (environmentVariable);
    // A variable set to an empty value still wins over the built-in one.
    return normaliseHttpsUrl (juce::String::fromUTF8 (fromEnvironment != nullptr ? fromEnvironment : builtInValue), asBaseUrl);
}
} // namespace AppConstants
