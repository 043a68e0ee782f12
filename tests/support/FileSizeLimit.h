#pragma once

#include <cerrno>
#include <csignal>
#include <functional>

#include <sys/resource.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace brisolan::test
{
// A disk with only `bytes` of room, as a writer meets it: with the process's file size limit there and
// SIGXFSZ ignored, write(2) stops short at the limit and then fails (EFBIG), as on a full disk (ENOSPC),
// with no root and no mount. The limit counts a file's offset, so "room" in an appended file is the limit
// less the file's size. Process-wide while it lives: only around one synchronous write.
class ScopedFileSizeLimit
{
public:
    explicit ScopedFileSizeLimit (rlim_t bytes)
    {
        ::getrlimit (RLIMIT_FSIZE, &before);
        previousHandler = std::signal (SIGXFSZ, SIG_IGN);
        auto limited = before;
        limited.rlim_cur = bytes;
        ::setrlimit (RLIMIT_FSIZE, &limited);
    }

    ~ScopedFileSizeLimit()
    {
        ::setrlimit (RLIMIT_FSIZE, &before);
        std::signal (SIGXFSZ, previousHandler);
    }

    ScopedFileSizeLimit (const ScopedFileSizeLimit&) = delete;
    ScopedFileSizeLimit& operator= (const ScopedFileSizeLimit&) = delete;

private:
    rlimit before {};
    void (*previousHandler) (int) = SIG_DFL;
};

// Runs the work in a child process whose file size limit is `bytes` and gives its answer (0 to 255), or -1
// when the child did not end by itself. The child never returns into the test: it ends with _exit.
inline int inChildWithFileSizeLimit (rlim_t bytes, const std::function<int()>& work)
{
    const auto child = ::fork();

    if (child == 0)
    {
        const ScopedFileSizeLimit limit (bytes);
        ::_exit (work());
    }

    if (child < 0)
        return -1;

    int status = 0;
    while (::waitpid (child, &status, 0) < 0)
        if (errno != EINTR)
            return -1;

    return WIFEXITED (status) ? WEXITSTATUS (status) : -1;
}
} // namespace brisolan::test
