#pragma once

#include "account/ActiveRequests.h"

#include <juce_core/juce_core.h>

#include <vector>

// Asks the account server's version endpoint which release is current.
class VersionCheckService
{
public:
    struct VersionInfo
    {
        juce::String currentVersion;
        juce::String releaseDate;
        juce::String releaseNotes;
        juce::String updateMessage;
        juce::String downloadUrlMac;
        juce::String downloadUrlMacX86;
        juce::String downloadUrlMacAuv2;
        juce::String downloadUrlMacX86Auv2;
        juce::String downloadUrlWindows;
        juce::String downloadUrlLinux;      // x86-64 Linux ("linux")
        juce::String downloadUrlLinuxArm64; // 64-bit ARM Linux ("linuxarm64")
        bool forceUpdate = false;
        bool isValid = false;

        // The published SHA-256 (lower-case hex) of each download address, where the answer gives one
        // ("download_sha256", keyed like "download_urls").
        juce::StringPairArray downloadSha256 { false };

        juce::String sha256For (const juce::String& address) const { return downloadSha256.getValue (address, {}); }
    };

    // Blocking; runs on a worker thread. Never throws.
    static bool checkForUpdates (VersionInfo& info, juce::String& error, const juce::String& languageCode,
                                 ActiveRequests* requests = nullptr);

    // Fills the record from a parsed answer; false with the error text when the answer is unusable.
    static bool readAnswer (const juce::var& answer, const juce::String& languageCode, VersionInfo& info, juce::String& error);

    static std::vector<int> parseVersion (const juce::String& version);
};
