#pragma once

#include <juce_core/juce_core.h>

// Upper case for text shown to the user. The framework's upper-casing follows the C library's character
// locale, which is "C" in the application and whatever the host chose in a plug-in, so it leaves accented
// and Cyrillic letters small; this maps every script fully (ß becomes SS) whatever the process locale is,
// and never changes that locale. Identifiers that are plain ASCII keep the framework's version.
namespace LocaleCase
{
juce::String toUpper (const juce::String& text);
}
