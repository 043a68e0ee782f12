#include "account/TaskDispatcher.h"

TaskDispatcher::TaskDispatcher (const juce::String& name, int count)
    : threadCount (juce::jmax (1, count)), dispatcherName (name)
{
}

TaskDispatcher::~TaskDispatcher()
{
    ++(*generation);

    // A running task is never killed (that would leave locks and heap in an unknown state): its request
    // is aborted, it returns without calling back, and it is waited for.
    takeQueuedTasks (true);
    queueChanged.notify_all();
    activeRequests->abortAll();

    for (auto& worker : workers)
        worker.join();
}

void TaskDispatcher::addFunctionJob (std::function<void()> function)
{
    {
        const std::lock_guard<std::mutex> guard (queueLock);
        if (stopping)
            return;

        queuedTasks.push_back (std::move (function));

        if ((int) workers.size() < threadCount)
            workers.emplace_back ([this] { runWorker(); });
    }
    queueChanged.notify_one();
}

void TaskDispatcher::cancelAllTasks()
{
    ++(*generation);
    takeQueuedTasks();
}

// The dropped tasks are destroyed outside the lock, as what they hold may queue work of its own.
std::deque<std::function<void()>> TaskDispatcher::takeQueuedTasks (bool stop)
{
    std::deque<std::function<void()>> taken;
    const std::lock_guard<std::mutex> guard (queueLock);
    taken.swap (queuedTasks);
    stopping = stopping || stop;
    return taken;
}

// Runs the first queued task outside the lock; the task, and what it holds, is gone before the lock is
// taken again.
static void runFirst (std::deque<std::function<void()>>& queue, std::unique_lock<std::mutex>& guard)
{
    auto task = std::move (queue.front());
    queue.pop_front();
    guard.unlock();

    try
    {
        task();
    }
    catch (...)
    {
    }

    task = nullptr;
    guard.lock();
}

void TaskDispatcher::runWorker()
{
    juce::Thread::setCurrentThreadName (dispatcherName);
    std::unique_lock<std::mutex> guard (queueLock);

    for (;;)
    {
        queueChanged.wait (guard, [this] { return stopping || ! queuedTasks.empty(); });
        if (stopping)
            return;

        runFirst (queuedTasks, guard);
    }
}
