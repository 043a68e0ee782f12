#pragma once

#include <juce_core/juce_core.h>

#include <filesystem>
#include <map>
#include <vector>

// The preset files of a few folders, kept between calls so that stepping through a category does not read
// the library at every click. A folder is listed again only when its modification time has changed (a file
// was added, removed or renamed in it; the writers replace files by renaming) or after invalidate(). The time
// is the file system's own, finer than a second, so two saves in one second are both seen.
// Message thread only.
class PresetFolderListing
{
public:
    struct Entry
    {
        juce::String displayName;
        juce::File file;
        bool isFactory = false;
    };

    struct Folder
    {
        juce::File folder;
        bool isFactory = false;
    };

    // The "*.xml" files directly in the folders, in the given order, sorted by sortEntries. With
    // requireXmlRoot a file is listed only when it parses as an XML document with a root element (as
    // PresetFileCache has it: a file read before and unchanged since is not read again).
    std::vector<Entry> list (const std::vector<Folder>& folders, bool requireXmlRoot);

    void invalidate() { folders.clear(); }

    // How many times a folder has been read from disk; a repeated list of unchanged folders reads none.
    int getFolderReads() const noexcept { return folderReads; }

    // The file name without extension and without a trailing " [id=...]" token.
    static juce::String displayNameFor (const juce::File& file);

    // By display name ignoring case; equal names put the factory file first, then order by full path, so
    // the order never depends on the directory listing.
    static void sortEntries (std::vector<Entry>& entries);

private:
    struct CachedFolder
    {
        std::filesystem::file_time_type modified {};
        bool requireXmlRoot = false;
        std::vector<Entry> entries;
    };

    const std::vector<Entry>& folderEntries (const Folder& folder, bool requireXmlRoot);

    std::map<juce::String, CachedFolder> folders;
    int folderReads = 0;
};
