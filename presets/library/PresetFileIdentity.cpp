/*
 * Decides which file a save of a named preset writes, and under which UUID and version. planWrite
 * looks up the file that already carries the name, builds the id-token name from that file's UUID
 * and chooses between the two. It changes nothing on disk: the caller writes the plan's target
 * first and only then hands the plan to removeSuperseded. Names come from the shared
 * PresetFileCache, while UUIDs and versions are parsed from the file at each call.
 */
#include "presets/library/PresetFileIdentity.h"

#include "presets/library/PresetFileCache.h"
#include "presets/library/PresetFiles.h"
#include "presets/library/PresetFilenameUtils.h"
#include "presets/library/PresetUuid.h"

namespace PresetFileIdentity
{
juce::String getPresetUuidForWrite (const juce::File& file, const juce::String& preferredUuid)
{
    if (PresetUuid::isValid (preferredUuid))
        return preferredUuid;
    if (const auto own = getPresetUuidFromXmlIfValid (file); own.isNotEmpty())
        return own;
    return PresetUuid::make();
}

juce::String getPresetUuidFromXmlIfValid (const juce::File& file)
{
    if (const auto root = PresetFiles::parseXml (file))
        if (const auto uuid = root->getStringAttribute ("preset_uuid"); PresetUuid::isValid (uuid))
            return uuid;
    return {};
}

int getNextPresetVersion (const juce::File& file)
{
    // Text that is no number counts as 0, so it gives 1 like a missing attribute; "7" gives 8.
    if (const auto root = PresetFiles::parseXml (file); root != nullptr && root->hasAttribute ("version"))
        return root->getStringAttribute ("version").getIntValue() + 1;
    return 1;
}

juce::File findPresetFileByXmlNameInDirectory (const juce::File& folder, const juce::String& name)
{
    for (const auto& file : PresetFiles::listXmlFiles (folder, false))
        if (PresetFileCache::shared().nameAttributeOf (file) == name)
            return file;
    return {};
}

WritePlan planWrite (const juce::File& folder, const juce::String& name, bool keepOtherDuplicate)
{
    WritePlan plan;
    const auto existing = findPresetFileByXmlNameInDirectory (folder, name);
    plan.uuid = getPresetUuidForWrite (existing, {});

    const auto target = folder.getChildFile (PresetFilenameUtils::buildPresetXmlFilenameWithIdToken (name, plan.uuid));
    if (target.getParentDirectory() != folder)
    {
        jassertfalse;
        // The plan goes back with an empty target, so the error has to be looked at before
        // anything is written.
        plan.error = "preset file would leave its folder: " + target.getFullPathName();
        return plan;
    }

    juce::File versionSource;
    if (! existing.existsAsFile() || existing == target)
    {
        plan.target = existing.existsAsFile() ? existing : target;
        versionSource = plan.target;
    }
    else if (! target.existsAsFile())
    {
        // Something that is not a preset file holds the id-token name: keep writing the old file.
        const bool targetFree = ! target.exists() && ! PresetFiles::isSymbolicLink (target);
        plan.target = targetFree ? target : existing;
        plan.superseded = targetFree ? existing : juce::File();
        versionSource = existing;
    }
    else if (! keepOtherDuplicate && getPresetUuidFromXmlIfValid (target) == plan.uuid)
    {
        // Two files carry the same UUID: the id-token one wins and the count goes on from its
        // version, so with 5 there and 3 in the old file the plan says 6.
        plan.target = target;
        plan.superseded = existing;
        versionSource = target;
    }
    else
    {
        plan.target = existing;
        versionSource = existing;
    }

    plan.version = getNextPresetVersion (versionSource);
    plan.uuid = getPresetUuidForWrite (plan.target, plan.uuid);
    return plan;
}

void removeSuperseded (const WritePlan& plan)
{
    // Without the comparison with the target a plan could delete the document just written.
    if (plan.superseded != juce::File() && plan.superseded != plan.target && PresetFiles::isRegularFile (plan.superseded))
        plan.superseded.deleteFile();
}
} // namespace PresetFileIdentity
