/*
 * Loads and saves state files so that a bad one costs the user its settings but not its content.
 * Both readers go through readInto, which turns each outcome into bytes, a plain absence or a
 * reported problem; readXml then also parses the bytes. Files that cannot be used go to setAside,
 * whose keptInPlace result tells the caller not to save over them.
 */
#include "standalone/StateFiles.h"

#include "platform/files/OutsideFile.h"
#include "platform/files/WholeFileWriter.h"
#include "platform/text/BoundedXml.h"

namespace StateFiles
{
namespace
{
// The file's bytes, or the problem that kept them: a folder stays where it is (nothing can be written over
// it), anything else unusable is renamed aside.
template <typename Read>
bool readInto (const juce::File& file, Read& read, juce::MemoryBlock& bytes)
{
    auto outside = OutsideFile::read (file, maxBytes);

    switch (outside.status)
    {
        case OutsideFile::Status::read:
            bytes = std::move (outside.bytes);
            return true;
        case OutsideFile::Status::missing:
            return false;
        case OutsideFile::Status::notRegular:
            if (file.isDirectory())
            {
                // keptInPlace stays false here, unlike for a file that could not be renamed.
                read.problem = file.getFullPathName() + ": " + outside.problem + "; defaults used";
                juce::Logger::writeToLog (read.problem);
                return false;
            }
            // A pipe or device is handled like a file that is too large or unreadable.
            [[fallthrough]];
        case OutsideFile::Status::tooLarge:
        case OutsideFile::Status::unreadable:
            read.problem = setAside (file, outside.problem, &read.keptInPlace);
            return false;
    }

    return false;
}
} // namespace

juce::String setAside (const juce::File& file, const juce::String& reason, bool* keptInPlace)
{
    const auto kept = OutsideFile::setAside (file);

    // An empty File from OutsideFile::setAside means the rename failed.
    if (keptInPlace != nullptr)
        *keptInPlace = kept == juce::File();

    const auto problem = file.getFullPathName() + ": " + reason + "; defaults used"
                       + (kept != juce::File() ? ", the file is kept as " + kept.getFileName()
                                               : ", the file is left as it is and will not be written over");
    juce::Logger::writeToLog (problem);
    return problem;
}

XmlRead readXml (const juce::File& file)
{
    XmlRead read;
    juce::MemoryBlock bytes;

    // For a missing file both root and problem stay empty, so a first start reports nothing.
    if (! readInto (file, read, bytes))
        return read;

    auto xml = BoundedXml::read (bytes, BoundedXml::Text::kept);

    // Readable bytes that do not parse are set aside too.
    if ((read.root = std::move (xml.root)) == nullptr)
        read.problem = setAside (file, xml.problem, &read.keptInPlace);

    return read;
}

BytesRead readBytes (const juce::File& file)
{
    BytesRead read;
    // The return value is not needed: bytes and problem tell the outcome. The content is not
    // judged here, so a caller that rejects it calls setAside itself, as loadPluginState does.
    readInto (file, read, read.bytes);
    return read;
}

juce::Result writeXml (const juce::File& file, const juce::XmlElement& root)
{
    const auto text = BoundedXml::toText (root); // XML declaration first, CRLF line ends
    return WholeFileWriter::write (file, text, WholeFileWriter::Folder::create);
}

juce::Result writeBytes (const juce::File& file, const juce::MemoryBlock& bytes)
{
    return WholeFileWriter::write (file, bytes.getData(), bytes.getSize(), WholeFileWriter::Folder::create);
}
} // namespace StateFiles
