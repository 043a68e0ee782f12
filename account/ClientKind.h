#pragma once

#include <juce_core/juce_core.h>

// The client kind the account server is told: "au" inside any plug-in wrapper, "standalone" in the
// application (and before any wrapper has made an instance).
juce::String clientKind();
