#pragma once

#include "update/VersionCheckService.h"

// Which installer suits this machine and this installation.
namespace InstallerChoice
{
struct Machine
{
    bool appleSilicon = false;
    juce::File executable;          // the running module
    juce::File fallbackApplication; // looked at when the module lies in no application bundle
};

// The machine as it runs: the processor architecture is the one this build was compiled for.
Machine thisMachine();

// The enclosing ".app" folder of the file, or a non-existent file.
juce::File enclosingApplication (const juce::File& executable);

// The installer address, or empty when none suits.
juce::String chooseAddress (const VersionCheckService::VersionInfo& info, const Machine& machine);
} // namespace InstallerChoice
