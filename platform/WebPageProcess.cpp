#include "platform/WebPageProcess.h"

#include <csignal>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

namespace WebPageProcess
{
namespace
{
// The framework's own marker, the first argument of the page process.
constexpr char marker[] = "--juce-gtkwebkitfork-child";

void exitAtOnce (int)
{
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
