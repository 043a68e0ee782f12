#include "platform/WebPageProcess.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace WebPageProcess
{
namespace
{
// The framework's own marker, the first argument of the page process.
constexpr char marker[] = "--juce-gtkwebkitfork-child";

// Ends and reaps the web engine's own processes, which share this process's group (see
// exitOnTermination), so that none outlives it as an orphan nobody waits for. Async-signal-safe: it also
// runs from the SIGTERM handler. Gives them two seconds.
void endEngineProcesses() noexcept
{
    if (getpgrp() != getpid())
        return;

    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset (&ignore.sa_mask);
    sigaction (SIGTERM, &ignore, nullptr);
    kill (0, SIGTERM);

    const timespec pause { 0, 10 * 1000 * 1000 };
    for (int i = 0; i < 200; ++i)
    {
        const auto reaped = waitpid (-1, nullptr, WNOHANG);
        if (reaped > 0)
            continue;
        if (reaped < 0 && errno != EINTR)
            return;
        nanosleep (&pause, nullptr);
    }
}

void exitAtOnce (int)
{
    endEngineProcesses();
    _exit (0);
}
} // namespace

bool isThisOne()
{
    std::ifstream file ("/proc/self/cmdline", std::ios::binary);
    const std::string commandLine ((std::istreambuf_iterator<char> (file)), std::istreambuf_iterator<char>());

    const auto firstEnd = commandLine.find ('\0');
    if (firstEnd == std::string::npos)
        return false;

    const auto secondStart = firstEnd + 1;
    return commandLine.compare (secondStart, sizeof (marker), std::string (marker, sizeof (marker))) == 0;
}

void exitOnTermination()
{
    // A group of its own, which the engine's processes inherit: the page process can then end exactly those.
    if (setpgid (0, 0) == 0)
        std::atexit ([] { endEngineProcesses(); });

    struct sigaction action {};
    action.sa_handler = exitAtOnce;
    sigemptyset (&action.sa_mask);
    sigaction (SIGTERM, &action, nullptr);

    sigset_t terminate;
    sigemptyset (&terminate);
    sigaddset (&terminate, SIGTERM);
    pthread_sigmask (SIG_UNBLOCK, &terminate, nullptr);
}
} // namespace WebPageProcess
