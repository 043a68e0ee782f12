#pragma once

#include <juce_events/juce_events.h>

#include <functional>

// The one way the program hands an address to the system (browser or mail client). Only https
// addresses, and mailto for the support address, are passed on; anything holding control characters,
// spaces, quotes or backslashes is refused. The address reaches xdg-open as one argument of an argument
// vector, never through a shell.
namespace ExternalOpener
{
// True when the address was handed over.
bool open (const juce::String& address);

// Hands a local file or folder that exists to the system (its default application, or the file manager
// for a folder), as a file:// address in one argument. True when it was handed over.
bool openLocal (const juce::File& fileOrFolder);

// The same, told on the message thread whether the opener took it: false also when the opener exits with
// an error (no application or browser found), true when it exits well or still runs after a few seconds.
// Nothing waits on the message thread meanwhile. Message thread.
void openLocal (const juce::File& fileOrFolder, std::function<void (bool opened)> whenKnown);

// The check open() applies.
bool isAcceptable (const juce::String& address);

// The support address that mailto may name.
juce::String supportAddress();

// Replaces the launcher (tests record instead of starting a process). An empty function restores
// xdg-open.
using Launcher = std::function<bool (const juce::StringArray& arguments)>;
void setLauncher (Launcher launcher);
} // namespace ExternalOpener
