#pragma once

#include <juce_core/juce_core.h>

// The login session's file: one JSON object, written whole through a hidden temporary file in the same
// folder, multi-line with CR LF line ends, readable by the user alone (0600 in a 0700 folder). Its
// contents are secrets: nothing here logs or shows them.
namespace TokenFile
{
// The parsed file; void when it is missing, a folder, not valid text or not JSON BoundedJson reads.
juce::var read (const juce::File& file);

// The object as the file's bytes.
juce::String format (const juce::var& object);

// Creates the folder (0700) when missing, then replaces the file. False when anything failed, or when the
// object's text is not one read() would take back (an empty member name, a text too large); the old file
// then stays as it was.
bool write (const juce::File& file, const juce::var& object);
} // namespace TokenFile
