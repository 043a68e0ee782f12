#pragma once

#include <juce_core/juce_core.h>

#include <sys/types.h>

// The operating-system side of the now-playing bridge: the trust check of the helper file, starting it
// with an argument vector (no shell) and a pipe on its output, and ending and reaping it.
class BridgeProcess
{
public:
    struct Started
    {
        pid_t pid = -1;
        int outputFd = -1;   // read end of the pipe joined to the helper's standard output and error
        int error = 0;       // errno of a failed start
    };

    // True when the file may be run as the bridge: a regular executable file, owned by the user or by
    // root, in a folder owned by the user or by root, neither writable by group or others (after
    // following symbolic links). Files that others can change are never run.
    static bool isTrustedExecutable (const juce::File& file);

    // Starts the program with the given arguments; standard input reads /dev/null, no other descriptor
    // of this process is inherited.
    static Started start (const juce::File& program, const juce::StringArray& arguments);

    // Sends SIGTERM, waits up to the grace time for the process to end, then sends SIGKILL and waits.
    // The process is always reaped. Returns true when it ended within the grace time.
    static bool terminate (pid_t pid, int graceMilliseconds = 500);
};
