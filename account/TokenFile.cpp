#include "account/TokenFile.h"

#include "platform/files/TextFile.h"
#include "platform/files/WholeFileWriter.h"
#include "platform/text/BoundedJson.h"

#include <sys/stat.h>

namespace TokenFile
{
juce::var read (const juce::File& file)
{
    return TextFile::parseJson (file);
}

juce::String format (const juce::var& object)
{
    const auto text = BoundedJson::toText (object).replace ("\r\n", "\n").replace ("\n", "\r\n");
    return text.endsWith ("\r\n") ? text : text + "\r\n";
}

bool write (const juce::File& file, const juce::var& object)
{
    const auto folder = file.getParentDirectory();
    if (! folder.isDirectory() && folder.createDirectory().failed())
    {
        juce::Logger::writeToLog (file.getFullPathName() + ": not saved (its folder cannot be made)");
        return false;
    }
    ::chmod (folder.getFullPathName().toRawUTF8(), 0700);

    // A file the reader would refuse loses the session at the next start: the old file stays instead.
    const auto text = format (object);
    if (BoundedJson::parse (text).getDynamicObject() == nullptr)
    {
        juce::Logger::writeToLog (file.getFullPathName() + ": not saved (the session would not read back)");
        return false;
    }

    // Made with its final permissions, so the secret is never readable by others, even briefly.
    return WholeFileWriter::write (file, text, WholeFileWriter::Folder::mustExist, WholeFileWriter::Access::ownerOnly).wasOk();
}
} // namespace TokenFile
