#include "platform/files/QueuedFileWriter.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include <pthread.h>

namespace QueuedFileWriter
{
namespace
{
struct Pending
{
    juce::File target;
    const void* from = nullptr;
    Save save;
    std::vector<Told> told;   // every caller whose save this one took the place of
};

struct Worker
{
    std::mutex lock;
    std::condition_variable changed;
    std::deque<Pending> queued;
    juce::File running;
    bool isRunning = false;
    bool stopping = false;
    bool finished = false;
    bool answersPosted = false;               // while a message loop is there to take them
    juce::DeletedAtShutdown* loopEnd = nullptr;
    std::thread thread;
};

// A forked child has no worker thread, whatever the parent had, and none of its parent's saves to make: it
// starts afresh (the state it was copied with, locks held by threads it has not, is left as it is).
void startAfreshInChild();

// Never destroyed: finish() stops its thread, and a save queued later (by another end-of-process step) is
// made at once rather than on a worker that is gone.
Worker*& current()
{
    static Worker* kept = []
    {
        ::pthread_atfork (nullptr, nullptr, startAfreshInChild);
        return new Worker();
    }();
    return kept;
}

void startAfreshInChild()
{
    current() = new Worker();
}

Worker& worker()
{
    return *current();
}

// The answers are handed on from the message thread; with no message loop left (the process's end) they are
// dropped, a failure being logged by the writer already. They are posted under the worker's lock, so none is
// posted once the loop's end has been seen.
void tell (const std::vector<Told>& told, const juce::Result& result)
{
    auto& w = worker();
    const std::lock_guard held (w.lock);

    if (! w.answersPosted)
        return;

    for (const auto& each : told)
        if (each != nullptr)
            MessageThreadCall::later ([each, result] { each (result); });
}

// The framework deletes these before it takes the message loop down: what is queued is made and its answers
// posted while the loop is still there, and none after, which could meet the loop as it goes.
struct MessageLoopEnd : juce::DeletedAtShutdown
{
    ~MessageLoopEnd() override
    {
        flush();
        auto& w = worker();
        const std::lock_guard held (w.lock);
        w.answersPosted = false;
        if (w.loopEnd == this)
            w.loopEnd = nullptr;
    }
};

// Under the worker's lock, from a thread of the message loop's.
void watchTheMessageLoop (Worker& w)
{
    if (w.loopEnd != nullptr || juce::MessageManager::getInstanceWithoutCreating() == nullptr)
        return;

    w.loopEnd = new MessageLoopEnd();
    w.answersPosted = true;
}

void make (Pending& pending)
{
    const auto result = pending.save != nullptr ? pending.save() : juce::Result::ok();
    tell (pending.told, result);
}

void run()
{
    auto& w = worker();
    std::unique_lock held (w.lock);

    for (;;)
    {
        w.changed.wait (held, [&w] { return w.stopping || ! w.queued.empty(); });

        if (w.queued.empty())
            return;

        auto next = std::move (w.queued.front());
        w.queued.pop_front();
        w.running = next.target;
        w.isRunning = true;
        held.unlock();

        make (next);

        held.lock();
        w.isRunning = false;
        w.running = juce::File();
        w.changed.notify_all();
    }
}

// Runs at the process's end and at the plug-in's unload; made by the first save, so it ends before whatever
// static owner queued that save goes, and that owner's own last saves are then made at once.
struct EndOfProcess
{
    ~EndOfProcess() { finish(); }
};
} // namespace

void queue (const juce::File& target, Save save, Told told, const void* from)
{
    static EndOfProcess end;
    auto& w = worker();
    std::unique_lock held (w.lock);
    watchTheMessageLoop (w);

    // Once the worker is stopping, what it still has is made first, so this newer save is not written over.
    if (w.stopping || w.finished)
    {
        w.changed.wait (held, [&w] { return w.queued.empty() && ! w.isRunning; });
        held.unlock();
        Pending now { target, from, std::move (save), { std::move (told) } };
        make (now);
        return;
    }

    auto waiting = std::find_if (w.queued.begin(), w.queued.end(), [&] (const Pending& p) { return p.target == target && p.from == from; });

    if (waiting != w.queued.end())
    {
        waiting->save = std::move (save);
        waiting->told.push_back (std::move (told));
    }
    else
    {
        w.queued.push_back ({ target, from, std::move (save), { std::move (told) } });
    }

    if (! w.thread.joinable())
        w.thread = std::thread ([] { juce::Thread::setCurrentThreadName ("Kept file writer"); run(); });

    w.changed.notify_all();
}

void queue (const juce::File& target, juce::MemoryBlock bytes, WholeFileWriter::Folder folder, Told told, WholeFileWriter::Access access)
{
    queue (target, [target, bytes = std::move (bytes), folder, access]
    {
        return WholeFileWriter::write (target, bytes.getData(), bytes.getSize(), folder, access);
    }, std::move (told));
}

void queue (const juce::File& target, const juce::String& text, WholeFileWriter::Folder folder, Told told, WholeFileWriter::Access access)
{
    queue (target, juce::MemoryBlock (text.toRawUTF8(), text.getNumBytesAsUTF8()), folder, std::move (told), access);
}

void flush()
{
    auto& w = worker();
    std::unique_lock held (w.lock);

    if (w.thread.joinable() && w.thread.get_id() == std::this_thread::get_id())
        return;

    w.changed.wait (held, [&w] { return w.queued.empty() && ! w.isRunning; });
}

bool isPending (const juce::File& target)
{
    auto& w = worker();
    const std::lock_guard held (w.lock);
    return (w.isRunning && w.running == target)
        || std::any_of (w.queued.begin(), w.queued.end(), [&] (const Pending& p) { return p.target == target; });
}

void finish()
{
    auto& w = worker();
    {
        const std::lock_guard held (w.lock);
        if (w.finished || w.stopping)
            return;
        w.stopping = true;
    }

    w.changed.notify_all();

    if (w.thread.joinable() && w.thread.get_id() != std::this_thread::get_id())
        w.thread.join();

    const std::lock_guard held (w.lock);
    w.finished = true;
}
} // namespace QueuedFileWriter
