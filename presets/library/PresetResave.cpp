/*
 * Turns away presets that may not be overwritten, then rewrites the rest by kind. Factory and
 * colour presets stop at once, graph layouts are handed to PresetService, and full-state and group
 * presets are written here after a check of their path. An Outcome is passed by value through the
 * helpers and gathers kind, key, version and count on the way, so a failure still shows what was
 * settled before it.
 */
#include "presets/library/PresetResave.h"

#include "presets/library/PresetFileIdentity.h"
#include "presets/library/PresetFiles.h"
#include "presets/library/PresetParameterGroups.h"

namespace
{
// A path where nothing exists is accepted as long as it lies inside a user root, so a deleted
// preset can be written again. Whatever does exist there must be a regular file. The link test
// stands beside exists() because exists() can answer false for a link whose target is gone.
bool isWritableUserFile (const juce::File& file, const PresetLocations& locations)
{
    if (file.exists() || PresetFiles::isSymbolicLink (file))
        if (! PresetFiles::isRegularFile (file))
            return false;

    for (const auto& root : locations.userRoots())
        if (PresetFiles::liesInside (file, root))
            return true;
    return false;
}

PresetResave::Outcome failed (PresetResave::Outcome outcome, PresetResave::Error error, const juce::String& message = {})
{
    outcome.error = error;
    outcome.errorMessage = message;
    return outcome;
}

PresetResave::Outcome resaveFullState (const PresetInfo& info, const juce::File& file, juce::AudioProcessorValueTreeState& state,
                                       PresetResave::Outcome outcome)
{
    outcome.kind = PresetResave::Kind::fullState;
    // Version and identity are worked out from the file about to be replaced, so both calls must
    // come before writeXml.
    const auto version = PresetFileIdentity::getNextPresetVersion (file);
    const auto uuid = PresetFileIdentity::getPresetUuidForWrite (file, info.presetUuid);

    int savedCount = 0;
    const auto document = PresetService::buildFullStateDocument (info.name, info.description, version, uuid, state, savedCount);
    if (document == nullptr)
        return failed (outcome, PresetResave::Error::xmlFailed);
    if (const auto written = PresetFiles::writeXml (file, *document); written.failed())
        return failed (outcome, PresetResave::Error::writeFailed, written.getErrorMessage());

    // Filled in only after the write, so a failed write reports version 0 and count 0.
    outcome.version = version;
    outcome.savedCount = savedCount;
    return outcome;
}

PresetResave::Outcome resaveGroup (const PresetInfo& info, const juce::File& file, juce::AudioProcessorValueTreeState& state,
                                   const PresetLocations& locations, PresetResave::Outcome outcome)
{
    const auto group = info.parameterGroup.toUpperCase();
    outcome.lookupKey = PresetResave::lookupKeyFor (group);
    const auto parameterIds = PresetParameterGroups::PresetParameterGroupManager::getParameterGroup (outcome.lookupKey).parameterIds;
    if (parameterIds.empty())
        return failed (outcome, PresetResave::Error::noParametersForGroup);

    PresetService::GroupBody body;
    body.name = info.name;
    body.description = info.description;
    body.category = group;
    body.lookupId = group;
    body.profileKey = outcome.lookupKey;
    // The test is case-sensitive and relies on lookupKeyFor lowering limiter-stage ids only:
    // "simple_l2" matches, "simple_l1" and "SOFT_MVP2" do not.
    body.forceStage2Enabled = outcome.lookupKey.contains ("l2");

    const auto version = PresetFileIdentity::getNextPresetVersion (file);
    const auto uuid = PresetFileIdentity::getPresetUuidForWrite (file, info.presetUuid);
    int savedCount = 0;
    const auto document = PresetService::buildGroupDocument (body, parameterIds, version, uuid, state, savedCount);
    // Leaves before the write, so when no parameter was saved the old file stays as it was.
    if (savedCount == 0)
        return failed (outcome, PresetResave::Error::noValidParameters);
    if (const auto written = PresetFiles::writeXml (file, *document); written.failed())
        return failed (outcome, PresetResave::Error::writeFailed, written.getErrorMessage());

    outcome.version = version;
    outcome.savedCount = savedCount;
    // The twin follows only once the preset itself is on disk. Its result is kept apart in
    // outcome.twin, so a twin that fails leaves this outcome a success and callers must look at
    // both.
    if (const auto twinKey = PresetResave::twinKeyFor (outcome.lookupKey); twinKey.isNotEmpty())
        outcome.twin = PresetService::saveSyncedLimiterPreset (info.name, outcome.lookupKey, twinKey, state, locations.limiter);
    return outcome;
}
} // namespace

juce::String PresetResave::lookupKeyFor (const juce::String& group)
{
    return PresetService::isLimiterStageGroup (group) ? group.toLowerCase() : group;
}

// Swaps the stage suffix: "simple_l1" loses its last three characters and becomes "simple_l2", and
// the reverse. It expects the key from lookupKeyFor, since upper-case ids match no family. An
// empty answer means there is no twin.
juce::String PresetResave::twinKeyFor (const juce::String& lookupKey)
{
    const bool isFamily = lookupKey.upToFirstOccurrenceOf ("_", false, false) == "ixen" || lookupKey.startsWith ("ixen_pass1_")
                       || lookupKey.startsWith ("simple_") || lookupKey.startsWith ("standard_") || lookupKey.startsWith ("enhanced_");
    if (! isFamily)
        return {};
    if (lookupKey.endsWith ("_l1"))
        return lookupKey.dropLastCharacters (3) + "_l2";
    if (lookupKey.endsWith ("_l2"))
        return lookupKey.dropLastCharacters (3) + "_l1";
    return {};
}

PresetResave::Outcome PresetResave::resave (const PresetInfo& info, juce::AudioProcessorValueTreeState& state, const PresetLocations& locations)
{
    Outcome outcome;
    if (info.isFactory)
        return failed (outcome, Error::factoryPreset);

    if (info.parameterGroup == "COLOR")
    {
        outcome.kind = Kind::colour;
        return failed (outcome, Error::colourPreset);
    }

    // This route goes by name and panel and does not use info.filePath, which is why it can come
    // before the path check.
    if (info.parameterGroup == "GRAPHS_FULL" || info.parameterGroup == "GRAPHS_SPLIT")
    {
        outcome.kind = Kind::graphs;
        const auto panel = info.parameterGroup == "GRAPHS_SPLIT" ? PresetService::GraphPanel::split : PresetService::GraphPanel::full;
        outcome.graphs = PresetService::saveGraphsPreset (locations, info.name, info.description, panel, state);
        outcome.version = outcome.graphs.version;
        return outcome.graphs.succeeded() ? outcome : failed (outcome, Error::writeFailed, outcome.graphs.errorMessage);
    }

    const juce::File file (info.filePath);
    if (! isWritableUserFile (file, locations))
        return failed (outcome, Error::notUserPreset);
    // A missing file passes the check above, and its folder may be missing as well.
    file.getParentDirectory().createDirectory();

    if (info.parameterGroup == "FULL_STATE")
        return resaveFullState (info, file, state, outcome);
    return resaveGroup (info, file, state, locations, outcome);
}
