#pragma once

#include "platform/ExternalOpener.h"
#include "ui/constants/AppConstants.h"

// The pages of the maker's web site the account dialogs link to; empty while the site is not configured.
namespace AccountPages
{
inline juce::String address (const juce::String& path)
{
    return AppConstants::WEBSITE_URL.isEmpty() ? juce::String() : AppConstants::WEBSITE_URL + path;
}

inline juce::String termsAddress() { return address ("terms"); }
inline juce::String privacyAddress() { return address ("privacy"); }

// Opens the page in the system browser; nothing happens while the site is not configured.
inline void open (const juce::String& path)
{
    if (const auto url = address (path); url.isNotEmpty())
        ExternalOpener::open (url);
}
} // namespace AccountPages
