/*
 * Empties the "SOFT_COLUMN" user folder through two runs that share the folder checks, the search
 * for newer copies and the result counting. The stale-copies run deletes sources that already have
 * a newer copy; the move rewrites the others with a new category and a raised version, then
 * deletes them. That raised version is how a later run recognises a copy whose source could not be
 * deleted. Either run tries to remove the source folder only after a pass without failures.
 */
#include "presets/migration/SoftColumnPresets.h"

#include "presets/library/PresetUuid.h"
#include "presets/library/PresetFiles.h"
#include "presets/library/PresetFilenameUtils.h"

#include <cstdlib>
#include <filesystem>

namespace Migration::SoftColumnPresets
{
namespace
{
juce::File presetFolder (const juce::File& shared)
{
    return shared.getChildFile ("preset");
}

// A folder we may work in: a real folder (not a link) whose real path lies in the preset library.
bool isLibraryFolder (const juce::File& folder, const juce::File& shared)
{
    return folder.isDirectory() && ! PresetFiles::isSymbolicLink (folder) && PresetFiles::liesInside (folder, presetFolder (shared));
}

// Asked directly before each preset file is deleted, not only when the folder is listed, because
// the file may have been replaced in between.
bool mayDelete (const juce::File& file, const juce::File& shared)
{
    return PresetFiles::isRegularFile (file) && PresetFiles::liesInside (file, presetFolder (shared));
}

int versionOf (const juce::XmlElement& root)
{
    // `atoi` reads leading digits only: "3.7" gives 3 and "abc" gives 0, while a missing attribute
    // counts as version 1.
    return root.hasAttribute ("version") ? std::atoi (root.getStringAttribute ("version").toRawUTF8()) : 1;
}

juce::String decimal (int value)
{
    return juce::String (value);
}

// Each call raises exactly one counter, adds one log line and advances the progress by one step.
// `skipped` matters only when `ok` is true.
void record (Result& result, bool ok, bool skipped, const juce::String& line, Progress& progress)
{
    if (! ok)
        ++result.failed;
    else if (skipped)
        ++result.skipped;
    else
        ++result.migrated;
    result.log.push_back (line.toStdString());
    progress.advance();
}

// The destination of a moved file: its own name, unless a different preset already lives there.
juce::File destinationFor (const juce::File& source, const juce::XmlElement& root, const juce::File& targetFolder)
{
    const auto sameName = targetFolder.getChildFile (source.getFileName());
    // A link whose target is gone reports as not existing, so links are asked about separately;
    // otherwise its name would pass as free.
    if (! sameName.exists() && ! PresetFiles::isSymbolicLink (sameName))
        return sameName;

    // The same non-empty uuid means an earlier copy of this preset, which may be overwritten:
    // `moveOne` has already ruled out a copy with a higher version. Anything else under that name
    // is kept, and the moved file gets a new name.
    const auto uuid = root.getStringAttribute ("preset_uuid");
    if (PresetFiles::isRegularFile (sameName) && uuid.isNotEmpty())
        if (const auto existing = PresetFiles::parseXml (sameName); existing != nullptr && existing->getStringAttribute ("preset_uuid") == uuid)
            return sameName;

    const auto name = root.hasAttribute ("name") ? root.getStringAttribute ("name")
                                                 : PresetFilenameUtils::stripIdToken (source.getFileNameWithoutExtension());
    // Each turn makes a new id, so a name that is already taken only costs another try.
    for (;;)
    {
        const auto fresh = targetFolder.getChildFile (PresetFilenameUtils::buildPresetXmlFilenameWithIdToken (name, PresetUuid::make()));
        if (! fresh.exists())
            return fresh;
    }
}

// Returns the log line and reports the outcome through the flags. Both stay false on every failure
// return, and the source is deleted only once a newer copy exists or the new file has been
// written.
juce::String moveOne (const juce::File& source, const juce::File& shared, bool& ok, bool& skipped)
{
    ok = false;
    skipped = false;
    auto root = PresetFiles::parseXml (source);
    if (root == nullptr)
        return "failed: not valid XML: " + source.getFullPathName();

    // A value of 0.5 or "1" picks "SOFT_MVP2"; 0.49, a missing attribute or text such as "off",
    // which reads as 0, picks "SOFT_LEGACY".
    const char* category = root->hasAttribute ("softSafetyAlgorithm") && root->getStringAttribute ("softSafetyAlgorithm").getDoubleValue() >= 0.5
                             ? "SOFT_MVP2"
                             : "SOFT_LEGACY";
    const auto target = targetDirectory (category, shared);
    // The result of `createDirectory` is not looked at here: the check below decides, and it also
    // turns away a target that is a link.
    if (! target.isDirectory() && ! PresetFiles::isSymbolicLink (target))
        target.createDirectory();
    if (! isLibraryFolder (target, shared))
        return "failed: cannot create " + target.getFullPathName();

    // The copy must outrank its source: version 4 becomes 5, and a missing version, which
    // `versionOf` reads as 1, becomes 2.
    const auto newVersion = root->hasAttribute ("version") ? versionOf (*root) + 1 : 2;

    int copyVersion = 0;
    // The move is offered every source file, including those with a newer copy, so this check
    // keeps an older source from replacing a preset that was migrated before.
    if (const auto copy = newerCopyOf (source, copyVersion, shared); copy.existsAsFile())
    {
        if (mayDelete (source, shared) && source.deleteFile())
        {
            ok = skipped = true;
            return "skipped: newer copy (v" + decimal (copyVersion) + ") already migrated (" + source.getFileName() + ")";
        }
        return "failed: newer copy (v" + decimal (copyVersion) + ") exists but could not delete stale " + source.getFullPathName();
    }

    root->setAttribute ("category", category);
    root->setAttribute ("parameterGroupId", category);
    // Replaced only where it is present; a preset without the attribute does not gain one.
    if (root->hasAttribute ("lookupId"))
        root->setAttribute ("lookupId", category);
    root->setAttribute ("version", newVersion);
    root->setAttribute ("client_updated_at", PresetFiles::currentTimestamp());

    const auto destination = destinationFor (source, *root, target);
    if (PresetFiles::writeXml (destination, *root).failed())
        return "failed: cannot write " + destination.getFullPathName();

    // Deleting comes after the successful write, so the preset exists in at least one folder
    // throughout. If the delete fails, a source with a "preset_uuid" is found by `newerCopyOf` on
    // the next run and treated as stale.
    if (! mayDelete (source, shared) || ! source.deleteFile())
        return "failed: written to " + juce::String (category) + " but could not delete " + source.getFullPathName();

    ok = true;
    auto line = "moved " + source.getFileName() + " -> " + category + " (v" + decimal (newVersion) + ")";
    if (destination.getFileName() != source.getFileName())
        line << " as " << destination.getFileName();
    return line;
}
} // namespace

juce::File sourceDirectory (const juce::File& shared)
{
    return presetFolder (shared).getChildFile ("Limiter/USER/SOFT_COLUMN");
}

juce::File targetDirectory (const char* category, const juce::File& shared)
{
    return presetFolder (shared).getChildFile ("Limiter/USER").getChildFile (category);
}

std::vector<juce::File> sourceFiles (const juce::File& shared)
{
    const auto folder = sourceDirectory (shared);
    if (! isLibraryFolder (folder, shared))
        return {};
    return PresetFiles::listXmlFiles (folder, false);
}

juce::File newerCopyOf (const juce::File& source, int& version, const juce::File& shared)
{
    version = 0;
    const auto root = PresetFiles::parseXml (source);
    if (root == nullptr)
        return {};
    const auto uuid = root->getStringAttribute ("preset_uuid");
    // Without a uuid nothing ties a copy to its source, so the file counts as not yet migrated.
    if (uuid.isEmpty())
        return {};
    const auto sourceVersion = versionOf (*root);

    for (const char* category : { "SOFT_LEGACY", "SOFT_MVP2" })
    {
        const auto folder = targetDirectory (category, shared);
        if (! isLibraryFolder (folder, shared))
            continue;
        for (const auto& candidate : PresetFiles::listXmlFiles (folder, false))
        {
            const auto copy = PresetFiles::parseXml (candidate);
            if (copy == nullptr || copy->getStringAttribute ("preset_uuid") != uuid)
                continue;
            // Strictly higher: a copy at version 3 does not make a source at version 3 stale. The
            // first match is returned, even if a later file has a higher version still.
            if (const auto copyVersion = versionOf (*copy); copyVersion > sourceVersion)
            {
                version = copyVersion;
                return candidate;
            }
        }
    }
    return {};
}

void removeSourceDirIfEmpty (const juce::File& shared, std::vector<std::string>* log)
{
    const auto folder = sourceDirectory (shared);
    if (! isLibraryFolder (folder, shared))
        return;

    const auto path = std::filesystem::path (folder.getFullPathName().toStdString());
    // Entries are gathered before anything is deleted, so a visible entry met late in the listing
    // leaves the hidden ones untouched.
    std::vector<std::filesystem::path> hidden;
    std::error_code error;
    for (std::filesystem::directory_iterator it (path, error), end; ! error && it != end; it.increment (error))
    {
        // Tests only the start of the name: ".cache" is gathered, while "a.xml" ends the function.
        if (it->path().filename().string().rfind ('.', 0) != 0)
            return;
        hidden.push_back (it->path());
    }
    // After a listing error the folder may hold entries that were not seen, so nothing is removed.
    if (error)
        return;

    const auto note = [log] (const juce::String& line) {
        if (log != nullptr)
            log->push_back (line.toStdString());
    };

    // remove_all never follows links: a linked entry is removed, not what it points at.
    for (const auto& entry : hidden)
        if (std::filesystem::remove_all (entry, error) != static_cast<std::uintmax_t> (-1) && ! error)
            note ("removed hidden entry " + juce::String (entry.filename().string()));

    // `remove` deletes a directory only when it is empty, so the folder stays if a hidden entry
    // could not be removed or a file has arrived meanwhile.
    if (std::filesystem::remove (path, error) && ! error)
        note ("removed folder " + folder.getFullPathName());
}

int detectStaleCopies (const juce::File& shared)
{
    int count = 0;
    for (const auto& file : sourceFiles (shared))
    {
        int version = 0;
        if (newerCopyOf (file, version, shared).existsAsFile())
            ++count;
    }
    return count;
}

Result runStaleCopies (Progress& progress, const juce::File& shared)
{
    Result result;
    for (const auto& file : sourceFiles (shared))
    {
        int copyVersion = 0;
        const auto copy = newerCopyOf (file, copyVersion, shared);
        if (! copy.existsAsFile())
            continue;

        // Recorded as skipped, not migrated, because the preset itself was moved earlier; the
        // notification set up in `registerAllMigrations` relies on this counter.
        if (mayDelete (file, shared) && file.deleteFile())
            record (result, true, true,
                    "removed stale copy " + file.getFileName() + " (v" + decimal (copyVersion) + " already in "
                        + copy.getParentDirectory().getFileName() + ")",
                    progress);
        else
            record (result, false, false, "failed: could not delete stale copy " + file.getFullPathName(), progress);
    }

    // Sources without a newer copy may still be there; the removal then finds a visible entry and
    // leaves the folder alone.
    if (result.failed == 0)
        removeSourceDirIfEmpty (shared, &result.log);
    return result;
}

// The complement of `detectStaleCopies`: with 5 source files of which 2 have a newer copy, that
// one gives 2 and this one 3. Files that do not parse or lack a uuid are counted here.
int detectPresetsToMove (const juce::File& shared)
{
    int count = 0;
    for (const auto& file : sourceFiles (shared))
    {
        int version = 0;
        if (! newerCopyOf (file, version, shared).existsAsFile())
            ++count;
    }
    return count;
}

Result runMove (Progress& progress, const juce::File& shared)
{
    Result result;
    if (! isLibraryFolder (sourceDirectory (shared), shared))
        return result;

    for (const auto& file : sourceFiles (shared))
    {
        bool ok = false, skipped = false;
        const auto line = moveOne (file, shared, ok, skipped);
        record (result, ok, skipped, line, progress);
    }

    // A failed move leaves its source behind, so the folder is kept for another run.
    if (result.failed == 0)
        removeSourceDirIfEmpty (shared, &result.log);
    return result;
}

Definition makeStaleCopiesDefinition (const juce::File& shared)
{
    Definition definition;
    definition.id = "2026-09-soft-column-stale-copies-v1";
    definition.titleKey = "migration_soft_column_stale_title";
    definition.descriptionKey = "migration_soft_column_stale_description";
    definition.mode = 0;
    definition.scope = 1;
    // The folder is captured by value because the definition outlives the reference passed in.
    definition.detect = [shared] { return detectStaleCopies (shared); };
    definition.run = [shared] (Progress& progress) { return runStaleCopies (progress, shared); };
    return definition;
}

Definition makeDefinition (std::function<bool()> isSignedIn, std::function<void()> requestSignIn, const juce::File& shared)
{
    Definition definition;
    definition.id = "2026-09-soft-column-presets-v1";
    definition.titleKey = "migration_soft_column_title";
    definition.descriptionKey = "migration_soft_column_description";
    // Mode 2 lies outside the automatic passes, which take modes 0 and 1.
    definition.mode = 2;
    definition.scope = 1;

    Precondition signedIn;
    signedIn.isMet = std::move (isSignedIn);
    signedIn.needsKey = "migration_needs_sign_in";
    signedIn.actionKey = "migration_action_sign_in";
    signedIn.action = std::move (requestSignIn);
    definition.preconditions.push_back (std::move (signedIn));

    definition.detect = [shared] { return detectPresetsToMove (shared); };
    definition.run = [shared] (Progress& progress) { return runMove (progress, shared); };
    return definition;
}
} // namespace Migration::SoftColumnPresets
