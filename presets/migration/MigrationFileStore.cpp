/*
 * Keeps the migration records, the log and the lock as files under one shared directory. Every
 * access gets its path from stateFile, which also makes the folder. Records are read, changed in
 * memory and written back whole, so recordCompletion belongs inside the shared lock when several
 * instances may write.
 */
#include "presets/migration/MigrationFileStore.h"

#include "platform/files/PathConstants.h"
#include "platform/files/TextFile.h"
#include "platform/files/WholeFileWriter.h"
#include "platform/text/OutsideText.h"
#include "presets/library/PresetFiles.h"

namespace Migration
{
FileStore::FileStore (const juce::String& name)
    : FileStore (name, PathConstants::getSharedDirectory())
{
}

// Sets up the lock object with its path only; no lock file exists until tryAcquireSharedLock
// succeeds.
FileStore::FileStore (const juce::String& name, const juce::File& shared)
    : productName (name),
      sharedDirectory (shared),
      lock (KeptFiles::belowShared (KeptFiles::Id::migrationLock, shared), name)
{
}

juce::File FileStore::stateFile (KeptFiles::Id id) const
{
    // Although const, this may create the folder on disk, so even a plain query such as
    // isRecordedDone can do so.
    const auto file = KeptFiles::belowShared (id, sharedDirectory);
    if (const auto folder = file.getParentDirectory(); ! folder.isDirectory())
        folder.createDirectory();
    return file;
}

juce::var FileStore::readDoneLog() const
{
    const auto file = stateFile (KeptFiles::Id::migrationRecords);
    return TextFile::parseJson (file, OutsideText::maxFileBytes);
}

bool FileStore::isRecordedDone (const std::string& id) const
{
    const auto records = readDoneLog();
    // The presence of the key is enough; the counts stored under it, failures included, play no
    // part.
    return records.getDynamicObject() != nullptr && records.getDynamicObject()->hasProperty (juce::Identifier (juce::String::fromUTF8 (id.c_str())));
}

void FileStore::recordCompletion (const std::string& id, const Result& result)
{
    const auto file = stateFile (KeptFiles::Id::migrationRecords);
    auto records = readDoneLog();
    // A missing or empty file simply starts a new set of records. One with unreadable content must
    // first be moved aside; if that fails, nothing is recorded and the file stays as it was.
    if (records.getDynamicObject() == nullptr)
    {
        // Someone else's or a damaged file: keep it aside rather than drop what it held.
        if (file.existsAsFile() && file.getSize() > 0 && PresetFiles::keepUnreadableAside (file) == juce::File())
            return;
        records = juce::var (new juce::DynamicObject());
    }

    auto entry = std::make_unique<juce::DynamicObject>();
    entry->setProperty ("completedAt", PresetFiles::currentTimestamp());
    entry->setProperty ("product", productName);
    entry->setProperty ("migrated", result.migrated);
    entry->setProperty ("skipped", result.skipped);
    entry->setProperty ("failed", result.failed);
    // Replaces an earlier entry for the same id and leaves the other migrations' entries in place.
    records.getDynamicObject()->setProperty (juce::Identifier (juce::String::fromUTF8 (id.c_str())), juce::var (entry.release()));

    PresetFiles::writeJson (file, records);
}

void FileStore::appendLog (const std::string& line)
{
    const auto file = stateFile (KeptFiles::Id::migrationLog);
    const auto text = PresetFiles::currentTimestamp() + " [" + productName + "] " + juce::String::fromUTF8 (line.c_str()) + "\r\n";
    WholeFileWriter::append (file, text); // a failure is logged there, and leaves no part of the line
}

bool FileStore::tryAcquireSharedLock()
{
    // Called only for its side effect, the folder that the lock file needs; the returned path is
    // not used.
    stateFile (KeptFiles::Id::migrationLock);
    return lock.tryAcquire();
}

void FileStore::releaseSharedLock()
{
    lock.release();
}
} // namespace Migration
