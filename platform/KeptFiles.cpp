/*
 * Keeps one table that gives each file id a name, a form, a folder kind and a path below that
 * folder, and builds full paths from it. Lookups go through placeOf(), so a file's location is
 * decided in one row. file() turns the folder kind into a directory through PathConstants at each
 * call, entry() adds the descriptive fields, and all() walks the ids up to count. No file is
 * opened or created here; a returned path may name nothing yet.
 */
#include "platform/KeptFiles.h"

#include "platform/PathConstants.h"

namespace KeptFiles
{
namespace
{
struct Place
{
    const char* name;
    Form form;
    enum { state, loginState, data, shared } folder;  // loginState: shared by every deliverable's instances
    const char* path;  // below the folder
    // Stays null in rows that name no tag, among them colour_preset although its form is preset.
    const char* rootTag = nullptr;
};

Place placeOf (Id id)
{
    // There is no default label, so a compiler that warns about unhandled enumerators points at an
    // id added without a row.
    switch (id)
    {
        case Id::windowState:            return { "window_state", Form::xml, Place::state, "window_state.xml", "WindowState" };
        case Id::pluginState:            return { "plugin_state", Form::stateBlob, Place::state, "plugin_state.bin" };
        case Id::audioDeviceState:       return { "audio_device_state", Form::xml, Place::state, "audio_device_state.xml", "DEVICESETUP" };
        case Id::colourTheme:            return { "colour_theme", Form::json, Place::state, "color_theme.json" };
        case Id::graphLayoutSettings:    return { "graph_layout_settings", Form::xml, Place::loginState, "graph_layout.settings", "PROPERTIES" };
        case Id::sessionToken:           return { "session_token", Form::json, Place::data, "token_data.json" };
        case Id::migrationRecords:       return { "migration_records", Form::json, Place::shared, "state/migrations.json" };
        case Id::migrationLog:           return { "migration_log", Form::appendedLines, Place::shared, "state/migrations.log" };
        case Id::migrationLock:          return { "migration_lock", Form::json, Place::shared, "state/migrations.lock" };
        case Id::presetDeletionLog:      return { "preset_deletion_log", Form::json, Place::shared, "preset_deletions.json" };
        case Id::limiterPreset:          return { "limiter_preset", Form::preset, Place::shared, "preset/Limiter/USER/SAFETY_COLUMN/Preset.xml", "PARAMETERS" };
        case Id::graphLayoutPresetFull:  return { "graph_layout_preset_full", Form::preset, Place::shared, "preset/Graphs/USER/FULL/Preset.xml", "GRAPHS_PRESET" };
        case Id::graphLayoutPresetSplit: return { "graph_layout_preset_split", Form::preset, Place::shared, "preset/Graphs/USER/SPLIT/Preset.xml", "GRAPHS_PRESET" };
        case Id::colourPreset:           return { "colour_preset", Form::preset, Place::shared, "preset/Color/USER/COLOR/Preset.xml" };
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
        // Goes through the real-path function, which at present returns the same product folder
        // that getStateDirectory() builds on.
        case Place::loginState: return PathConstants::getProductDirectoryRealPath().getChildFile ("state").getChildFile (place.path);
        case Place::data:       return PathConstants::getDataDirectory().getChildFile (place.path);
        case Place::shared:     return PathConstants::getSharedDirectory().getChildFile (place.path);
    }

    return {};
}

// Ignores the row's folder kind and joins its path to the given directory, so only ids in the
// shared folder give a meaningful result. For migrationLog and /tmp/s it gives
// /tmp/s/state/migrations.log.
juce::File belowShared (Id id, const juce::File& sharedDirectory)
{
    return sharedDirectory.getChildFile (placeOf (id).path);
}

Entry entry (Id id)
{
    const auto place = placeOf (id);
    return { id, place.name, place.form, place.rootTag, file (id) };
}

std::vector<Entry> all()
{
    std::vector<Entry> entries;

    // Needs ids numbered from zero without gaps and count last; the entries then come out in id
    // order.
    for (int i = 0; i < (int) Id::count; ++i)
        entries.push_back (entry ((Id) i));

    return entries;
}
} // namespace KeptFiles
