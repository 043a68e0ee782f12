/*
 * Starts a program with its standard streams redirected, then talks to it line by line and ends it
 * with signals. The constructor reports failure only by leaving processId at 0, which started()
 * shows. Every signal is sent only after hasExited() has found the child unreaped, because a
 * reaped process id may already belong to another program. Bytes read beyond the current line stay
 * in pending for the next readLine().
 */
#include "deliverables/ChildHost.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>

extern char** environ;

namespace brisolan::test
{
namespace
{
std::vector<std::string> mergedEnvironment (const std::vector<std::string>& overrides)
{
    std::vector<std::string> merged;
    // Whole names are compared, so "PATH=/x" replaces an inherited PATH but leaves PATHEXT alone.
    const auto nameOf = [] (const std::string& entry) { return entry.substr (0, entry.find ('=')); };
    for (auto** entry = environ; *entry != nullptr; ++entry)
    {
        const std::string existing (*entry);
        bool replaced = false;
        for (const auto& entryOverride : overrides)
            replaced = replaced || nameOf (entryOverride) == nameOf (existing);
        if (! replaced)
            merged.push_back (existing);
    }
    merged.insert (merged.end(), overrides.begin(), overrides.end());
    return merged;
}

double childHostClockMs()
{
    return std::chrono::duration<double, std::milli> (std::chrono::steady_clock::now().time_since_epoch()).count();
}
} // namespace

ChildHost::ChildHost (const std::vector<std::string>& command, const std::vector<std::string>& environment, const juce::File& errorLog,
                      Output outputKind)
{
    // A child that died leaves its input pipe without a reader: the write fails instead of ending the test.
    std::signal (SIGPIPE, SIG_IGN);

    int toChild[2], fromChild[2];
    // Close-on-exec keeps the pipes' original descriptors out of the started program; the copies
    // made by dup2 below lack the flag and survive. Returning here leaves both descriptors at -1,
    // so the destructor has nothing to close.
    if (pipe2 (toChild, O_CLOEXEC) != 0)
        return;
    if (pipe2 (fromChild, O_CLOEXEC) != 0)
    {
        close (toChild[0]);
        close (toChild[1]);
        return;
    }

    // argv and envp only point into these copies, which must stay alive and unchanged until the
    // spawn call returns.
    auto arguments = command;
    std::vector<char*> argv;
    for (auto& argument : arguments)
        argv.push_back (argument.data());
    argv.push_back (nullptr);

    auto variables = mergedEnvironment (environment);
    std::vector<char*> envp;
    for (auto& variable : variables)
        envp.push_back (variable.data());
    envp.push_back (nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init (&actions);
    posix_spawn_file_actions_adddup2 (&actions, toChild[0], 0);
    posix_spawn_file_actions_addopen (&actions, 2, errorLog.getFullPathName().toRawUTF8(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // The child performs these actions in order: descriptor 2 must already be the log when it is
    // duplicated onto 1.
    if (outputKind == Output::piped)
        posix_spawn_file_actions_adddup2 (&actions, fromChild[1], 1);
    else
        posix_spawn_file_actions_adddup2 (&actions, 2, 1);
    if (posix_spawnp (&processId, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0)
        processId = 0;
    posix_spawn_file_actions_destroy (&actions);

    // The child's ends are closed here, or readLine() would never see the output end while this
    // process still held a writer.
    close (toChild[0]);
    close (fromChild[1]);
    input = toChild[1];
    output = fromChild[0];
}

ChildHost::~ChildHost()
{
    if (processId > 0 && ! hasExited())
    {
        kill (processId, SIGKILL);
        waitpid (processId, nullptr, 0);
    }
    if (input >= 0)
        close (input);
    if (output >= 0)
        close (output);
}

bool ChildHost::hasExited()
{
    // A child that never started counts as exited, so no caller reaches kill() with process id 0,
    // which would signal this process's own group.
    if (exitCode.has_value() || processId <= 0)
        return true;
    int status = 0;
    if (waitpid (processId, &status, WNOHANG) != processId)
        return false;
    // An exit with 3 gives 3; death by SIGKILL (9) gives 137, as a shell reports it.
    exitCode = WIFEXITED (status) ? WEXITSTATUS (status) : 128 + WTERMSIG (status);
    return true;
}

void ChildHost::interrupt()
{
    if (! hasExited())
        kill (processId, SIGINT);
}

void ChildHost::terminate (int timeoutMs)
{
    if (hasExited())
        return;
    kill (processId, SIGTERM);
    // Each wait has the full time, so the call can take twice timeoutMs.
    if (! waitForExit (timeoutMs).has_value())
    {
        kill (processId, SIGKILL);
        waitForExit (timeoutMs);
    }
}

std::optional<int> ChildHost::waitForExit (int timeoutMs)
{
    const auto end = childHostClockMs() + timeoutMs;
    while (! hasExited())
    {
        if (childHostClockMs() > end)
            return std::nullopt;
        juce::Thread::sleep (20);
    }
    // Still empty when the program never started.
    return exitCode;
}

void ChildHost::send (const juce::String& line)
{
    const auto text = (line + "\n").toStdString();
    [[maybe_unused]] const auto written = write (input, text.data(), text.size());
}

std::optional<juce::String> ChildHost::readLine (int timeoutMs)
{
    const auto end = childHostClockMs() + timeoutMs;
    for (;;)
    {
        // Buffered lines come before any deadline check: after reading "a\nb\nc", two calls return
        // "a" and "b" even with no time left, and "c" waits for its newline.
        if (const auto newline = pending.find ('\n'); newline != std::string::npos)
        {
            const auto line = juce::String::fromUTF8 (pending.data(), (int) newline).trim();
            pending.erase (0, newline + 1);
            lines.add (line);
            return line;
        }
        const auto left = end - childHostClockMs();
        if (left <= 0)
            return std::nullopt;
        pollfd descriptor { output, POLLIN, 0 };
        // The added millisecond rounds up: with 0.4 ms left, poll waits 1 ms instead of spinning
        // on 0. A timeout or an interrupted poll goes back to the deadline check.
        if (poll (&descriptor, 1, (int) left + 1) <= 0)
            continue;
        char bytes[4096];
        const auto n = read (output, bytes, sizeof (bytes));
        if (n <= 0)
            return std::nullopt;
        pending.append (bytes, (size_t) n);
    }
}
} // namespace brisolan::test
