#pragma once

#include "presets/migration/MigrationDefinition.h"

namespace Migration
{
// Bookkeeping of migration runs: completion records, a log and the lock shared by every instance.
class Store
{
public:
    virtual ~Store() = default;
    virtual bool isRecordedDone (const std::string& id) const = 0;
    virtual void recordCompletion (const std::string& id, const Result& result) = 0;
    virtual void appendLog (const std::string& line) = 0;
    virtual bool tryAcquireSharedLock() = 0;
    virtual void releaseSharedLock() = 0;
};
} // namespace Migration
