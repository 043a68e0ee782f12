/*
 * Checks which installer address is picked for a described machine. The macOS cases build
 * application folders on disk, because the choice depends on whether the enclosing application
 * contains an extension, while the Linux cases depend on the processor alone. Each table row fills
 * a VersionInfo and a Machine and compares the chosen address, where an empty string means that no
 * installer is offered.
 */
#include "update/InstallerChoice.h"

#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

namespace
{
// The argument is a prefix for the two Audio Unit addresses; the plain ones are always filled in.
VersionCheckService::VersionInfo addresses (const char* auv2)
{
    VersionCheckService::VersionInfo info;
    info.downloadUrlMac = "https://dl.example.test/arm.dmg";
    info.downloadUrlMacX86 = "https://dl.example.test/x86.dmg";
    info.downloadUrlMacAuv2 = juce::String (auv2) + "arm-au.dmg";
    info.downloadUrlMacX86Auv2 = juce::String (auv2) + "x86-au.dmg";
    // Without this an empty prefix would leave the bare names "arm-au.dmg" and "x86-au.dmg", which
    // are not empty and so would not stand for a missing address.
    if (juce::String (auv2).isEmpty())
        info.downloadUrlMacAuv2 = info.downloadUrlMacX86Auv2 = {};
    return info;
}

// Returns the executable inside the bundle, not the bundle itself, so the code under test has to
// find its way up to the .app folder. The extension is just an empty directory, so its presence is
// what counts.
juce::File makeApplication (bool withExtension)
{
    const auto root = brisolan::test::makeTemporaryFolder ("apps");
    const auto app = root.getChildFile ("Brisolan Limiter.app");
    const auto executable = app.getChildFile ("Contents/MacOS/Brisolan Limiter");
    executable.create();
    if (withExtension)
        app.getChildFile ("Contents/PlugIns/Limiter.appex").createDirectory();
    return executable;
}
} // namespace

TEST (InstallerChoice, TheInstallationAndProcessorPickTheAddress)
{
    // Passed as the machine's third member in every row. It does not exist, so only the
    // executable's own location can lead to an application.
    const juce::File missing ("/nonexistent/IXEN ONE.app");
    const auto plainApp = makeApplication (false);
    const auto appWithExtension = makeApplication (true);

    struct Case { const char* name; juce::File executable; bool arm; const char* auv2; const char* expected; };
    // The same plain application gives arm-au.dmg on ARM and x86-au.dmg on Intel. It falls back to
    // arm.dmg once the Audio Unit address is empty, and the application with an extension takes
    // arm.dmg even though arm-au.dmg is on offer.
    const Case cases[] {
        { "app_without_extensions_arm", plainApp, true, "https://dl.example.test/", "https://dl.example.test/arm-au.dmg" },
        { "app_without_extensions_intel", plainApp, false, "https://dl.example.test/", "https://dl.example.test/x86-au.dmg" },
        { "no_audio_unit_address", plainApp, true, "", "https://dl.example.test/arm.dmg" },
        { "app_with_extensions", appWithExtension, true, "https://dl.example.test/", "https://dl.example.test/arm.dmg" },
        { "no_application_anywhere_intel", juce::File ("/nonexistent/module.so"), false, "https://dl.example.test/", "https://dl.example.test/x86.dmg" },
    };

    for (const auto& c : cases)
    {
        InstallerChoice::Machine machine { c.arm, c.executable, missing };
        EXPECT_EQ (InstallerChoice::chooseAddress (addresses (c.auv2), machine), juce::String (c.expected)) << c.name;
    }
}

TEST (InstallerChoice, TheEnclosingApplicationIsTheNearestAppFolder)
{
    const auto executable = makeApplication (false);
    EXPECT_EQ (InstallerChoice::enclosingApplication (executable).getFileName(), "Brisolan Limiter.app");
    // A path with no .app folder above it yields the empty File.
    EXPECT_EQ (InstallerChoice::enclosingApplication (juce::File ("/usr/bin")), juce::File());
}

TEST (InstallerChoice, LinuxTakesItsArchitecturesInstallerAndNeverAMacOne)
{
    // otherProcessor comes last with a default, so only the row that needs it spells it out.
    struct Case { const char* name; bool arm; const char* linux64; const char* linuxArm; const char* expected; bool otherProcessor = false; };
    const Case cases[] {
        { "x86_64", false, "https://dl.example.test/limiter-amd64.tar.xz", "https://dl.example.test/limiter-arm64.tar.xz", "https://dl.example.test/limiter-amd64.tar.xz" },
        { "arm64", true, "https://dl.example.test/limiter-amd64.tar.xz", "https://dl.example.test/limiter-arm64.tar.xz", "https://dl.example.test/limiter-arm64.tar.xz" },
        { "arm64_without_its_own", true, "https://dl.example.test/limiter-amd64.tar.xz", "", "" },
        { "none_for_linux", false, "", "", "" },
        // A 32-bit ARM, RISC-V or POWER machine: the download page, not an installer it cannot run.
        { "another_processor", false, "https://dl.example.test/limiter-amd64.tar.xz", "https://dl.example.test/limiter-arm64.tar.xz", "", true },
    };
    for (const auto& c : cases)
    {
        // The Mac addresses are filled in on purpose: a wrong fallback to one of them would show
        // up as a non-empty result in the rows that expect "".
        auto info = addresses ("https://dl.example.test/");
        info.downloadUrlLinux = c.linux64;
        info.downloadUrlLinuxArm64 = c.linuxArm;
        const InstallerChoice::Machine machine { c.arm, juce::File ("/usr/lib/vst3/module.so"), {}, InstallerChoice::Platform::linuxDesktop, c.otherProcessor };
        EXPECT_EQ (InstallerChoice::chooseAddress (info, machine), juce::String (c.expected)) << c.name;
    }
}

TEST (InstallerChoice, ThisBuildKnowsItRunsOnLinux)
{
    // These expectations describe the machine running the test, so they hold only for a Linux
    // build on a processor that has an installer.
    EXPECT_EQ (InstallerChoice::thisMachine().platform, InstallerChoice::Platform::linuxDesktop);
    EXPECT_FALSE (InstallerChoice::thisMachine().otherProcessor) << "this build's processor has an installer";
    EXPECT_TRUE (InstallerChoice::downloadPageAddress().startsWith ("https://"));
}
