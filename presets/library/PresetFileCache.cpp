#include "presets/library/PresetFileCache.h"

#include "platform/files/TextFile.h"
#include "presets/library/PresetDescription.h"

#include <sys/stat.h>

PresetFileCache& PresetFileCache::shared()
{
    static PresetFileCache cache;
    return cache;
}

bool PresetFileCache::Stamp::operator== (const Stamp& other) const
{
    return inode == other.inode && size == other.size && modifiedNs == other.modifiedNs && changedNs == other.changedNs;
}

std::optional<PresetFileCache::Stamp> PresetFileCache::stampOf (const juce::File& file)
{
    struct stat info {};
    if (::lstat (file.getFullPathName().toRawUTF8(), &info) != 0 || ! S_ISREG (info.st_mode))
        return std::nullopt;

    const auto ns = [] (const timespec& t) { return (std::int64_t) t.tv_sec * 1000000000 + (std::int64_t) t.tv_nsec; };
    return Stamp { (std::uint64_t) info.st_ino, (std::uint64_t) info.st_size, ns (info.st_mtim), ns (info.st_ctim) };
}

std::optional<PresetFileCache::Summary> PresetFileCache::kept (const juce::File& file, bool isFactory) const
{
    const auto stamp = stampOf (file);
    if (! stamp)
        return std::nullopt;

    const std::lock_guard<std::mutex> guard (lock);
    const auto found = entries.find (file.getFullPathName());
    if (found == entries.end() || ! (found->second.stamp == *stamp) || found->second.isFactory != isFactory)
        return std::nullopt;
    return found->second.summary;
}

PresetFileCache::Summary PresetFileCache::summaryOf (const juce::File& file, bool isFactory)
{
    if (auto summary = kept (file, isFactory))
        return std::move (*summary);
    return read (file, isFactory);
}

std::optional<juce::String> PresetFileCache::nameAttributeOf (const juce::File& file)
{
    if (const auto stamp = stampOf (file))
    {
        const std::lock_guard<std::mutex> guard (lock);
        if (const auto found = entries.find (file.getFullPathName()); found != entries.end() && found->second.stamp == *stamp)
            return found->second.summary.nameAttribute;
    }
    return read (file, false).nameAttribute;
}

PresetFileCache::Summary PresetFileCache::read (const juce::File& file, bool isFactory)
{
    // Stamped before the read: a file changed while it is read is read again next time.
    const auto stamp = stampOf (file);
    ++filesRead;
    Summary summary;
    const auto xml = TextFile::readXml (file);
    if (xml.root != nullptr)
    {
        summary.nameAttribute = xml.root->getStringAttribute ("name");
        summary.info = PresetDescription::describe (*xml.root, file, isFactory);
    }

    // Said once for each version of the file, as the cache reads it once.
    if (! summary.info)
        juce::Logger::writeToLog ("Preset not listed: " + file.getFullPathName() + " "
                                  + (xml.root != nullptr ? juce::String ("has no valid preset_uuid") : xml.problem));

    if (stamp)
    {
        const std::lock_guard<std::mutex> guard (lock);
        entries.insert_or_assign (file.getFullPathName(), Entry { *stamp, isFactory, summary });
    }
    return summary;
}

void PresetFileCache::clear()
{
    const std::lock_guard<std::mutex> guard (lock);
    entries.clear();
    filesRead = 0;
}
