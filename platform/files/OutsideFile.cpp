/*
 * Reads a file into memory within a size limit, and renames unusable files out of the way. read()
 * checks the path first, opens it, then checks the opened descriptor again before filling the
 * buffer, and reports each refusal as a Status with a short text. setAside() is separate: a caller
 * uses it when it wants to keep a file under another name.
 */
#include "platform/files/OutsideFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace OutsideFile
{
namespace
{
Read refused (Status status, const juce::String& problem)
{
    Read result;
    result.status = status;
    result.problem = problem;
    return result;
}

Read unreadable (int error)
{
    return refused (Status::unreadable, "cannot be read (" + juce::String (std::strerror (error)) + ")");
}

Read tooLarge (size_t maxBytes)
{
    return refused (Status::tooLarge, "is larger than " + juce::String ((juce::int64) maxBytes) + " bytes");
}

// Closes the descriptor on every way out of read(), the early returns included.
struct Descriptor
{
    int fd;
    ~Descriptor()
    {
        if (fd >= 0)
            ::close (fd);
    }
};
} // namespace

Read read (const juce::File& file, size_t maxBytes)
{
    const auto path = file.getFullPathName();

    if (path.isEmpty())
        return {};

    struct stat info {};

    // stat follows links, so a link to nothing gives ENOENT. ENOTDIR means that a parent in the
    // path is a file; both count as missing, not as a failure.
    if (::stat (path.toRawUTF8(), &info) != 0)
        return errno == ENOENT || errno == ENOTDIR ? Read() : unreadable (errno);

    if (S_ISDIR (info.st_mode))
        return refused (Status::notRegular, "is a folder");

    if (! S_ISREG (info.st_mode))
        return refused (Status::notRegular, "is not a regular file");

    if ((juce::uint64) info.st_size > maxBytes)
        return tooLarge (maxBytes);

    // Not blocking: what was checked above may have been swapped for a pipe since.
    const Descriptor descriptor { ::open (path.toRawUTF8(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC) };

    if (descriptor.fd < 0)
        return unreadable (errno);

    // Asks about the opened file itself, not the path, so the kind and size used from here on
    // belong to what is read.
    if (::fstat (descriptor.fd, &info) != 0)
        return unreadable (errno);

    if (! S_ISREG (info.st_mode))
        return refused (Status::notRegular, "is not a regular file");

    Read result;
    result.status = Status::read;
    // The size is only a first guess: a file reporting 0 bytes is still read, as the loop enlarges
    // the buffer until read() returns 0.
    result.bytes.setSize ((size_t) info.st_size);
    size_t filled = 0;

    // One byte past the limit tells a file that grew since its size was read.
    for (;;)
    {
        if (filled == result.bytes.getSize())
        {
            if (filled > maxBytes)
                return tooLarge (maxBytes);

            // With a limit of 10000, a full buffer of 3000 grows to 6000, then 10001. Filling that
            // last one proves the file too large.
            result.bytes.setSize (juce::jmin (maxBytes + 1, juce::jmax<size_t> (filled * 2, 4096)));
        }

        const auto got = ::read (descriptor.fd, static_cast<char*> (result.bytes.getData()) + filled, result.bytes.getSize() - filled);

        if (got < 0 && errno == EINTR)
            continue;

        if (got < 0)
            return unreadable (errno);

        if (got == 0)
            break;

        filled += (size_t) got;
    }

    if (filled > maxBytes)
        return tooLarge (maxBytes);

    result.bytes.setSize (filled);
    return result;
}

juce::File setAside (const juce::File& file, const juce::String& suffix)
{
    // rename() replaces a file already at the new name, so a free one is looked for:
    // a.xml.unreadable, then a.xml.unreadable-2. exists() follows links, hence the extra test for
    // a link to nothing.
    auto kept = file.getSiblingFile (file.getFileName() + suffix);

    // An earlier file kept aside stays as well: only a name with nothing at all there is taken.
    for (int number = 2; kept.exists() || kept.isSymbolicLink(); ++number)
        kept = file.getSiblingFile (file.getFileName() + suffix + "-" + juce::String (number));

    if (std::rename (file.getFullPathName().toRawUTF8(), kept.getFullPathName().toRawUTF8()) != 0)
        return {};

    return kept;
}
} // namespace OutsideFile
