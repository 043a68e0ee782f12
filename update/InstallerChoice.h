#pragma once

#include "update/VersionCheckService.h"

// Which installer suits this machine and this installation.
namespace InstallerChoice
{
enum class Platform
{
    mac,
    linuxDesktop
};

struct Machine
{
    bool arm64 = false;             // a 64-bit ARM processor (Apple silicon on a Mac)
    juce::File executable;          // the running module
    juce::File fallbackApplication; // looked at when the module lies in no application bundle
    Platform platform = Platform::mac;
    bool otherProcessor = false;    // neither x86-64 nor 64-bit ARM: no installer is built for it
};

// The machine as it runs: the system and processor architecture are the ones this build was compiled for.
Machine thisMachine();

// Where a user finds every installer when the version answer has none for this machine.
juce::String downloadPageAddress();

// The enclosing ".app" folder of the file, or a non-existent file.
juce::File enclosingApplication (const juce::File& executable);

// The installer address, or empty when none suits. A Mac takes the installer of its processor (the
// plug-in installer when the installation has no app extensions); Linux takes its architecture's. A processor
// no installer is built for takes none.
juce::String chooseAddress (const VersionCheckService::VersionInfo& info, const Machine& machine);
} // namespace InstallerChoice
