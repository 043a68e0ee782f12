#pragma once

#include "ui/visualisation/graphs/GraphLayoutState.h"

#include <juce_audio_processors/juce_audio_processors.h>

// Where graph layouts are kept: per instance in a state property of each panel mode, and the last
// committed layout of each mode as a user default in a settings file shared by every instance and both
// deliverables. The file is read once and kept; it is read again only once another process has replaced or
// changed it (its identity, size or time, looked at without any lock). A change reads the file afresh under
// an inter-process lock, held from the read to the save, so that two instances never lose each other's keys.
// The save is made by the kept files' writer, off the caller's thread: the change is kept (this process reads
// it at once) until the file holds it. The lock (beside the file) is only tried: while another process holds
// it, or when the write fails, the change stays kept and is written once the lock is free, with the next
// change, or at the end. A file that cannot be read is renamed "graph_layout.settings.unreadable"
// (under the lock) and the defaults hold; one that cannot even be renamed is never written over.
namespace GraphLayout::Store
{
enum NewInstanceLayout : int32_t { lastUsed = 0, empty = 1 };

juce::String propertyFor (int mode);

juce::File getSettingsFile();

juce::String loadInstance (const juce::AudioProcessorValueTreeState& state, int mode);
juce::String loadUserDefault (int mode);
void commit (juce::AudioProcessorValueTreeState& state, const GraphLayoutState& layout);
void saveUserDefault (int mode, const juce::String& text);
void clearUserDefault (int mode);

NewInstanceLayout getNewInstanceLayout();
void setNewInstanceLayout (int choice);

// Takes a layout read from a graph-layout preset: the mode becomes the panel's, then it is stored as
// commit stores it. False, with nothing changed, when the text holds no layout.
bool applyPresetLayout (juce::AudioProcessorValueTreeState& state, int mode, const juce::String& text);

// Writes what is still owed (another process held the lock, or the write failed), trying the lock for a
// moment; what cannot be written is logged. Run by itself at the process's end and the plug-in's unload.
void flush();

// Whether a change is not in the file yet (queued for the writer, or waiting for another process to let go of
// the lock), or the setting aside of an unreadable file waits for that lock.
bool isWaitingForTheLock();

// How often this process has read the settings file and tried its lock, for the tests.
struct FileActivity
{
    int reads = 0;
    int lockAttempts = 0;
};

FileActivity fileActivity();
} // namespace GraphLayout::Store
