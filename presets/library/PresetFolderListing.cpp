/*
 * Lists the preset files of several folders in one sorted list. For each folder, list asks
 * folderEntries, which answers from the map while the folder's modification time and the XML
 * filter are as they were, and otherwise reads the folder anew. The kept entries are not sorted;
 * only the joined copy is.
 */
#include "presets/library/PresetFolderListing.h"

#include "presets/library/PresetFileCache.h"

#include <algorithm>

juce::String PresetFolderListing::displayNameFor (const juce::File& file)
{
    const auto name = file.getFileNameWithoutExtension();
    // "Warm Pad [id=ab12]" becomes "Warm Pad", while "Warm Pad [id=ab12" lacks the closing bracket
    // and stays whole.
    const auto k = name.lastIndexOf (" [id=");

    if (k >= 0 && name.trimEnd().endsWithChar (']'))
        return name.substring (0, k);

    return name;
}

void PresetFolderListing::sortEntries (std::vector<Entry>& entries)
{
    std::sort (entries.begin(), entries.end(), [] (const Entry& a, const Entry& b)
    {
        if (const auto byName = a.displayName.compareIgnoreCase (b.displayName); byName != 0)
            return byName < 0;

        if (a.isFactory != b.isFactory)
            return a.isFactory;

        return a.file.getFullPathName() < b.file.getFullPathName();
    });
}

const std::vector<PresetFolderListing::Entry>& PresetFolderListing::folderEntries (const Folder& folder, bool requireXmlRoot)
{
    // The same path can be asked for as factory and as user; the ending keeps the two apart,
    // because the flag is stored in each entry.
    const auto key = folder.folder.getFullPathName() + (folder.isFactory ? "|f" : "|u");
    std::error_code error;
    const auto path = std::filesystem::path (folder.folder.getFullPathName().toStdString());
    // Taken before the files are listed, so that a file added meanwhile leaves an older time here
    // and the next call reads again.
    const auto modified = folder.folder.getFullPathName().isNotEmpty() ? std::filesystem::last_write_time (path, error)
                                                                       : std::filesystem::file_time_type {};
    const auto known = folders.find (key);

    // A missing folder has no time to compare and is looked at again each time.
    if (known != folders.end() && ! error && known->second.modified == modified && known->second.requireXmlRoot == requireXmlRoot)
        return known->second.entries;

    // std::map keeps this reference valid while other folders are added; it ends with
    // invalidate().
    auto& cached = folders[key];
    cached = {};
    cached.modified = error ? std::filesystem::file_time_type {} : modified;
    cached.requireXmlRoot = requireXmlRoot;
    ++folderReads;

    if (folder.folder.getFullPathName().isEmpty() || ! folder.folder.isDirectory())
        return cached.entries;

    for (const auto& file : folder.folder.findChildFiles (juce::File::findFiles, false, "*.xml"))
    {
        // The file cache is the browser's too: a library it has read is not parsed again here.
        if (requireXmlRoot && ! PresetFileCache::shared().summaryOf (file, folder.isFactory).nameAttribute.has_value())
            continue;

        cached.entries.push_back ({ displayNameFor (file), file, folder.isFactory });
    }

    return cached.entries;
}

std::vector<PresetFolderListing::Entry> PresetFolderListing::list (const std::vector<Folder>& foldersToList, bool requireXmlRoot)
{
    std::vector<Entry> entries;

    for (const auto& folder : foldersToList)
    {
        const auto& found = folderEntries (folder, requireXmlRoot);
        entries.insert (entries.end(), found.begin(), found.end());
    }

    sortEntries (entries);
    return entries;
}
