#include "platform/files/WholeFileWriter.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <functional>
#include <random>
#include <regex>
#include <utility>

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

Seam seam;

void atStep (Step step)
{
    if (seam.atStep != nullptr)
        seam.atStep (step);
}

constexpr const char* temporaryMark = ".brisolan-save-";

// Writes run on several threads at once (the kept files' writer beside a save made at once): the names come
// from the system's source, not from a generator they would share.
juce::String temporaryNameFor (const juce::File& target)
{
    std::random_device source;
    const auto bits = ((uint64_t) source() << 32) | (uint64_t) source();
    return "." + target.getFileName() + temporaryMark + juce::String::toHexString ((juce::int64) bits).paddedLeft ('0', 16);
}

bool sameFile (int fd, const juce::File& file)
{
    struct stat opened {}, named {};
    return ::fstat (fd, &opened) == 0 && ::lstat (file.getFullPathName().toRawUTF8(), &named) == 0
        && opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

// The temporary is locked (flock) before anyone can find it under its name and stays so until it is renamed,
// so the start-up sweep of another process can tell an abandoned one from one being written. Where the file
// system makes unnamed files, it is written unnamed and given its name once locked; a file system that
// refuses locks leaves it unlocked, but then no sweep can lock, and so remove, it either.
int openUnnamed (const juce::File& target, mode_t mode, juce::File& temp)
{
    const auto fd = ::open (target.getParentDirectory().getFullPathName().toRawUTF8(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);

    if (fd < 0)
        return -1;

    [[maybe_unused]] const auto locked = ::flock (fd, LOCK_EX | LOCK_NB);   // nobody else can reach it yet
    const auto self = "/proc/self/fd/" + juce::String (fd);

    for (int attempt = 0; attempt < 8; ++attempt)
    {
        temp = target.getSiblingFile (temporaryNameFor (target));

        if (::linkat (AT_FDCWD, self.toRawUTF8(), AT_FDCWD, temp.getFullPathName().toRawUTF8(), AT_SYMLINK_FOLLOW) == 0)
            return fd;

        if (errno != EEXIST)
            break;
    }

    ::close (fd);
    return -1;
}

int openNamed (const juce::File& target, mode_t mode, juce::File& temp)
{
    for (int attempt = 0; attempt < 8; ++attempt)
    {
        temp = target.getSiblingFile (temporaryNameFor (target));
        const auto fd = ::open (temp.getFullPathName().toRawUTF8(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode);

        if (fd < 0 && errno == EEXIST)
            continue;

        if (fd < 0)
            return -1;

        atStep (Step::opened);

        // A sweep that came between the open and the lock holds it or has removed it: another name is taken.
        int locked = 0;
        while ((locked = ::flock (fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {}
        const auto noLocksHere = locked != 0 && errno != EWOULDBLOCK;

        if ((locked == 0 || noLocksHere) && sameFile (fd, temp))
            return fd;

        ::close (fd);
    }

    errno = EEXIST;
    return -1;
}

int openTemporary (const juce::File& target, mode_t mode, juce::File& temp)
{
    if (seam.unnamedFirst)
        if (const auto fd = openUnnamed (target, mode, temp); fd >= 0)
            return fd;

    return openNamed (target, mode, temp);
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

// The name of one of this writer's temporaries for a target the caller keeps.
bool isLeftover (const juce::String& name, const std::function<bool (const juce::String&)>& isKeptTarget)
{
    static const std::regex pattern (R"(\.(.+)\.brisolan-save-[0-9a-f]{16})");
    std::smatch match;
    const auto text = name.toStdString();
    return std::regex_match (text, match, pattern) && isKeptTarget (juce::String::fromUTF8 (match[1].str().c_str()));
}

void removeIfAbandoned (const juce::File& file)
{
    const auto fd = ::open (file.getFullPathName().toRawUTF8(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);

    if (fd < 0)
        return;

    struct stat info {};

    // Removed only while the name is still the file locked here, never one a writer has since put there.
    if (::fstat (fd, &info) == 0 && S_ISREG (info.st_mode) && ::flock (fd, LOCK_EX | LOCK_NB) == 0 && sameFile (fd, file))
        ::unlink (file.getFullPathName().toRawUTF8());

    ::close (fd);
}

// A file-size limit ends the process inside write(2) unless SIGXFSZ is ignored; ignored, the write fails
// (EFBIG) and is told like a full disk. A handler the program's host put there is left alone.
void ignoreFileSizeSignal()
{
    struct sigaction current {};
    if (::sigaction (SIGXFSZ, nullptr, &current) == 0 && (current.sa_flags & SA_SIGINFO) == 0 && current.sa_handler == SIG_DFL)
        std::signal (SIGXFSZ, SIG_IGN);
}

// A kept file that is a symbolic link to a regular file is written through to it, as editors do: the link
// stays. A link to anything else (nothing, a device, a folder) is replaced like any file in the way, so the
// writer never puts a file where the link points outside the program's folders.
juce::File throughLinks (const juce::File& file)
{
    auto resolved = file;

    for (int depth = 0; depth < 16 && resolved.isSymbolicLink(); ++depth)
        resolved = resolved.getLinkedTarget();

    struct stat info {};
    const auto isRegular = ::lstat (resolved.getFullPathName().toRawUTF8(), &info) == 0 && S_ISREG (info.st_mode);
    return isRegular ? resolved : file;
}
} // namespace

juce::Result write (const juce::File& asked, const void* data, size_t size, Folder folder, Access access)
{
    if (asked.getFullPathName().isEmpty())
        return juce::Result::fail ("empty target path");

    const auto target = throughLinks (asked);
    ignoreFileSizeSignal();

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

    // The lock lives as long as any descriptor of the open file: this one holds it past the checked close
    // of the written one, until the rename.
    const auto lockHolder = ::dup (fd);
    auto error = lockHolder < 0 ? errno : 0;
    const auto removeTemp = [&temp, lockHolder]
    {
        ::unlink (temp.getFullPathName().toRawUTF8());
        if (lockHolder >= 0)
            ::close (lockHolder);
    };
    atStep (Step::named);

    // A replaced file keeps its mode (set before the bytes: one made read-only is written through this open
    // descriptor all the same); a secret's temporary was made the owner's alone, whatever the file-creation mask.
    const auto keptMode = access == Access::ownerOnly ? (mode_t) 0600 : existing.st_mode & 07777;

    if (error == 0 && (replacing || access == Access::ownerOnly) && ::fchmod (fd, keptMode) != 0)
        error = errno;

    if (error == 0)
        error = writeAndFlush (fd, data, size);

    atStep (Step::flushed);

    if (const auto closed = closeChecked (fd); error == 0)
        error = closed;

    atStep (Step::closed);

    if (error != 0)
    {
        removeTemp();
        return failed (target, reason (error));
    }

    atStep (Step::renaming);

    if (::rename (temp.getFullPathName().toRawUTF8(), path.toRawUTF8()) != 0)
    {
        error = errno;
        removeTemp();
        return failed (target, "cannot replace it: " + reason (error));
    }

    ::close (lockHolder);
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

    ignoreFileSizeSignal();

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

    ignoreFileSizeSignal();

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

void setSeam (Seam replacement)
{
    seam = std::move (replacement);
}

void removeLeftovers (const juce::File& folder, bool recursive, const std::function<bool (const juce::String&)>& isKeptTarget)
{
    if (! folder.isDirectory())
        return;

    for (const auto& entry : juce::RangedDirectoryIterator (folder, recursive, "*", juce::File::findFiles,
                                                            juce::File::FollowSymlinks::no))
        if (isLeftover (entry.getFile().getFileName(), isKeptTarget))
            removeIfAbandoned (entry.getFile());
}
} // namespace WholeFileWriter
