/*
 * Holds an exclusive lock on a file beside the guarded one for as long as the object lives. The
 * constructor makes a single attempt without waiting and records the outcome, which callers read
 * through isHeld() and problem(); the destructor releases the lock.
 */
#include "platform/files/KeptFileLock.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

KeptFileLock::KeptFileLock (const juce::File& guarded)
{
    const auto lockFile = lockFileFor (guarded);

    if (const auto folder = lockFile.getParentDirectory(); ! folder.isDirectory())
        folder.createDirectory();

    // Not blocking on a pipe someone put in its place; never following a link out of the folder.
    fd = ::open (lockFile.getFullPathName().toRawUTF8(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);

    if (fd < 0)
    {
        reason = lockFile.getFullPathName() + " cannot be opened: " + juce::String (std::strerror (errno));
        return;
    }

    struct stat info {};

    if (::fstat (fd, &info) != 0 || ! S_ISREG (info.st_mode))
    {
        reason = lockFile.getFullPathName() + " is not a regular file";
        return;
    }

    // Only an interrupted call is repeated. EWOULDBLOCK means the lock is held elsewhere and is
    // reported as busy, apart from real failures.
    while (::flock (fd, LOCK_EX | LOCK_NB) != 0)
    {
        if (errno == EINTR)
            continue;

        current = errno == EWOULDBLOCK ? State::busy : State::failed;
        reason = current == State::busy ? "another instance is saving " + guarded.getFileName()
                                        : lockFile.getFullPathName() + " cannot be locked: " + juce::String (std::strerror (errno));
        return;
    }

    current = State::held;
}

KeptFileLock::~KeptFileLock()
{
    // The lock file stays on disk: if it were deleted, two processes could each lock a different
    // file of the same name.
    if (fd >= 0)
        ::close (fd);  // lets the lock go
}

juce::String KeptFileLock::problem() const
{
    return isHeld() ? juce::String() : reason;
}

juce::File KeptFileLock::lockFileFor (const juce::File& guarded)
{
    // "list.txt" is guarded by "list.txt.lock". Being separate, the lock survives the guarded file
    // being replaced by a new one.
    return guarded.getSiblingFile (guarded.getFileName() + ".lock");
}
