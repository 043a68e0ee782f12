#pragma once

#include <juce_core/juce_core.h>

// Writes a file whole or not at all: the bytes go to a hidden temporary sibling, which then replaces the
// target, so a failed or interrupted write leaves the old file as it was.
namespace WholeFileWriter
{
enum class Folder
{
    mustExist,   // a missing parent folder is an error
    create       // a missing parent folder is made first
};

juce::Result write (const juce::File& target, const void* data, size_t size, Folder folder);

// The text as UTF-8, without a byte-order mark and with its line ends as they are.
juce::Result write (const juce::File& target, const juce::String& text, Folder folder);
} // namespace WholeFileWriter
