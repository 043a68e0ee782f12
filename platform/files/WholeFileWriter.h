#pragma once

#include <juce_core/juce_core.h>

// The one way the program writes a file it keeps or the user saves. A file is written whole or not at all:
// the bytes go to a hidden temporary sibling (".<name>_temp<hex><ext>"), every one of them is written
// (a short write is carried on, a full disk or a size limit is a failure), the temporary is flushed to the
// disk and closed with its answers checked, then renamed over the target, and the folder is flushed so the
// rename lasts. On any failure the old file stays byte for byte as it was, the temporary is removed, the
// target's path and the system's reason are logged, and the failure is returned.
//
// A file that exists keeps its permissions (one the user made read-only is replaced and stays read-only: the
// folder is what allows a rename, as in any editor); a new file gets the access asked for.
namespace WholeFileWriter
{
enum class Folder
{
    mustExist,   // a missing parent folder is an error
    create       // a missing parent folder is made first
};

enum class Access
{
    usual,       // a new file as the user's file-creation mask gives it
    ownerOnly    // 0600, kept so whatever the old file had: a secret
};

juce::Result write (const juce::File& target, const void* data, size_t size, Folder folder, Access access = Access::usual);

// The text as UTF-8, without a byte-order mark and with its line ends as they are.
juce::Result write (const juce::File& target, const juce::String& text, Folder folder, Access access = Access::usual);

// Adds the text (UTF-8) at the end of the file, made when missing, whole or not at all: a write that stops
// short is cut back off, so the file ends as it did, and the failure is logged and returned like write()'s.
juce::Result append (const juce::File& target, const juce::String& text);

// Makes the file where nothing is (its making is what a lock file means, so it is never a rename over
// another), whole or not at all: on any failure nothing is left at the path. Finding something there
// already fails quietly; any other failure is logged and returned like write()'s.
juce::Result create (const juce::File& target, const void* data, size_t size, Access access = Access::usual);

// Removes the temporaries an interrupted write of this program left in the folder (and, when asked, its
// sub-folders): only names of the writer's own pattern, and only those no living writer holds.
void removeLeftovers (const juce::File& folder, bool recursive);
} // namespace WholeFileWriter
