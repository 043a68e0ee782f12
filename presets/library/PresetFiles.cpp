/*
 * Finds, checks, reads and writes the files of the preset library. The folder walk skips links
 * before it looks at what an entry is, and the checks on single files look at the link itself, not
 * at what it points to. Both XML and JSON are turned into text, read back by the bounded readers
 * and only then handed to writeWholeFile, so a refused document never reaches the disk.
 */
#include "presets/library/PresetFiles.h"

#include "platform/files/OutsideFile.h"
#include "platform/files/TextFile.h"
#include "platform/files/WholeFileWriter.h"
#include "platform/text/BoundedJson.h"
#include "platform/text/BoundedXml.h"
#include "platform/text/OutsideText.h"

#include <filesystem>

namespace PresetFiles
{
namespace
{
std::filesystem::path toPath (const juce::File& file)
{
    return std::filesystem::path (file.getFullPathName().toStdString());
}

bool hasXmlExtension (const juce::String& fileName)
{
    return fileName.endsWithIgnoreCase (".xml");
}

void collectXmlFiles (const juce::File& folder, bool recursive, std::vector<juce::File>& found)
{
    std::error_code error;
    // The increment clears an error left by a query on one entry, so one unreadable entry does not
    // end the walk; a folder that cannot be opened yields nothing.
    for (std::filesystem::directory_iterator it (toPath (folder), error), end; ! error && it != end; it.increment (error))
    {
        const auto& entry = *it;
        const auto name = juce::String (entry.path().filename().string());
        // is_directory below follows links, so links have to be dropped here: a linked folder
        // could otherwise lead out of the library or round in a circle.
        if (name.startsWithChar ('.') || entry.is_symlink (error))
            continue;

        if (entry.is_directory (error))
        {
            if (recursive)
                collectXmlFiles (juce::File (entry.path().string()), recursive, found);
        }
        else if (entry.is_regular_file (error) && hasXmlExtension (name))
        {
            found.emplace_back (entry.path().string());
        }
    }
}
} // namespace

std::vector<juce::File> listXmlFiles (const juce::File& folder, bool recursive)
{
    std::vector<juce::File> found;
    if (folder.getFullPathName().isNotEmpty() && folder.isDirectory() && ! isSymbolicLink (folder))
        collectXmlFiles (folder, recursive, found);
    return found;
}

bool isRegularFile (const juce::File& file)
{
    std::error_code error;
    return file.getFullPathName().isNotEmpty() && std::filesystem::is_regular_file (std::filesystem::symlink_status (toPath (file), error));
}

bool isSymbolicLink (const juce::File& file)
{
    std::error_code error;
    return file.getFullPathName().isNotEmpty() && std::filesystem::is_symlink (std::filesystem::symlink_status (toPath (file), error));
}

bool liesInside (const juce::File& file, const juce::File& folder)
{
    if (file.getFullPathName().isEmpty() || folder.getFullPathName().isEmpty())
        return false;

    std::error_code error;
    // The weak form accepts a path whose last parts do not exist yet, so a file about to be
    // written can be checked too.
    const auto inner = std::filesystem::weakly_canonical (toPath (file), error);
    if (error)
        return false;
    const auto outer = std::filesystem::weakly_canonical (toPath (folder), error);
    if (error)
        return false;

    // Whole parts are compared, not text: "/lib/user2/a.xml" is not inside "/lib/user", though the
    // strings begin alike. A folder is not inside itself.
    auto innerPart = inner.begin();
    for (auto outerPart = outer.begin(); outerPart != outer.end(); ++outerPart, ++innerPart)
    {
        if (outerPart->empty())
            continue;    // trailing separator
        if (innerPart == inner.end() || *innerPart != *outerPart)
            return false;
    }
    return innerPart != inner.end();
}

std::unique_ptr<juce::XmlElement> parseXml (const juce::File& file)
{
    return TextFile::parseXml (file);
}

juce::Result writeWholeFile (const juce::File& target, const juce::String& text)
{
    return WholeFileWriter::write (target, text, WholeFileWriter::Folder::mustExist);
}

// A text the readers would refuse is not written: the file keeps what it held.
juce::Result writeXml (const juce::File& target, const juce::XmlElement& root)
{
    const auto text = BoundedXml::toText (root);
    if (const auto back = BoundedXml::read (text); back.root == nullptr)
        return juce::Result::fail ("cannot be written as XML that reads back: it " + back.problem);
    return writeWholeFile (target, text);
}

juce::Result writeJson (const juce::File& target, const juce::var& value)
{
    // Line ends are first brought to a bare newline; without that step a CRLF already there would
    // become CR CR LF.
    const auto text = BoundedJson::toText (value).replace ("\r\n", "\n").replace ("\n", "\r\n");
    if (BoundedJson::parse (text, OutsideText::maxFileBytes).isVoid())
        return juce::Result::fail ("cannot be written as JSON that reads back");
    return writeWholeFile (target, text);
}

juce::File keepUnreadableAside (const juce::File& file)
{
    return OutsideFile::setAside (file);
}

juce::String currentTimestamp()
{
    return juce::Time::getCurrentTime().toISO8601 (true);
}
} // namespace PresetFiles
