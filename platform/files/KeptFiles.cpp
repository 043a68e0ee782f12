/*
 * Turns a file id into its path, form and name. placeOf() is the single table: file() joins a
 * row's folder and relative path, entry() packs the row with that path, and all() walks the ids to
 * build the list removeLeftTemporaries() goes through. Folders are worked out from PathConstants
 * and the environment on every call, nothing is cached, so a changed HOME shows in the next call.
 * Getting a path creates nothing on disk and does not say whether the file is there.
 */
#include "platform/files/KeptFiles.h"

#include "platform/files/PathConstants.h"
#include "platform/files/WholeFileWriter.h"

namespace KeptFiles
{
namespace
{
// One row of the table. A row may leave out the last two members, but a Place::preset row must
// give presetFolder, because file() calls it for those rows.
struct Place
{
    const char* name;
    Form form;
    enum { state, loginState, loginData, data, shared, preset, cache, homeCache } folder;  // loginState, loginData: shared by every deliverable's instances
    const char* path;  // below the folder
    const char* rootTag = nullptr;
    juce::File (*presetFolder)() = nullptr;  // a preset kind's user folder, as the preset library builds it
};

// The switch has no default, so a compiler that warns about unhandled enumerators points at an id
// without a row. The return after it serves Id::count.
Place placeOf (Id id)
{
    switch (id)
    {
        case Id::windowState:            return { "window_state", Form::xml, Place::state, "window_state.xml", "WindowState" };
        case Id::pluginState:            return { "plugin_state", Form::stateBlob, Place::state, "plugin_state.bin" };
        case Id::audioDeviceState:       return { "audio_device_state", Form::xml, Place::state, "audio_device_state.xml", "DEVICESETUP" };
        case Id::colourTheme:            return { "colour_theme", Form::json, Place::state, "color_theme.json" };
        case Id::graphLayoutSettings:    return { "graph_layout_settings", Form::xml, Place::loginState, "graph_layout.settings", "PROPERTIES" };
        // The empty path is not joined to a folder: file() tests for this id and takes
        // getPaidTokenDataFile() instead.
        case Id::sessionToken:           return { "session_token", Form::json, Place::data, "" };  // PathConstants names it
        case Id::migrationRecords:       return { "migration_records", Form::json, Place::shared, "state/migrations.json" };
        case Id::migrationLog:           return { "migration_log", Form::appendedLines, Place::shared, "state/migrations.log" };
        case Id::migrationLock:          return { "migration_lock", Form::json, Place::shared, "state/migrations.lock" };
        case Id::presetDeletionLog:      return { "preset_deletion_log", Form::json, Place::shared, "preset_deletions.json" };
        // The lambda captures nothing, so it converts to the plain function pointer in Place. It
        // runs when file() asks, so the preset root is looked up afresh each time.
        case Id::limiterPreset:          return { "limiter_preset", Form::preset, Place::preset, "Preset.xml", "PARAMETERS",
                                                  [] { return PathConstants::getLimiterPresetDirectoryRealPath().getChildFile ("USER/SAFETY_COLUMN"); } };
        case Id::graphLayoutPresetFull:  return { "graph_layout_preset_full", Form::preset, Place::preset, "Preset.xml", "GRAPHS_PRESET",
                                                  [] { return PathConstants::getSharedGraphsUserDirectory ("FULL"); } };
        case Id::graphLayoutPresetSplit: return { "graph_layout_preset_split", Form::preset, Place::preset, "Preset.xml", "GRAPHS_PRESET",
                                                  [] { return PathConstants::getSharedGraphsUserDirectory ("SPLIT"); } };
        case Id::colourPreset:           return { "colour_preset", Form::preset, Place::preset, "Preset.xml", nullptr,
                                                  [] { return PathConstants::getSharedColorUserDirectory(); } };
        case Id::manualPage:             return { "manual_page", Form::installedPage, Place::loginData, "manual/BrisolanLimiter_UserManual_en_Embed.html" };
        case Id::manualCopy:             return { "manual_copy", Form::copy, Place::homeCache, "manual/BrisolanLimiter_UserManual_en_browser-0.html" };
        case Id::fontLink:               return { "font_link", Form::link, Place::cache, "fonts/NotoSansCJK-Regular.otf" };
        case Id::count:                  break;
    }

    return { "", Form::xml, Place::state, "" };
}

} // namespace

juce::File file (Id id)
{
    const auto place = placeOf (id);

    switch (place.folder)
    {
        case Place::state:      return PathConstants::getStateDirectory().getChildFile (place.path);
        case Place::loginState: return PathConstants::getProductDirectoryRealPath().getChildFile ("state").getChildFile (place.path);
        case Place::loginData:  return PathConstants::getProductDirectoryRealPath().getChildFile ("data").getChildFile (place.path);
        case Place::data:       return id == Id::sessionToken ? PathConstants::getPaidTokenDataFile() : PathConstants::getDataDirectory().getChildFile (place.path);
        case Place::shared:     return PathConstants::getSharedDirectory().getChildFile (place.path);
        case Place::preset:     return place.presetFolder().getChildFile (place.path);
        case Place::cache:      return cacheFolder().getChildFile (place.path);
        case Place::homeCache:  return PathConstants::getHomeDirectory().getChildFile (".cache/brisolan-limiter").getChildFile (place.path);
    }

    return {};
}

// The code goes into the name as it is: "de" gives BrisolanLimiter_UserManual_de_Embed.html in the
// manual folder, whether or not that page is installed.
juce::File manualPage (const juce::String& code)
{
    return file (Id::manualPage).getSiblingFile ("BrisolanLimiter_UserManual_" + code + "_Embed.html");
}

juce::File cacheFolder()
{
    const auto cacheHome = juce::SystemStats::getEnvironmentVariable ("XDG_CACHE_HOME", {});
    // An unset or relative XDG_CACHE_HOME is passed over. With /tmp/c the font link becomes
    // /tmp/c/brisolan-limiter/fonts/NotoSansCJK-Regular.otf.
    const auto base = juce::File::isAbsolutePath (cacheHome) ? juce::File (cacheHome) : PathConstants::getHomeDirectory().getChildFile (".cache");
    return base.getChildFile ("brisolan-limiter");
}

juce::File belowShared (Id id, const juce::File& sharedDirectory)
{
    // Takes the path relative to the current shared folder and hangs it below the given one:
    // state/migrations.log under /tmp/s is /tmp/s/state/migrations.log. It suits only ids kept
    // below the shared folder; any other yields ".." parts that climb out of the given one.
    return sharedDirectory.getChildFile (file (id).getRelativePathFrom (PathConstants::getSharedDirectory()));
}

Entry entry (Id id)
{
    const auto place = placeOf (id);
    return { id, place.name, place.form, place.rootTag, file (id) };
}

std::vector<Entry> all()
{
    std::vector<Entry> entries;

    // Relies on the enumerators running from 0 without gaps and on count staying last, so Id must
    // not be given explicit values.
    for (int i = 0; i < (int) Id::count; ++i)
        entries.push_back (entry ((Id) i));

    return entries;
}

void removeLeftTemporaries()
{
    for (const auto& kept : all())
    {
        if (kept.form == Form::installedPage || kept.form == Form::link)
            continue;  // no writer of the product's makes these

        // A preset kind's user folder holds a folder per group or mode: its whole user tree is swept, for
        // the temporaries of any preset (a file of the kind's extension) there; elsewhere only the file's own.
        const auto preset = kept.form == Form::preset;
        // For a preset, .../USER/FULL/Preset.xml leads two levels up to .../USER. Both graph kinds
        // arrive at the same folder, so it is gone through once for each.
        const auto folder = preset ? kept.file.getParentDirectory().getParentDirectory() : kept.file.getParentDirectory();
        const auto name = kept.file.getFileName();
        const auto extension = kept.file.getFileExtension();
        WholeFileWriter::removeLeftovers (folder, preset, [&] (const juce::String& target)
        {
            // Any name ending in .xml matches for a preset kind, but for the window state only
            // window_state.xml does, which leaves the temporaries of its neighbours in the state
            // folder to their own entries.
            return preset ? target.endsWithIgnoreCase (extension) : target == name;
        });
    }
}
} // namespace KeptFiles
