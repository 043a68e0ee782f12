/*
 * Chooses a download address from the processor, the platform and what is found on disk.
 * thisMachine records the build's architecture and the paths to look at, and chooseAddress decides
 * from that record and the version answer alone, so a different Machine can be passed in.
 */
#include "update/InstallerChoice.h"

namespace InstallerChoice
{
Machine thisMachine()
{
    Machine machine;
#if defined(__aarch64__) || defined(__arm64__)
    machine.arm64 = true;
#elif ! defined(__x86_64__)
    machine.otherProcessor = true;
#endif
#if JUCE_LINUX
    machine.platform = Platform::linuxDesktop;
#endif
    machine.executable = juce::File::getSpecialLocation (juce::File::currentExecutableFile);
    machine.fallbackApplication = juce::File ("/Applications/IXEN ONE.app");
    return machine;
}

juce::String downloadPageAddress()
{
    return "https://brisolan.audio/download";
}

// Climbs from the file to the nearest ".app": /A.app/Contents/MacOS/x gives /A.app. A path that
// does not exist ends the climb, and so does the root, which is its own parent.
juce::File enclosingApplication (const juce::File& executable)
{
    auto current = executable;
    while (current.getFullPathName().isNotEmpty() && current.exists())
    {
        const auto parent = current.getParentDirectory();
        if (parent.getFullPathName().equalsIgnoreCase (current.getFullPathName()))
            break;
        if (current.hasFileExtension (".app"))
            return current;
        current = parent;
    }
    return {};
}

juce::String chooseAddress (const VersionCheckService::VersionInfo& info, const Machine& machine)
{
    // Tested before the platform, so Linux on such a processor gets no address either.
    if (machine.otherProcessor)
        return {};
    if (machine.platform == Platform::linuxDesktop)
        return machine.arm64 ? info.downloadUrlLinuxArm64 : info.downloadUrlLinux;

    auto application = enclosingApplication (machine.executable);
    if (application.getFullPathName().isEmpty() || ! application.exists())
        application = machine.fallbackApplication;

    const auto& plain = machine.arm64 ? info.downloadUrlMac : info.downloadUrlMacX86;
    if (application.getFullPathName().isEmpty() || ! application.exists())
        return plain;

    const auto plugIns = application.getChildFile ("Contents/PlugIns");
    const auto hasExtensions = plugIns.isDirectory()
                            && ! plugIns.findChildFiles (juce::File::findDirectories, false, "*.appex").isEmpty();
    // An empty plug-in address falls back to the plain installer, even when no extensions were
    // found.
    const auto& audioUnit = machine.arm64 ? info.downloadUrlMacAuv2 : info.downloadUrlMacX86Auv2;
    return ! hasExtensions && audioUnit.isNotEmpty() ? audioUnit : plain;
}
} // namespace InstallerChoice
