#include "platform/files/WholeFileWriter.h"

#include <cerrno>
#include <cstring>
#include <regex>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace WholeFileWriter
{
namespace
{
juce::String reason (int error)
{
    return std::strerror (error);
}

juce::Result failed (const juce::File& target, const juce::String& what)
{
    const auto result = juce::Result::fail ("cannot write " + target.getFullPathName() + " (" + what + ")");
    juce::Logger::writeToLog (target.getFullPathName() + ": not saved (" + what + ")");
    return result;
}

// Every byte, or the system's error: a write that stops short is carried on from where it stopped, and one
// that can write nothing more (a full disk, a size limit) answers an error on the next call.
int writeAll (int fd, const char* data, size_t size)
{
    while (size > 0)
    {
        const auto written = ::write (fd, data, size);

        if (written < 0 && errno == EINTR)
            continue;

        if (written < 0)
            return errno;

        if (written == 0)
            return ENOSPC;

        data += written;
        size -= (size_t) written;
    }

    return 0;
}

// The bytes written and flushed to the disk: the system's error, or 0.
int writeAndFlush (int fd, const void* data, size_t size)
{
    if (const auto error = writeAll (fd, static_cast<const char*> (data), size); error != 0)
        return error;

    return ::fsync (fd) == 0 ? 0 : errno;
}

int closeChecked (int fd)
{
    // Linux releases the descriptor even when close reports an error, so it is never closed twice.
    return ::close (fd) == 0 || errno == EINTR ? 0 : errno;
}

juce::String temporaryNameFor (const juce::File& target)
{
    return "." + target.getFileNameWithoutExtension() + "_temp"
         + juce::String::toHexString (juce::Random::getSystemRandom().nextInt64()) + target.getFileExtension();
}

// A hidden sibling of the writer's pattern, made here for this write alone and held (flock) while it is
// written, so the start-up sweep can tell an abandoned one from one being written.
int openTemporary (const juce::File& target, mode_t mode, juce::File& temp)
{
    for (int attempt = 0; attempt < 8; ++attempt)
    {
        temp = target.getSiblingFile (temporaryNameFor (target));
        const auto fd = ::open (temp.getFullPathName().toRawUTF8(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode);

        if (fd >= 0)
        {
            ::flock (fd, LOCK_EX);
            return fd;
        }

        if (errno != EEXIST)
            return -1;
    }

    errno = EEXIST;
    return -1;
}

void syncFolder (const juce::File& folder)
{
    const auto fd = ::open (folder.getFullPathName().toRawUTF8(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);

    if (fd < 0)
        return;

    // The file is in place by now; a folder the file system cannot flush (EINVAL) is no failure of the write.
    if (::fsync (fd) != 0 && errno != EINVAL)
        juce::Logger::writeToLog (folder.getFullPathName() + ": the folder could not be flushed (" + reason (errno) + ")");

    ::close (fd);
}

juce::Result prepareFolder (const juce::File& target, Folder folder)
{
    const auto parent = target.getParentDirectory();

    if (folder == Folder::create && ! parent.isDirectory())
    {
        if (auto made = parent.createDirectory(); made.failed())
            return failed (target, "its folder cannot be made: " + made.getErrorMessage());
    }

    if (! parent.isDirectory())
        return failed (target, "missing folder " + parent.getFullPathName());

    return juce::Result::ok();
}

bool isLeftover (const juce::String& name)
{
    static const std::regex pattern (R"(\..+_temp[0-9a-f]+(\.[^.]+)?)");
    return std::regex_match (name.toStdString(), pattern);
}

void removeIfAbandoned (const juce::File& file)
{
    const auto fd = ::open (file.getFullPathName().toRawUTF8(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);

    if (fd < 0)
        return;

    struct stat info {};

    if (::fstat (fd, &info) == 0 && S_ISREG (info.st_mode) && ::flock (fd, LOCK_EX | LOCK_NB) == 0)
        ::unlink (file.getFullPathName().toRawUTF8());

    ::close (fd);
}
} // namespace

juce::Result write (const juce::File& target, const void* data, size_t size, Folder folder, Access access)
{
    if (target.getFullPathName().isEmpty())
        return juce::Result::fail ("empty target path");

    if (auto ready = prepareFolder (target, folder); ready.failed())
        return ready;

    const auto path = target.getFullPathName();
    const mode_t mode = access == Access::ownerOnly ? 0600 : 0666;
    struct stat existing {};
    const auto replacing = ::stat (path.toRawUTF8(), &existing) == 0 && S_ISREG (existing.st_mode);

    juce::File temp;
    const auto fd = openTemporary (target, mode, temp);

    if (fd < 0)
        return failed (target, "no temporary file can be made beside it: " + reason (errno));

    const auto removeTemp = [&temp] { ::unlink (temp.getFullPathName().toRawUTF8()); };

    // A replaced file keeps its mode (set before the bytes: one made read-only is written through this open
    // descriptor all the same); a secret's temporary was made the owner's alone.
    auto error = replacing && access == Access::usual && ::fchmod (fd, existing.st_mode & 07777) != 0 ? errno : 0;

    if (error == 0)
        error = writeAndFlush (fd, data, size);

    if (const auto closed = closeChecked (fd); error == 0)
        error = closed;

    if (error != 0)
    {
        removeTemp();
        return failed (target, reason (error));
    }

    if (::rename (temp.getFullPathName().toRawUTF8(), path.toRawUTF8()) != 0)
    {
        error = errno;
        removeTemp();
        return failed (target, "cannot replace it: " + reason (error));
    }

    syncFolder (target.getParentDirectory());
    return juce::Result::ok();
}

juce::Result write (const juce::File& target, const juce::String& text, Folder folder, Access access)
{
    return write (target, text.toRawUTF8(), text.getNumBytesAsUTF8(), folder, access);
}

juce::Result create (const juce::File& target, const void* data, size_t size, Access access)
{
    const auto path = target.getFullPathName();

    if (path.isEmpty())
        return juce::Result::fail ("empty target path");

    const auto fd = ::open (path.toRawUTF8(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, access == Access::ownerOnly ? 0600 : 0666);

    if (fd < 0 && errno == EEXIST)
        return juce::Result::fail (path + " exists");

    if (fd < 0)
        return failed (target, reason (errno));

    auto error = writeAndFlush (fd, data, size);

    if (const auto closed = closeChecked (fd); error == 0)
        error = closed;

    if (error != 0)
    {
        ::unlink (path.toRawUTF8());
        return failed (target, reason (error));
    }

    syncFolder (target.getParentDirectory());
    return juce::Result::ok();
}

juce::Result append (const juce::File& target, const juce::String& text)
{
    if (target.getFullPathName().isEmpty())
        return juce::Result::fail ("empty target path");

    const auto fd = ::open (target.getFullPathName().toRawUTF8(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0666);

    if (fd < 0)
        return failed (target, reason (errno));

    // Held so no other process appends between the size read here and a cut back to it.
    ::flock (fd, LOCK_EX);

    struct stat before {};
    auto error = ::fstat (fd, &before) != 0 ? errno : 0;

    if (error == 0 && ! S_ISREG (before.st_mode))
        error = EINVAL;

    if (error == 0)
        error = writeAndFlush (fd, text.toRawUTF8(), text.getNumBytesAsUTF8());

    if (error != 0 && S_ISREG (before.st_mode))
    {
        [[maybe_unused]] const auto cut = ::ftruncate (fd, before.st_size);
    }

    if (const auto closed = closeChecked (fd); error == 0)
        error = closed;

    return error == 0 ? juce::Result::ok() : failed (target, reason (error));
}

void removeLeftovers (const juce::File& folder, bool recursive)
{
    if (! folder.isDirectory())
        return;

    for (const auto& entry : juce::RangedDirectoryIterator (folder, recursive, "*", juce::File::findFiles,
                                                            juce::File::FollowSymlinks::no))
        if (isLeftover (entry.getFile().getFileName()))
            removeIfAbandoned (entry.getFile());
}
} // namespace WholeFileWriter
