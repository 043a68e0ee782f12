#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>

// The one way the program reads a file it did not just write itself. Only a regular file (links followed)
// of at most its limit is read; a pipe, a device, a socket or a folder in its place is refused before it
// is opened for reading, so no such thing can block the reader, feed it without end or be copied.
namespace OutsideFile
{
enum class Status
{
    read,
    missing,       // nothing at the path, or a link to nothing
    notRegular,    // a folder, a pipe, a device, a socket
    tooLarge,
    unreadable     // there, but opening or reading it failed (permissions, a failing disk)
};

struct Read
{
    Status status = Status::missing;
    juce::MemoryBlock bytes;   // the whole file when read
    juce::String problem;      // short, for a message: "is not a regular file", ...; empty when read or missing
};

Read read (const juce::File& file, size_t maxBytes);

// Keeps a file the program could not use under a free sibling name ("<name><suffix>", else with a number),
// by renaming it: a file is never copied, so neither its size nor its kind matters. The name it now has,
// or an empty file when it could not be renamed (the caller must then write nothing over it).
juce::File setAside (const juce::File& file, const juce::String& suffix = ".unreadable");
} // namespace OutsideFile
