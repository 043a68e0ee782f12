/*
 * Runs an Xvfb child process for as long as the object lives. The constructor tries display
 * numbers in turn, and each try spawns a server and blocks on a pipe until it reports or exits.
 * Only a successful try sets the pid and name, which the destructor and display() depend on.
 */
#include "support/PrivateXServer.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

extern char** environ;

namespace brisolan::test
{
namespace
{
constexpr int firstNumber = 400;
constexpr int numbers = 400;
} // namespace

PrivateXServer::PrivateXServer (const juce::String& screenSize)
{
    // Processes starting at once begin at different numbers, so they seldom meet at one.
    const auto offset = (int) (getpid() % numbers);
    // Process id 1234 gives offset 34, so the tries run from 434 to 799, then wrap to 400 through
    // 433.
    for (int tried = 0; tried < numbers && ! startOn (firstNumber + (offset + tried) % numbers, screenSize);)
        ++tried;
}

PrivateXServer::~PrivateXServer()
{
    if (pid <= 0)
        return;
    kill (pid, SIGTERM);
    waitpid (pid, nullptr, 0);
}

// The server writes its number to the descriptor once it accepts connections; one that cannot hold the
// number ends without a word.
bool PrivateXServer::startOn (int number, const juce::String& screenSize)
{
    int fds[2];
    if (pipe2 (fds, O_CLOEXEC) != 0)
        return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init (&actions);
    posix_spawn_file_actions_adddup2 (&actions, fds[1], 3);
    posix_spawn_file_actions_addopen (&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen (&actions, 2, "/dev/null", O_WRONLY, 0);
    std::string server = "Xvfb", display = ":" + std::to_string (number), fd = "-displayfd", three = "3", screen = "-screen", zero = "0",
                size = screenSize.toStdString(), tcp = "-nolisten", protocol = "tcp";
    char* arguments[] = { server.data(), display.data(), fd.data(), three.data(), screen.data(), zero.data(), size.data(), tcp.data(), protocol.data(), nullptr };
    pid_t started = 0;
    if (posix_spawnp (&started, "Xvfb", &actions, nullptr, arguments, environ) != 0)
        started = 0;
    posix_spawn_file_actions_destroy (&actions);
    // Must close before the read loop: while this process holds a write end, a server that exits
    // silently would never produce end of file.
    close (fds[1]);

    std::string written;
    char c = 0;
    while (started > 0 && read (fds[0], &c, 1) == 1 && c != '\n')
        written += c;
    close (fds[0]);

    if (started > 0 && written == std::to_string (number))
    {
        pid = started;
        name = juce::String (display);
        return true;
    }
    if (started > 0)
    {
        // The child stays unreaped until waitpid, so its id cannot have passed to another process
        // even if it already exited.
        kill (started, SIGTERM);
        waitpid (started, nullptr, 0);
    }
    return false;
}
} // namespace brisolan::test
