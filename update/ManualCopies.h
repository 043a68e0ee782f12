#pragma once

#include <juce_core/juce_core.h>

// The copies of the manual page that the web view and the system browser open. They live in a private
// per-user folder (created 0700, refused when it is a link or another user's), each under a new unique
// name, written whole with CR LF line ends and created 0600 with O_EXCL; nothing is written to the shared
// temporary folder, where another user could plant or read a predictable name.
namespace ManualCopies
{
// The product's cache folder / "manual".
juce::File folder();

// Creates the folder when missing and checks it is a private directory of this user; false otherwise.
bool ensurePrivateFolder();

// Writes the content as "BrisolanLimiter_UserManual_<code>_<kind>-<unique>.html"; the file, or a
// non-existent file when nothing could be written (then nothing is left behind). Copies older than a day
// are removed first.
juce::File write (const juce::String& code, const juce::String& kind, const juce::String& content);

// The two halves of write, for a copy made off the message thread: a new unique name in the folder, and the
// making of the copy under it (the folder made and checked, old copies removed first).
juce::File nameFor (const juce::String& code, const juce::String& kind);
juce::Result make (const juce::File& target, const juce::String& content);

// Line feeds as CR LF; an existing CR LF stays one line end.
juce::String withCrLf (const juce::String& text);
} // namespace ManualCopies
