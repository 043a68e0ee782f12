#pragma once

#include "account/ActiveRequests.h"

#include <juce_core/juce_core.h>

#include <functional>

// Downloads an installer into a folder. The bytes go to a hidden partial file of the download's own
// (".<name>.<12 random>.brisolan-part", created only where nothing stood), which becomes "<name>" (or the
// first free "<name>_(n)") only when the answer was a success, every announced byte arrived and, when a
// SHA-256 is expected, the bytes have that digest; otherwise it is deleted. No file the download did not
// create is ever replaced or deleted. Redirects stay on https and on the hosts the download started from
// (see ServerAddress).
class InstallerDownload
{
public:
    struct Result
    {
        bool refused = false;   // the address is not one an installer may come from
        bool connected = false;
        bool success = false;
        bool checkFailed = false; // every byte arrived, but not with the expected SHA-256
        juce::File file;        // the installer, on success
    };

    // Fraction of the announced length, or -1 when no length was announced. Called on the download's thread.
    using Progress = std::function<void (double)>;

    // Blocking; run on a thread of its own.
    static Result run (const juce::String& address, const juce::File& targetFolder, Progress progress,
                       ActiveRequests* requests = nullptr, const juce::String& expectedSha256 = {});

    // The lower-case hex SHA-256 of a file's bytes.
    static juce::String sha256Of (const juce::File& file);

    // 64 hexadecimal digits.
    static bool isSha256Text (const juce::String& text);

    // The user's download folder (see PathConstants::getDownloadsDirectory).
    static juce::File downloadsFolder();

    static constexpr const char* partSuffix = ".brisolan-part";

    // A new, empty partial file for the name in the folder, created exclusively; an empty file when none
    // could be created.
    static juce::File createPartFile (const juce::File& folder, const juce::String& name);

    // Moves the partial file to the name's first free place in the folder without replacing anything;
    // the new file, or an empty file when it could not be moved.
    static juce::File keepAs (const juce::File& part, const juce::File& folder, const juce::String& name);

    // The file name a Content-Disposition value names, or empty.
    static juce::String fileNameFromDisposition (const juce::String& disposition);

    // The last path part of an address when it holds a ".", URL escapes decoded; else empty.
    static juce::String fileNameFromAddress (const juce::URL& address);

    // The longest name a download keeps: its partial file's name (the name with the prefix and suffix
    // above) then stays within the 255 bytes a file system allows for one name.
    static constexpr int maxNameBytes = 255 - 28;

    // The name reduced to a plain file name: no folders, no parent references, no control characters, at
    // most maxNameBytes bytes of UTF-8 (cut before its extension).
    static juce::String plainFileName (const juce::String& name);

    // Copies the file to a new file at `to`, created only where nothing stood; false (and no new file)
    // when anything failed. How a download is kept where the file system has neither a rename that
    // never replaces nor hard links.
    static bool copyWithoutReplacing (const juce::File& from, const juce::File& to);

    // The name in the folder, or name_(n).ext for the first n that is free.
    static juce::File freeTarget (const juce::File& folder, const juce::String& name);
};
