#pragma once

#include "platform/files/KeptFiles.h"
#include "presets/library/SharedLockFile.h"
#include "presets/migration/MigrationStore.h"

#include <juce_core/juce_core.h>

namespace Migration
{
// The store in the shared folder's "state" folder: "migrations.json" (completion records),
// "migrations.log" (appended lines) and "migrations.lock" (the shared lock).
class FileStore : public Store
{
public:
    explicit FileStore (const juce::String& productName);
    FileStore (const juce::String& productName, const juce::File& sharedDirectory);

    bool isRecordedDone (const std::string& id) const override;
    void recordCompletion (const std::string& id, const Result& result) override;
    void appendLog (const std::string& line) override;
    bool tryAcquireSharedLock() override;
    void releaseSharedLock() override;

    // The store's file in the shared "state" folder, that folder created when missing.
    juce::File stateFile (KeptFiles::Id id) const;

    // The parsed "migrations.json", or void when it is missing or not JSON.
    juce::var readDoneLog() const;

    const juce::String productName;

private:
    juce::File sharedDirectory;
    SharedLockFile lock;
};
} // namespace Migration
