#include "presets/library/PresetDeletion.h"

#include "presets/library/PresetDeletionManifest.h"
#include "presets/library/PresetFiles.h"
#include "presets/library/PresetDescription.h"
#include "presets/library/PresetService.h"

namespace
{
bool isOnFactorySide (const juce::String& path)
{
    return path.contains ("/FACTORY/") || path.contains ("\\FACTORY\\");
}

bool isInsideUserRoot (const juce::File& file, const PresetLocations& locations)
{
    for (const auto& root : locations.userRoots())
        if (PresetFiles::liesInside (file, root))
            return true;
    return false;
}

juce::String presetNameOf (const juce::File& file)
{
    if (const auto root = PresetFiles::parseXml (file); root != nullptr && root->hasAttribute ("name"))
        return root->getStringAttribute ("name");
    return file.getFileNameWithoutExtension();
}

void logRemoved (const juce::String& uuid, const PresetLocations& locations, PresetDeletion::Outcome& outcome)
{
    if (uuid.isEmpty())
        return;
    if (const auto logged = PresetDeletionManifest::logDeletion (uuid, locations.sharedDirectory); logged.failed())
        outcome.logError = logged.getErrorMessage();
    else
        outcome.loggedUuids.add (uuid);
}
} // namespace

PresetDeletion::Refusal PresetDeletion::check (const PresetInfo& info, const PresetLocations& locations)
{
    if (info.isFactory || isOnFactorySide (info.filePath))
        return Refusal::factoryPreset;
    if (info.parameterGroup.equalsIgnoreCase ("MOOD_PRESET"))
        return Refusal::moodPreset;
    if (! info.filePath.contains ("/USER/") && ! info.filePath.contains ("\\USER\\"))
        return Refusal::notUserPreset;

    const juce::File file (info.filePath);
    if (! file.existsAsFile() && ! PresetFiles::isSymbolicLink (file))
        return Refusal::notFound;
    if (! PresetFiles::isRegularFile (file) || ! isInsideUserRoot (file, locations))
        return Refusal::notUserPreset;
    return Refusal::none;
}

juce::File PresetDeletion::findTwin (const juce::File& presetFile, const PresetLocations& locations)
{
    const auto twinGroup = PresetService::twinGroupFor (PresetDescription::parameterGroupFromPath (presetFile));
    if (twinGroup.isEmpty())
        return {};

    const auto name = presetNameOf (presetFile);
    for (const auto& candidate : PresetFiles::listXmlFiles (locations.limiter.userRoot.getChildFile (twinGroup), false))
        if (presetNameOf (candidate) == name)
            return isInsideUserRoot (candidate, locations) ? candidate : juce::File();
    return {};
}

PresetDeletion::Outcome PresetDeletion::deletePreset (const PresetInfo& info, const PresetLocations& locations)
{
    Outcome outcome;
    outcome.refusal = check (info, locations);
    if (outcome.refusal != Refusal::none)
        return outcome;

    const juce::File file (info.filePath);
    const bool isStagePreset = PresetService::isLimiterStageGroup (info.parameterGroup);
    const auto twin = isStagePreset ? findTwin (file, locations) : juce::File();
    const auto uuid = PresetDeletionManifest::extractUuidFromPreset (file);
    const auto twinUuid = PresetDeletionManifest::extractUuidFromPreset (twin);

    if (! file.deleteFile() || file.existsAsFile())
    {
        outcome.deleteFailed = true;
        return outcome;
    }
    outcome.deletedFile = file;
    logRemoved (uuid, locations, outcome);

    if (twin.existsAsFile())
    {
        outcome.twinFile = twin;
        if (twin.deleteFile() && ! twin.existsAsFile())
            logRemoved (twinUuid, locations, outcome);
        else
            outcome.twinDeleteFailed = true;
    }
    return outcome;
}
