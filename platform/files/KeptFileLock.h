#pragma once

#include <juce_core/juce_core.h>

// The lock of one kept file's read-modify-write between every instance of the product, in every process:
// "<name>.lock" beside the file, in the user's own folder, held with flock. The kernel lets it go when its
// holder closes it or dies, so a lock is never stale and no process ever has to break one. It is only
// ever tried, never waited for: a caller that finds it held keeps its change and tries again later.
// Two holders in one process exclude each other too (each opens the file anew).
class KeptFileLock
{
public:
    enum class State
    {
        held,
        busy,     // another holder has it
        failed    // it cannot be made or locked here (see problem())
    };

    // Tries once; the guarded file's folder is made when missing.
    explicit KeptFileLock (const juce::File& guarded);
    ~KeptFileLock();

    KeptFileLock (const KeptFileLock&) = delete;
    KeptFileLock& operator= (const KeptFileLock&) = delete;

    State state() const noexcept { return current; }
    bool isHeld() const noexcept { return current == State::held; }

    // Why the lock is not held, for a message.
    juce::String problem() const;

    static juce::File lockFileFor (const juce::File& guarded);

private:
    int fd = -1;
    State current = State::failed;
    juce::String reason;
};
