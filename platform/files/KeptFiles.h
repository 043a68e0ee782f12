#pragma once

#include <juce_core/juce_core.h>

#include <vector>

// Every file the product keeps in its folders, by name: the state and data folders' files, the shared
// folder's files, a user preset of each kind, an installed manual page and, in the product's cache
// folder, a copy of a manual page and a font link. The code that reads or writes one takes its path from
// here, so the checks that must cover every such file (damaged, hostile, not a file at all) take this
// list and cover a file added later without anyone remembering it.
namespace KeptFiles
{
enum class Id
{
    windowState,
    pluginState,
    audioDeviceState,
    colourTheme,
    graphLayoutSettings,
    sessionToken,
    migrationRecords,
    migrationLog,
    migrationLock,
    presetDeletionLog,
    limiterPreset,
    graphLayoutPresetFull,
    graphLayoutPresetSplit,
    colourPreset,
    manualPage,
    manualCopy,
    fontLink,
    count  // not a file: a new one goes above, and the compiler asks for its place
};

enum class Form
{
    xml,            // a document the product writes and reads back
    stateBlob,      // the processor's state blob
    json,
    appendedLines,  // only ever appended to, never read
    preset,         // a user's preset: read and listed, never rewritten
    installedPage,  // put there by the installer: read, never written
    copy,           // made anew under a unique name, never written over; removed when old
    link            // a symbolic link the product makes to a file outside its folders
};

struct Entry
{
    Id id;
    const char* name;  // the file's own name; for a preset, a page, a copy or a link, the kind's
    Form form;
    const char* rootTag;  // the document element of an XML file as the product writes it, or nullptr
    juce::File file;   // for a preset, a page, a copy or a link, one file in the kind's folder (every file there is read alike)
};

// The files as the running product finds them (the current home).
std::vector<Entry> all();

Entry entry (Id id);
juce::File file (Id id);

// The installed user manual of a language: "BrisolanLimiter_UserManual_<code>_Embed.html" beside the
// manual page's entry.
juce::File manualPage (const juce::String& code);

// The product's cache folder: XDG_CACHE_HOME (or home / ".cache") / "brisolan-limiter". The manual's
// copies are in home / ".cache" / "brisolan-limiter", whatever XDG_CACHE_HOME says.
juce::File cacheFolder();

// A shared folder's file below another shared folder (tests and tools build one anywhere).
juce::File belowShared (Id id, const juce::File& sharedDirectory);

// Removes what interrupted writes (a kill during a save) left in these files' folders: the writer's own
// hidden temporaries, and only those no running writer holds.
void removeLeftTemporaries();
} // namespace KeptFiles
