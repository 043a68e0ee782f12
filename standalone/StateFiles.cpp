#include "standalone/StateFiles.h"

namespace StateFiles
{
namespace
{
juce::String setAside (const juce::File& file, const juce::String& reason)
{
    const auto kept = file.getSiblingFile (file.getFileName() + ".unreadable");
    const auto problem = file.getFullPathName() + ": " + reason + "; defaults used"
                       + (file.copyFileTo (kept) ? ", the file is kept as " + kept.getFileName() : juce::String());
    juce::Logger::writeToLog (problem);
    return problem;
}

juce::Result writeWholeFile (const juce::File& file, const void* data, size_t size)
{
    if (auto made = file.getParentDirectory().createDirectory(); made.failed())
        return made;

    juce::TemporaryFile temp (file, juce::TemporaryFile::useHiddenFile);

    {
        juce::FileOutputStream out (temp.getFile());

        if (! out.openedOk())
            return juce::Result::fail ("cannot write " + temp.getFile().getFullPathName());

        if (size > 0 && ! out.write (data, size))
            return juce::Result::fail ("cannot write " + temp.getFile().getFullPathName());

        out.flush();

        if (out.getStatus().failed())
            return out.getStatus();
    }

    return temp.overwriteTargetFileWithTemporary() ? juce::Result::ok()
                                                   : juce::Result::fail ("cannot replace " + file.getFullPathName());
}
} // namespace

XmlRead readXml (const juce::File& file)
{
    XmlRead read;

    if (file.isDirectory())
        read.problem = setAside (file, "is a folder");
    else if (file.existsAsFile())
        if (read.root = juce::parseXML (file); read.root == nullptr)
            read.problem = setAside (file, "is not well-formed XML");

    return read;
}

BytesRead readBytes (const juce::File& file)
{
    BytesRead read;

    if (file.isDirectory())
        read.problem = setAside (file, "is a folder");
    else if (file.existsAsFile() && ! file.loadFileAsData (read.bytes))
        read.problem = setAside (file, "cannot be read");

    return read;
}

juce::Result writeXml (const juce::File& file, const juce::XmlElement& root)
{
    const auto text = root.toString(); // XML declaration first, CRLF line ends
    return writeWholeFile (file, text.toRawUTF8(), text.getNumBytesAsUTF8());
}

juce::Result writeBytes (const juce::File& file, const juce::MemoryBlock& bytes)
{
    return writeWholeFile (file, bytes.getData(), bytes.getSize());
}
} // namespace StateFiles
