#pragma once

#include <juce_core/juce_core.h>

#include <memory>

// Reading and writing the application's settings files in the product's "state" folder. A file is
// always replaced whole (written beside it, then renamed), so a crash or a full disk leaves the old
// file or the new one, never half of one. An unreadable file is never fatal: the caller uses its
// defaults, the problem is noted once on the console, and the file is kept as "<name>.unreadable" so
// the next save does not destroy what the user may still want to recover.
namespace StateFiles
{
struct XmlRead
{
    std::unique_ptr<juce::XmlElement> root; // null when the file is missing or unreadable
    juce::String problem;                  // empty unless the file exists but could not be used
};

XmlRead readXml (const juce::File& file);

struct BytesRead
{
    juce::MemoryBlock bytes; // empty when the file is missing, empty or unreadable
    juce::String problem;
};

BytesRead readBytes (const juce::File& file);

// For a file read whole whose content its user then refused: copies it to "<name>.unreadable", notes the
// problem on the console and returns it.
juce::String setAside (const juce::File& file, const juce::String& reason);

juce::Result writeXml (const juce::File& file, const juce::XmlElement& root);
juce::Result writeBytes (const juce::File& file, const juce::MemoryBlock& bytes);
} // namespace StateFiles
