#pragma once

#include <juce_core/juce_core.h>

// An advisory lock between every instance that shares the maker's folder: a small JSON file created
// exclusively, so only one instance can hold it. A lock older than ten minutes, or dated in the future,
// is stale and may be broken. Release deletes the file only while it still carries our token.
class SharedLockFile
{
public:
    static constexpr double staleAfterMinutes = 10.0;

    SharedLockFile (const juce::File& lockFile, const juce::String& ownerName);
    ~SharedLockFile();

    bool tryAcquire();
    void release();
    bool isHeld() const noexcept { return held; }

    // Tries again every 50 ms until the time is up; for short read-modify-write work. Gives up at once
    // when the lock file cannot be written at all (a full disk, a folder it may not write in).
    bool acquireWithin (int milliseconds);

    // Why the lock file could not be written, or empty: the last try found it held by another instance.
    const juce::String& getWriteError() const noexcept { return writeError; }

    const juce::File& getFile() const noexcept { return file; }

private:
    bool isHeldByAnother() const;
    bool createExclusively();

    juce::File file;
    juce::String owner;
    juce::String token;
    juce::String writeError;
    bool held = false;

    JUCE_DECLARE_NON_COPYABLE (SharedLockFile)
};
