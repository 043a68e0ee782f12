#pragma once

#include "deliverables/Vst3Host.h"
#include "support/SilentServer.h"

namespace brisolan::test
{
// tools/vst3host with the built bundle's first editor on screen, for a test that asks it about the instance;
// the sign-in server it reaches stays silent. Its errors and the test's files go to a folder of the test's.
class RunningVst3Host
{
public:
    explicit RunningVst3Host (const juce::String& folderName);

    // Empty when the host came up with its editor on screen, else what went wrong.
    juce::String start();
    // Whether the host closed its editors and ended when asked.
    bool quits();

    const juce::File folder;

private:
    const SilentServer server;

public:
    Vst3Host host;
};
} // namespace brisolan::test
