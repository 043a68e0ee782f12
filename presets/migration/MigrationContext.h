#pragma once

#include "platform/files/PathConstants.h"

#include <functional>

namespace Migration
{
// What the processor hands to the registration; the definitions copy what they need.
struct Context
{
    juce::String productName;
    bool isDesktop = true;
    std::function<bool()> isSignedIn;
    std::function<void()> requestSignIn;
    std::function<void()> presetsChanged;
    juce::File sharedDirectory = PathConstants::getSharedDirectory();
};
} // namespace Migration
