#pragma once

#include <juce_core/juce_core.h>

#include <memory>
#include <vector>

// File work shared by the preset writers, the listing, deletion and the migrations.
namespace PresetFiles
{
// Preset files in a folder: names ending in ".xml" in any case; hidden files (our own temporary files
// among them) and symbolic links are passed over, and linked folders are never entered.
std::vector<juce::File> listXmlFiles (const juce::File& folder, bool recursive);

// A regular file, not a symbolic link.
bool isRegularFile (const juce::File& file);
bool isSymbolicLink (const juce::File& file);

// True when the file's canonical path (links in its existing part resolved) lies below the folder's.
bool liesInside (const juce::File& file, const juce::File& folder);

// The parsed document of a regular file, or null.
std::unique_ptr<juce::XmlElement> parseXml (const juce::File& file);

// Writes the whole text through a hidden temporary sibling and a rename, so that readers see either
// the old file or the new one. The folder must exist.
juce::Result writeWholeFile (const juce::File& target, const juce::String& text);

// The default XML text format: declaration, attributes wrapped after 60 columns, CRLF line ends.
juce::Result writeXml (const juce::File& target, const juce::XmlElement& root);

// The multi-line JSON layout with CRLF line ends.
juce::Result writeJson (const juce::File& target, const juce::var& value);

// Renames a file we cannot read back to "<name>.unreadable" (numbered when taken) beside it, so that
// writing in its place loses nothing; never copies it. Returns the new name, or an empty file when the
// rename failed (then nothing may be written over it).
juce::File keepUnreadableAside (const juce::File& file);

// Local time of now in ISO 8601 with dividers, milliseconds and the UTC offset.
juce::String currentTimestamp();
} // namespace PresetFiles
