#pragma once

#include <juce_core/juce_core.h>

#include <ostream>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

// Things that may stand where a file is expected, each made at the path a test names (in its own folders):
// a named pipe, which blocks whoever opens it for reading, a link to a device that never ends, and a link
// to a regular file whose every read fails, as one on a failing disk does (this one fails for every user,
// root too, where a file without read permission would not).
namespace brisolan::test
{
struct NotFile
{
    const char* name;
    bool (*make) (const juce::File& at);
    bool isRegularAfterLinks;  // the read-error case: it passes the kind check, then its read fails
};

inline void PrintTo (const NotFile& notFile, std::ostream* out)
{
    *out << notFile.name;
}

inline bool makePipe (const juce::File& at)
{
    return at.getParentDirectory().createDirectory().wasOk() && ::mkfifo (at.getFullPathName().toRawUTF8(), 0644) == 0;
}

inline bool makeLinkToEndlessDevice (const juce::File& at)
{
    return at.getParentDirectory().createDirectory().wasOk() && ::symlink ("/dev/zero", at.getFullPathName().toRawUTF8()) == 0;
}

inline bool makeLinkToFailingRead (const juce::File& at)
{
    // The reading process's own memory at address 0: a regular file of size 0 whose read gives EIO.
    return at.getParentDirectory().createDirectory().wasOk() && ::symlink ("/proc/self/mem", at.getFullPathName().toRawUTF8()) == 0;
}

inline std::vector<NotFile> notFiles()
{
    return { { "named_pipe", makePipe, false },
             { "link_to_dev_zero", makeLinkToEndlessDevice, false },
             { "link_to_a_failing_read", makeLinkToFailingRead, true } };
}

// Whether what is at the path is the same kind of thing the maker made (so it was renamed, not copied).
inline bool isPipe (const juce::File& file)
{
    struct stat info {};
    return ::lstat (file.getFullPathName().toRawUTF8(), &info) == 0 && S_ISFIFO (info.st_mode);
}

inline bool isSameKindAs (const NotFile& notFile, const juce::File& file)
{
    return notFile.make == makePipe ? isPipe (file) : file.isSymbolicLink();
}

inline bool isRegularFileItself (const juce::File& file)
{
    struct stat info {};
    return ::lstat (file.getFullPathName().toRawUTF8(), &info) == 0 && S_ISREG (info.st_mode);
}
} // namespace brisolan::test
