/*
 * Implements a lock between instances as a file whose age tells whether it still counts and whose
 * token tells who wrote it. Acquiring removes a stale file and then creates a new one; releasing
 * deletes the file only if the token matches. Nothing renews the file's time, so work under the
 * lock has to end before the stale limit.
 */
#include "presets/library/SharedLockFile.h"

#include "platform/files/TextFile.h"
#include "platform/files/WholeFileWriter.h"
#include "platform/text/BoundedJson.h"
#include "presets/library/PresetUuid.h"
#include "presets/library/PresetFiles.h"

#include <chrono>
#include <filesystem>

namespace
{
std::filesystem::path toPath (const juce::File& file)
{
    return std::filesystem::path (file.getFullPathName().toStdString());
}
} // namespace

SharedLockFile::SharedLockFile (const juce::File& lockFile, const juce::String& ownerName)
    : file (lockFile), owner (ownerName)
{
}

SharedLockFile::~SharedLockFile()
{
    release();
}

// Judges by file time alone and cannot recognise our own file, so tryAcquire tests "held" before
// it gets here. A time that cannot be read counts as not held.
bool SharedLockFile::isHeldByAnother() const
{
    std::error_code error;
    const auto modified = std::filesystem::last_write_time (toPath (file), error);
    if (error)
        return false;
    const auto age = std::chrono::duration<double> (std::filesystem::file_time_type::clock::now() - modified).count();
    // At 540 seconds the age is 9 minutes and the lock holds; at 600 it is 10 and stale. A
    // negative age means a time in the future.
    return age >= 0.0 && age / 60.0 < staleAfterMinutes;
}

bool SharedLockFile::tryAcquire()
{
    if (held)
        return true;

    // Cleared on each try, so an empty text after a refusal tells acquireWithin that waiting may
    // help.
    writeError.clear();
    file.getParentDirectory().createDirectory();

    std::error_code error;
    // symlink_status does not follow links, so a link in the lock's place is seen as such and
    // refused, like a folder.
    const auto status = std::filesystem::symlink_status (toPath (file), error);
    if (std::filesystem::exists (status))
    {
        if (! std::filesystem::is_regular_file (status) || isHeldByAnother())
            return false;
        std::filesystem::remove (toPath (file), error);
    }
    return createExclusively();
}

bool SharedLockFile::createExclusively()
{
    // A new token for every acquisition, so a file left from an earlier one never matches.
    token = PresetUuid::make();
    auto content = std::make_unique<juce::DynamicObject>();
    content->setProperty ("product", owner);
    content->setProperty ("acquiredAt", PresetFiles::currentTimestamp());
    content->setProperty ("token", token);
    const auto text = BoundedJson::toText (juce::var (content.release())).replace ("\r\n", "\n").replace ("\n", "\r\n");
    if (const auto created = WholeFileWriter::create (file, text.toRawUTF8(), text.getNumBytesAsUTF8()); created.failed())
    {
        // Another instance that made it first holds the lock; with no file there, none could be written.
        writeError = file.exists() ? juce::String() : created.getErrorMessage();
        return false;
    }

    held = true;
    return true;
}

void SharedLockFile::release()
{
    if (! held)
        return;
    // Cleared before the file is looked at, so the lock counts as given up even if the file has to
    // stay.
    held = false;

    if (! PresetFiles::isRegularFile (file))
        return;

    // A file that cannot be read is not the one this instance wrote: it stays.
    const auto content = TextFile::parseJson (file);
    // After a long hold another instance may have replaced the file; its token differs and its
    // lock survives.
    if (content.getDynamicObject() != nullptr && content.getProperty ("token", {}).toString() == token)
        file.deleteFile();
}

bool SharedLockFile::acquireWithin (int milliseconds)
{
    // A negative time counts as zero, and the loop still makes one try before it looks at the
    // deadline.
    const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) std::max (0, milliseconds);
    while (! tryAcquire())
    {
        if (writeError.isNotEmpty() || juce::Time::getMillisecondCounter() >= deadline)
            return false;
        juce::Thread::sleep (50);
    }
    return true;
}
