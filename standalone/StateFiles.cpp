#include "standalone/StateFiles.h"

#include "platform/WholeFileWriter.h"
#include "platform/text/BoundedXml.h"

namespace StateFiles
{
juce::String setAside (const juce::File& file, const juce::String& reason)
{
    const auto kept = file.getSiblingFile (file.getFileName() + ".unreadable");
    const auto problem = file.getFullPathName() + ": " + reason + "; defaults used"
                       + (file.copyFileTo (kept) ? ", the file is kept as " + kept.getFileName() : juce::String());
    juce::Logger::writeToLog (problem);
    return problem;
}

XmlRead readXml (const juce::File& file)
{
    XmlRead read;

    if (file.isDirectory())
        read.problem = setAside (file, "is a folder");
    else if (file.existsAsFile())
        if (auto xml = BoundedXml::read (file); (read.root = std::move (xml.root)) == nullptr)
            read.problem = setAside (file, xml.problem);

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
    return WholeFileWriter::write (file, text, WholeFileWriter::Folder::create);
}

juce::Result writeBytes (const juce::File& file, const juce::MemoryBlock& bytes)
{
    return WholeFileWriter::write (file, bytes.getData(), bytes.getSize(), WholeFileWriter::Folder::create);
}
} // namespace StateFiles
