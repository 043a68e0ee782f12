#pragma once

#include "presets/library/PresetInfo.h"

#include <atomic>
#include <unordered_map>
#include <mutex>
#include <optional>

// What the listing and the saves read from each preset file, kept while the file stays as it was read (the
// same inode, size, change and modification times): a large library is parsed once, not at every listing or
// save. Any thread.
class PresetFileCache
{
public:
    struct Summary
    {
        std::optional<juce::String> nameAttribute;   // the root's "name" as written; nothing when the file does not parse
        std::optional<PresetInfo> info;   // the listing's row (PresetDescription::describe)
    };

    static PresetFileCache& shared();

    // The summary kept for the file as it stands; nothing when the file changed or was never read.
    std::optional<Summary> kept (const juce::File& file, bool isFactory) const;

    // The kept summary, else the file read now (and kept).
    Summary summaryOf (const juce::File& file, bool isFactory);

    // The root's "name" of the kept summary whatever side it was listed on, else of the file read now.
    std::optional<juce::String> nameAttributeOf (const juce::File& file);

    void clear();

    // How many files the cache has read since it was made or cleared.
    size_t getFilesRead() const noexcept { return filesRead.load(); }

private:
    struct Stamp
    {
        bool operator== (const Stamp& other) const;

        std::uint64_t inode = 0, size = 0;
        std::int64_t modifiedNs = 0, changedNs = 0;
    };

    struct Entry
    {
        Stamp stamp;
        bool isFactory = false;
        Summary summary;
    };

    static std::optional<Stamp> stampOf (const juce::File& file);
    Summary read (const juce::File& file, bool isFactory);

    struct PathHash
    {
        size_t operator() (const juce::String& path) const noexcept { return (size_t) path.hashCode64(); }
    };

    std::atomic<size_t> filesRead { 0 };
    mutable std::mutex lock;
    std::unordered_map<juce::String, Entry, PathHash> entries;
};
