#pragma once

#include <juce_core/juce_core.h>

#include <memory>

// Reading and writing the application's settings files in the product's "state" folder. A file is
// always replaced whole (written beside it, then renamed), so a crash or a full disk leaves the old
// file or the new one, never half of one. An unreadable file is never fatal: the caller uses its
// defaults, the problem is noted once on the console, and the file is renamed "<name>.unreadable" so
// the next save does not destroy what the user may still want to recover. Only a regular file within
// its limit is read (OutsideFile); a pipe or a device in its place is refused unopened and renamed aside
// the same way. A failed write is noted on the console with its reason.
namespace StateFiles
{
// Larger than any state the product writes.
constexpr size_t maxBytes = 16 * 1024 * 1024;

struct XmlRead
{
    std::unique_ptr<juce::XmlElement> root; // null when the file is missing or unreadable
    juce::String problem;                  // empty unless the file exists but could not be used
    bool keptInPlace = false;              // it could not be used nor renamed aside: write nothing over it
};

XmlRead readXml (const juce::File& file);

struct BytesRead
{
    juce::MemoryBlock bytes; // empty when the file is missing, empty or unreadable
    juce::String problem;
    bool keptInPlace = false;
};

BytesRead readBytes (const juce::File& file);

// For a file whose content could not be used: renames it to "<name>.unreadable" (a free variant of that
// name when one is taken), notes the problem on the console and returns it. keptInPlace is set when the
// rename failed, so the file is still at its path.
juce::String setAside (const juce::File& file, const juce::String& reason, bool* keptInPlace = nullptr);

juce::Result writeXml (const juce::File& file, const juce::XmlElement& root);
juce::Result writeBytes (const juce::File& file, const juce::MemoryBlock& bytes);
} // namespace StateFiles
