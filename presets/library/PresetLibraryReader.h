#pragma once

#include "presets/library/PresetLocations.h"

#include <atomic>
#include <functional>

// Reads a library's new and changed preset files on a thread of its own (PresetListing::readChangedFiles),
// so that a large library is never parsed on the thread that asked. The callbacks run on that thread.
// Letting the reader go stops the read between two files and waits for it.
class PresetLibraryReader : private juce::Thread
{
public:
    using Progress = std::function<void (size_t done, size_t total)>;

    PresetLibraryReader();
    ~PresetLibraryReader() override;

    // Starts a read unless one is running; `finished` follows the last progress of a read that was not stopped.
    void start (const PresetLocations& locations, Progress progress, std::function<void()> finished);
    bool isReading() const noexcept { return reading.load(); }

private:
    void run() override;

    PresetLocations locations;
    Progress progress;
    std::function<void()> finished;
    std::atomic<bool> reading { false };

    JUCE_DECLARE_NON_COPYABLE (PresetLibraryReader)
};
