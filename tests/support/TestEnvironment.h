#pragma once

#include <juce_core/juce_core.h>

namespace brisolan::test
{
// The temporary folder that HOME points at for this test process.
juce::File temporaryHome();

// A fresh empty folder below the temporary home, removed with it at exit.
juce::File makeTemporaryFolder (const juce::String& prefix = "tmp");

// True when an X display is available (the suite runs under xvfb-run).
bool hasDisplay();
} // namespace brisolan::test
