/*
 * Writes manual pages as uniquely named HTML files into a folder of the current user. write joins
 * two halves: nameFor picks the path, and make checks the folder, removes old copies, converts the
 * line ends and hands the bytes to WholeFileWriter. The folder check runs before the deletion and
 * the writing, so neither happens in a directory that fails it.
 */
#include "update/ManualCopies.h"

#include "platform/files/KeptFiles.h"
#include "platform/files/WholeFileWriter.h"

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace ManualCopies
{
namespace
{
constexpr juce::int64 maximumAgeMs = 24 * 60 * 60 * 1000;

bool isPrivateDirectory (const juce::File& dir)
{
    struct stat info {};
    // lstat reports on a symbolic link itself, so a link with this name fails S_ISDIR below; stat
    // would have described its target.
    if (lstat (dir.getFullPathName().toRawUTF8(), &info) != 0)
        return false;
    return S_ISDIR (info.st_mode) && info.st_uid == getuid();
}

void removeOldCopies (const juce::File& dir)
{
    const auto cutoff = juce::Time::getCurrentTime() - juce::RelativeTime::milliseconds (maximumAgeMs);
    for (const auto& f : dir.findChildFiles (juce::File::findFiles, false, "BrisolanLimiter_UserManual_*.html",
                                             juce::File::FollowSymlinks::no))
        if (f.getLastModificationTime() < cutoff)
            f.deleteFile();
}
} // namespace

juce::File folder()
{
    return KeptFiles::file (KeptFiles::Id::manualCopy).getParentDirectory();
}

bool ensurePrivateFolder()
{
    const auto dir = folder();
    dir.getParentDirectory().createDirectory();
    // EEXIST is the normal case after the first run. What already stands there is judged by the
    // next check.
    if (mkdir (dir.getFullPathName().toRawUTF8(), 0700) != 0 && errno != EEXIST)
        return false;
    if (! isPrivateDirectory (dir))
        return false;
    // mkdir leaves an existing folder's mode alone, and the umask can narrow a new one's, so the
    // mode is set explicitly.
    return chmod (dir.getFullPathName().toRawUTF8(), 0700) == 0;
}

juce::String withCrLf (const juce::String& text)
{
    // Folding to LF first keeps an existing pair from becoming CR CR LF: "a\r\nb\n" turns into
    // "a\nb\n" and then "a\r\nb\r\n".
    return text.replace ("\r\n", "\n").replace ("\n", "\r\n");
}

juce::File nameFor (const juce::String& code, const juce::String& kind)
{
    // The code reaches the name only as plain letters (it comes from our own list, but a name is no place
    // for anything else).
    const auto safeCode = code.retainCharacters ("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789");
    return folder().getChildFile ("BrisolanLimiter_UserManual_" + safeCode + "_" + kind + "-" + juce::Uuid().toString() + ".html");
}

juce::Result make (const juce::File& target, const juce::String& content)
{
    if (! ensurePrivateFolder())
        return juce::Result::fail ("the manual's folder " + folder().getFullPathName() + " is not a private folder of this user");

    removeOldCopies (folder());
    const auto text = withCrLf (content);
    return WholeFileWriter::create (target, text.toRawUTF8(), text.getNumBytesAsUTF8(), WholeFileWriter::Access::ownerOnly);
}

juce::File write (const juce::String& code, const juce::String& kind, const juce::String& content)
{
    const auto target = nameFor (code, kind);
    return make (target, content).wasOk() ? target : juce::File();
}
} // namespace ManualCopies
