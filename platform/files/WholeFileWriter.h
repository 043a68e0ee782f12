#pragma once

#include <juce_core/juce_core.h>

#include <functional>

// The one way the program writes a file it keeps or the user saves. A file is written whole or not at all:
// the bytes go to a hidden temporary sibling (".<name>.brisolan-save-<16 hex>", locked while it lives), every one of them is written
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
// sub-folders): only names of the writer's own pattern for a target the caller keeps (the predicate is
// given the target's file name), and only those no living writer holds.
void removeLeftovers (const juce::File& folder, bool recursive, const std::function<bool (const juce::String&)>& isKeptTarget);

// The steps of a write at which a test can do what another process might do there.
enum class Step
{
    opened,    // a named temporary exists and is not locked yet (only when no unnamed one could be made)
    named,     // the temporary has its name and is locked
    flushed,   // its bytes are written and flushed
    closed,    // the written descriptor is closed (the lock is still held)
    renaming   // just before the rename over the target
};

// For the tests: a call at each step, and whether an unnamed temporary is tried first (a file system
// without unnamed files is a named one's whole life). A default Seam restores the usual writer.
struct Seam
{
    std::function<void (Step)> atStep;
    bool unnamedFirst = true;
};

void setSeam (Seam seam);
} // namespace WholeFileWriter
