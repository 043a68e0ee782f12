#include "presets/migration/MigrationFileStore.h"

#include "platform/PathConstants.h"
#include "platform/text/BoundedJson.h"
#include "platform/text/OutsideText.h"
#include "presets/library/PresetFiles.h"

namespace Migration
{
FileStore::FileStore (const juce::String& name)
    : FileStore (name, PathConstants::getSharedDirectory())
{
}

FileStore::FileStore (const juce::String& name, const juce::File& shared)
    : productName (name),
      sharedDirectory (shared),
      lock (shared.getChildFile ("state").getChildFile ("migrations.lock"), name)
{
}

juce::File FileStore::stateDirectory() const
{
    auto folder = sharedDirectory.getChildFile ("state");
    if (! folder.isDirectory())
        folder.createDirectory();
    return folder;
}

juce::var FileStore::readDoneLog() const
{
    const auto file = stateDirectory().getChildFile ("migrations.json");
    return BoundedJson::parseFile (file, OutsideText::maxFileBytes);
}

bool FileStore::isRecordedDone (const std::string& id) const
{
    const auto records = readDoneLog();
    return records.getDynamicObject() != nullptr && records.getDynamicObject()->hasProperty (juce::Identifier (juce::String::fromUTF8 (id.c_str())));
}

void FileStore::recordCompletion (const std::string& id, const Result& result)
{
    const auto file = stateDirectory().getChildFile ("migrations.json");
    auto records = readDoneLog();
    if (records.getDynamicObject() == nullptr)
    {
        // Someone else's or a damaged file: keep a copy rather than drop what it held.
        if (file.existsAsFile() && file.getSize() > 0 && PresetFiles::keepUnreadableCopy (file) == juce::File())
            return;
        records = juce::var (new juce::DynamicObject());
    }

    auto entry = std::make_unique<juce::DynamicObject>();
    entry->setProperty ("completedAt", PresetFiles::currentTimestamp());
    entry->setProperty ("product", productName);
    entry->setProperty ("migrated", result.migrated);
    entry->setProperty ("skipped", result.skipped);
    entry->setProperty ("failed", result.failed);
    records.getDynamicObject()->setProperty (juce::Identifier (juce::String::fromUTF8 (id.c_str())), juce::var (entry.release()));

    PresetFiles::writeJson (file, records);
}

void FileStore::appendLog (const std::string& line)
{
    const auto file = stateDirectory().getChildFile ("migrations.log");
    const auto text = PresetFiles::currentTimestamp() + " [" + productName + "] " + juce::String::fromUTF8 (line.c_str()) + "\r\n";
    juce::FileOutputStream out (file, 16384);
    if (out.openedOk())
        out.writeText (text, false, false, nullptr);
}

bool FileStore::tryAcquireSharedLock()
{
    stateDirectory();
    return lock.tryAcquire();
}

void FileStore::releaseSharedLock()
{
    lock.release();
}
} // namespace Migration
