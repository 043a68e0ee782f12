#pragma once

#include <csignal>
#include <string>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace brisolan::test
{
// Another process holding a lock file (flock), as an instance in another host does while it saves: a
// child of this process holds it until released, or dies holding it.
class LockHeldByAnotherProcess
{
public:
    explicit LockHeldByAnotherProcess (const std::string& lockPath)
    {
        int ready[2];
        if (::pipe (ready) != 0)
            return;
        child = ::fork();
        if (child == 0)
        {
            // Only calls that are safe in the child of a process with threads.
            const int file = ::open (lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
            const char locked = file >= 0 && ::flock (file, LOCK_EX | LOCK_NB) == 0 ? 1 : 0;
            [[maybe_unused]] const auto written = ::write (ready[1], &locked, 1);
            for (;;)
                ::pause();
        }
        ::close (ready[1]);
        char locked = 0;
        holding = child > 0 && ::read (ready[0], &locked, 1) == 1 && locked == 1;
        ::close (ready[0]);
    }

    ~LockHeldByAnotherProcess() { release(); }

    LockHeldByAnotherProcess (const LockHeldByAnotherProcess&) = delete;
    LockHeldByAnotherProcess& operator= (const LockHeldByAnotherProcess&) = delete;

    // The holder dies holding it: nothing but the kernel lets the lock go.
    void release()
    {
        if (child > 0)
        {
            ::kill (child, SIGKILL);
            ::waitpid (child, nullptr, 0);
        }
        child = -1;
    }

    bool holding = false;

private:
    pid_t child = -1;
};
} // namespace brisolan::test
