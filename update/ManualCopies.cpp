#include "update/ManualCopies.h"

#include <cerrno>
#include <fcntl.h>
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
    return juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile (".cache/brisolan-limiter/manual");
}

bool ensurePrivateFolder()
{
    const auto dir = folder();
    dir.getParentDirectory().createDirectory();
    if (mkdir (dir.getFullPathName().toRawUTF8(), 0700) != 0 && errno != EEXIST)
        return false;
    if (! isPrivateDirectory (dir))
        return false;
    return chmod (dir.getFullPathName().toRawUTF8(), 0700) == 0;
}

juce::String withCrLf (const juce::String& text)
{
    return text.replace ("\r\n", "\n").replace ("\n", "\r\n");
}

juce::File write (const juce::String& code, const juce::String& kind, const juce::String& content)
{
    if (! ensurePrivateFolder())
        return {};

    const auto dir = folder();
    removeOldCopies (dir);

    // The code reaches the name only as plain letters (it comes from our own list, but a name is no place
    // for anything else).
    const auto safeCode = code.retainCharacters ("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789");
    const auto target = dir.getChildFile ("BrisolanLimiter_UserManual_" + safeCode + "_" + kind + "-"
                                          + juce::Uuid().toString() + ".html");

    const auto fd = open (target.getFullPathName().toRawUTF8(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return {};

    const auto bytes = withCrLf (content).toStdString();
    size_t written = 0;
    while (written < bytes.size())
    {
        const auto n = ::write (fd, bytes.data() + written, bytes.size() - written);
        if (n <= 0)
        {
            if (n < 0 && errno == EINTR)
                continue;
            break;
        }
        written += (size_t) n;
    }

    const auto ok = written == bytes.size() && fsync (fd) == 0;
    if (close (fd) != 0 || ! ok)
    {
        target.deleteFile();
        return {};
    }
    return target;
}
} // namespace ManualCopies
