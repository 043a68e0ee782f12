#pragma once

#include "platform/files/PathConstants.h"
#include "presets/migration/MigrationDefinition.h"

#include <juce_core/juce_core.h>

// Moving the presets of the retired "SOFT_COLUMN" user folder into "SOFT_LEGACY" or "SOFT_MVP2", by the
// soft-safety algorithm each one uses. Every function takes the shared folder it works below.
namespace Migration::SoftColumnPresets
{
juce::File sourceDirectory (const juce::File& sharedDirectory = PathConstants::getSharedDirectory());
juce::File targetDirectory (const char* category, const juce::File& sharedDirectory = PathConstants::getSharedDirectory());

// Preset files directly in the source folder, in listing order; hidden files and links are passed over.
std::vector<juce::File> sourceFiles (const juce::File& sharedDirectory = PathConstants::getSharedDirectory());

// The migrated copy of the same "preset_uuid" with a higher version ("SOFT_LEGACY" searched first),
// or an empty file; `version` receives the copy's version, 0 when there is none.
juce::File newerCopyOf (const juce::File& source, int& version, const juce::File& sharedDirectory = PathConstants::getSharedDirectory());

// Deletes the source folder when only hidden entries remain; every removal is added to `log`.
void removeSourceDirIfEmpty (const juce::File& sharedDirectory = PathConstants::getSharedDirectory(),
                             std::vector<std::string>* log = nullptr);

int detectStaleCopies (const juce::File& sharedDirectory);
Result runStaleCopies (Progress& progress, const juce::File& sharedDirectory);
int detectPresetsToMove (const juce::File& sharedDirectory);
Result runMove (Progress& progress, const juce::File& sharedDirectory);

// "2026-09-soft-column-stale-copies-v1": automatic, deletes sources that already have a newer copy.
Definition makeStaleCopiesDefinition (const juce::File& sharedDirectory = PathConstants::getSharedDirectory());

// "2026-09-soft-column-presets-v1": on request and only while signed in, moves every source preset.
Definition makeDefinition (std::function<bool()> isSignedIn, std::function<void()> requestSignIn,
                           const juce::File& sharedDirectory = PathConstants::getSharedDirectory());
} // namespace Migration::SoftColumnPresets
