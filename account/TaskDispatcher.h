#pragma once

#include "account/ActiveRequests.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

// A named pool of worker threads with a cancellation generation: a task queued before
// cancelAllTasks() finds a newer generation when it starts and returns without running.
// The threads start with the first task, and the destructor waits for them to end: a thread is never
// killed by force, however long a starved machine takes to let it finish.
class TaskDispatcher
{
public:
    TaskDispatcher (const juce::String& name, int threadCount);
    virtual ~TaskDispatcher();

    template <typename Task>
    void queueTask (Task&& task)
    {
        auto counter = generation;
        const auto queuedGeneration = counter->load();
        addFunctionJob ([counter, queuedGeneration, task = std::forward<Task> (task)]() mutable
        {
            if (counter->load() == queuedGeneration)
                task();
        });
    }

    void addFunctionJob (std::function<void()> function);

    // Tasks that have not started yet will not run; a task already running finishes and calls back.
    void cancelAllTasks();

    // The open connections of this pool's tasks; the destructor aborts them.
    std::shared_ptr<ActiveRequests> getActiveRequests() const { return activeRequests; }

    const juce::String& getName() const noexcept { return dispatcherName; }

private:
    void runWorker();
    std::deque<std::function<void()>> takeQueuedTasks (bool stop = false);

    const int threadCount;
    std::mutex queueLock;
    std::condition_variable queueChanged;   // a task queued, or the pool stopping
    std::deque<std::function<void()>> queuedTasks;
    bool stopping = false;
    std::vector<std::thread> workers;
    juce::String dispatcherName;
    std::shared_ptr<std::atomic<juce::uint64>> generation = std::make_shared<std::atomic<juce::uint64>> (0);
    std::shared_ptr<ActiveRequests> activeRequests = std::make_shared<ActiveRequests>();

    JUCE_DECLARE_NON_COPYABLE (TaskDispatcher)
};
