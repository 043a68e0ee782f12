#pragma once

#include "platform/files/WholeFileWriter.h"
#include "platform/pacing/MessageThreadCall.h"

#include <juce_core/juce_core.h>

#include <functional>
#include <utility>

// The program's saves made away from the message thread: one worker thread runs them in the order they were
// queued, each as WholeFileWriter makes it (every byte checked, a full disk leaves the old file whole). A save
// queued for a file while an earlier one for it still waits takes that one's place, so a burst of changes is
// one write of the newest content. What a save answers reaches the caller on the message thread, through
// MessageThreadCall, where the caller checks that whatever shows it is still there.
//
// Nothing here waits for the message thread, so an instance may queue and go on any thread; the worker is the
// process's (or the loaded plug-in's), not an instance's. At the process's end and the plug-in's unload what
// is queued is written before the worker stops; a save queued after that is made at once on its caller.
namespace QueuedFileWriter
{
// The save itself, run on the worker (it may try a KeptFileLock: a lock is only ever tried, so the worker
// never waits on another process either). Its answer is handed to `told`.
using Save = std::function<juce::Result()>;
using Told = std::function<void (const juce::Result&)>;

// A save that merges its owner's changes into the file as it finds it takes the place only of a queued one from
// the same owner (`from`), so two owners of one file never lose each other's changes.
void queue (const juce::File& target, Save save, Told told = {}, const void* from = nullptr);

// The bytes as WholeFileWriter::write writes them.
void queue (const juce::File& target, juce::MemoryBlock bytes, WholeFileWriter::Folder folder, Told told = {},
            WholeFileWriter::Access access = WholeFileWriter::Access::usual);
void queue (const juce::File& target, const juce::String& text, WholeFileWriter::Folder folder, Told told = {},
            WholeFileWriter::Access access = WholeFileWriter::Access::usual);

// Waits until every save queued before the call is made; from the worker itself (a save's own code), at once.
void flush();

// Whether a save for the file is queued or being made.
bool isPending (const juce::File& target);

// A Told that hands the answer to the owner's work on the message thread while the owner is still there. Made
// on the owner's thread (a component's, the message thread), when the save is queued.
template <typename Owner, typename Work>
Told toldTo (Owner& owner, Work&& work)
{
    using Weak = std::conditional_t<std::is_base_of_v<juce::Component, Owner>, juce::Component::SafePointer<Owner>,
                                    juce::WeakReference<Owner>>;
    return [weak = Weak (&owner), work = std::forward<Work> (work)] (const juce::Result& result)
    {
        if (auto* alive = MessageThreadCall::aliveOf (weak))
            work (*alive, result);
    };
}

// Makes what is queued and stops the worker: the process's end and the plug-in's unload run it by themselves.
void finish();
} // namespace QueuedFileWriter
