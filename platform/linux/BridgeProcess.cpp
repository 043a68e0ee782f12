#include "platform/linux/BridgeProcess.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace
{
bool ownedByUserOrRoot (const struct stat& info)
{
    return info.st_uid == 0 || info.st_uid == geteuid();
}

bool writableByOthers (const struct stat& info)
{
    return (info.st_mode & (S_IWGRP | S_IWOTH)) != 0;
}

// Reaps the process when it has ended; true when it is gone (reaped here or already reaped elsewhere).
bool reapIfEnded (pid_t pid)
{
    for (;;)
    {
        const auto result = waitpid (pid, nullptr, WNOHANG);
        if (result == pid)
            return true;
        if (result == 0)
            return false;
        if (errno == EINTR)
            continue;
        return errno == ECHILD;
    }
}
} // namespace

bool BridgeProcess::isTrustedExecutable (const juce::File& file)
{
    char resolved[PATH_MAX];
    if (realpath (file.getFullPathName().toRawUTF8(), resolved) == nullptr)
        return false;

    struct stat fileInfo {};
    if (stat (resolved, &fileInfo) != 0 || ! S_ISREG (fileInfo.st_mode))
        return false;
    if (! ownedByUserOrRoot (fileInfo) || writableByOthers (fileInfo) || access (resolved, X_OK) != 0)
        return false;

    const auto folder = juce::File (juce::String::fromUTF8 (resolved)).getParentDirectory();
    struct stat folderInfo {};
    if (stat (folder.getFullPathName().toRawUTF8(), &folderInfo) != 0 || ! S_ISDIR (folderInfo.st_mode))
        return false;

    return ownedByUserOrRoot (folderInfo) && ! writableByOthers (folderInfo);
}

BridgeProcess::Started BridgeProcess::start (const juce::File& program, const juce::StringArray& arguments)
{
    Started started;

    int fds[2];
    if (pipe2 (fds, O_CLOEXEC) != 0)
    {
        started.error = errno;
        return started;
    }

    const std::string path = program.getFullPathName().toStdString();
    std::vector<std::string> storage { path };
    for (const auto& argument : arguments)
        storage.push_back (argument.toStdString());

    std::vector<char*> argv;
    for (auto& text : storage)
        argv.push_back (text.data());
    argv.push_back (nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init (&actions);
    posix_spawn_file_actions_addopen (&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2 (&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2 (&actions, fds[1], STDERR_FILENO);
    posix_spawn_file_actions_addclosefrom_np (&actions, STDERR_FILENO + 1);

    // The helper starts with default signal handling whatever the host has set up.
    posix_spawnattr_t attributes;
    posix_spawnattr_init (&attributes);
    sigset_t defaults, none;
    sigemptyset (&none);
    sigemptyset (&defaults);
    sigaddset (&defaults, SIGTERM);
    sigaddset (&defaults, SIGPIPE);
    sigaddset (&defaults, SIGINT);
    posix_spawnattr_setsigdefault (&attributes, &defaults);
    posix_spawnattr_setsigmask (&attributes, &none);
    posix_spawnattr_setflags (&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

    pid_t pid = -1;
    const auto result = posix_spawn (&pid, path.c_str(), &actions, &attributes, argv.data(), environ);

    posix_spawnattr_destroy (&attributes);
    posix_spawn_file_actions_destroy (&actions);
    close (fds[1]);

    if (result != 0)
    {
        close (fds[0]);
        started.error = result;
        return started;
    }

    started.pid = pid;
    started.outputFd = fds[0];
    return started;
}

bool BridgeProcess::terminate (pid_t pid, int graceMilliseconds)
{
    if (pid <= 0)
        return true;

    kill (pid, SIGTERM);

    const auto polls = std::max (1, graceMilliseconds / 10);
    for (int i = 0; i < polls; ++i)
    {
        if (reapIfEnded (pid))
            return true;
        std::this_thread::sleep_for (std::chrono::milliseconds (10));
    }

    if (reapIfEnded (pid))
        return true;

    kill (pid, SIGKILL);
    while (waitpid (pid, nullptr, 0) < 0 && errno == EINTR)
    {
    }
    return false;
}
