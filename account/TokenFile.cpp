#include "account/TokenFile.h"

#include "platform/text/BoundedJson.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace TokenFile
{
juce::var read (const juce::File& file)
{
    return BoundedJson::parseFile (file);
}

juce::String format (const juce::var& object)
{
    const auto text = BoundedJson::toText (object).replace ("\r\n", "\n").replace ("\n", "\r\n");
    return text.endsWith ("\r\n") ? text : text + "\r\n";
}

namespace
{
bool writeAll (int fd, const char* data, size_t size)
{
    while (size > 0)
    {
        const auto written = ::write (fd, data, size);
        if (written < 0)
        {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += written;
        size -= (size_t) written;
    }
    return true;
}
} // namespace

bool write (const juce::File& file, const juce::var& object)
{
    const auto folder = file.getParentDirectory();
    if (! folder.isDirectory() && folder.createDirectory().failed())
        return false;
    ::chmod (folder.getFullPathName().toRawUTF8(), 0700);

    // A file the reader would refuse loses the session at the next start: the old file stays instead.
    const auto text = format (object);
    if (BoundedJson::parse (text).getDynamicObject() == nullptr)
        return false;

    const auto bytes = text.toStdString();
    const auto temp = folder.getChildFile ("." + file.getFileName() + "." + juce::String::toHexString (juce::Random::getSystemRandom().nextInt64()) + ".tmp");

    // Created with its final permissions, so the secret is never readable by others, even briefly.
    const auto fd = ::open (temp.getFullPathName().toRawUTF8(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;

    const auto ok = writeAll (fd, bytes.data(), bytes.size()) && ::fsync (fd) == 0;
    ::close (fd);

    if (! ok || ::rename (temp.getFullPathName().toRawUTF8(), file.getFullPathName().toRawUTF8()) != 0)
    {
        temp.deleteFile();
        return false;
    }
    return true;
}
} // namespace TokenFile
