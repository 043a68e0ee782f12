#pragma once

#include "ui/theme/ThemeSeeds.h"

#include <array>
#include <optional>

namespace Theme
{
// The theme file "color_theme.json" in the product's state folder: the current seeds and four user slots,
// shared by the application and every plug-in instance (the last writer wins).
class ThemeFile
{
public:
    using UserSlots = std::array<std::optional<ThemeSeeds>, 4>;

    struct ReadResult
    {
        juce::var root;          // the file's JSON object when it was read
        juce::Result result = juce::Result::ok();
        bool exists = false;     // something is at the path (a folder counts)
    };

    struct WriteResult
    {
        juce::Result result = juce::Result::ok();
        juce::File backup;       // where an unreadable earlier file was kept, when there was one
    };

    static juce::File getThemeFile();

    static juce::var seedsToVar (const ThemeSeeds& seeds);

    // False, seeds untouched, when the value is not an object; otherwise the seeds become the defaults
    // overwritten by every usable key of the object.
    static bool varToSeeds (const juce::var& value, ThemeSeeds& seeds);

    static ReadResult read (const juce::File& file);

    // The "current" seeds of a readable file, or nothing.
    static std::optional<ThemeSeeds> readCurrentSeeds (const juce::File& file);

    // Rewrites the whole file (one JSON line, CR LF line ends). Keys of an existing object survive. A file
    // that cannot be read as a JSON object (or is no regular file) is first renamed to a backup beside it,
    // so its content is never lost; the write fails if it cannot be renamed.
    static WriteResult write (const juce::File& file, const ThemeSeeds& current, const UserSlots& userSlots);

    // User slots 1 to 4 of the file; a slot the file lacks or cannot give is empty.
    static UserSlots readUserSlots (const juce::File& file);

    // Replaces the current seeds and keeps the user slots, under the theme file's lock (a KeptFileLock held
    // by every writer of the file, in every process, around its read-modify-write). The lock is only tried:
    // held elsewhere, nothing is written and the failure says so.
    static WriteResult writeCurrentSeeds (const juce::File& file, const ThemeSeeds& current);
};
} // namespace Theme
