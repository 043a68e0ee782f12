#include "presets/library/PresetDeletionManifest.h"

#include "platform/files/KeptFiles.h"
#include "platform/files/PathConstants.h"
#include "platform/files/TextFile.h"
#include "platform/text/OutsideText.h"
#include "presets/library/PresetFiles.h"
#include "presets/library/SharedLockFile.h"

namespace PresetDeletionManifest
{
namespace
{
constexpr int lockWaitMs = 2000;

juce::Result readLog (const juce::File& logFile, juce::var& root)
{
    root = juce::var (new juce::DynamicObject());
    if (! logFile.exists())
        return juce::Result::ok();
    if (! PresetFiles::isRegularFile (logFile))
        return juce::Result::fail ("the deletion log is not a file: " + logFile.getFullPathName());

    if (const auto parsed = TextFile::parseJson (logFile, OutsideText::maxFileBytes); parsed.getDynamicObject() != nullptr)
    {
        root = parsed;
        return juce::Result::ok();
    }

    if (PresetFiles::keepUnreadableAside (logFile) == juce::File())
        return juce::Result::fail ("cannot keep the unreadable deletion log aside: " + logFile.getFullPathName());
    return juce::Result::ok();
}
} // namespace

juce::String extractUuidFromPreset (const juce::File& presetFile)
{
    if (const auto root = PresetFiles::parseXml (presetFile))
        return root->getStringAttribute ("preset_uuid");
    return {};
}

juce::File lockFileFor (const juce::File& sharedDirectory)
{
    return KeptFiles::belowShared (KeptFiles::Id::migrationLock, sharedDirectory);
}

juce::Result logDeletion (const juce::String& uuid)
{
    return logDeletion (uuid, PathConstants::getSharedDirectory());
}

juce::Result logDeletion (const juce::String& uuid, const juce::File& sharedDirectory)
{
    if (uuid.isEmpty())
        return juce::Result::ok();

    SharedLockFile lock (lockFileFor (sharedDirectory), "Brisolan Limiter");
    if (! lock.acquireWithin (lockWaitMs))
        return juce::Result::fail (lock.getWriteError().isNotEmpty() ? lock.getWriteError()
                                                                     : "the shared lock is held by another instance; " + uuid + " was not logged");

    const auto logFile = KeptFiles::belowShared (KeptFiles::Id::presetDeletionLog, sharedDirectory);
    juce::var root;
    if (auto read = readLog (logFile, root); read.failed())
        return read;

    auto uuids = root.getProperty ("deleted_uuids", {});
    if (! uuids.isArray())
        uuids = juce::Array<juce::var>();
    for (const auto& logged : *uuids.getArray())
        if (logged.toString() == uuid)
            return juce::Result::ok();
    uuids.append (uuid);

    auto times = root.getProperty ("deleted_at", {});
    if (times.getDynamicObject() == nullptr)
        times = juce::var (new juce::DynamicObject());
    times.getDynamicObject()->setProperty (uuid, PresetFiles::currentTimestamp());

    auto* object = root.getDynamicObject();
    object->setProperty ("deleted_uuids", uuids);
    object->setProperty ("deleted_at", times);

    sharedDirectory.createDirectory();
    return PresetFiles::writeJson (logFile, root);
}
} // namespace PresetDeletionManifest
