#include "account/TaskDispatcher.h"

namespace
{
class FunctionJob : public juce::ThreadPoolJob
{
public:
    FunctionJob (const juce::String& dispatcherName, std::function<void()> f)
        : juce::ThreadPoolJob (dispatcherName + " job"), function (std::move (f))
    {
    }

    JobStatus runJob() override
    {
        try
        {
            if (function)
                function();
        }
        catch (...)
        {
        }
        return jobHasFinished;
    }

private:
    std::function<void()> function;
};
} // namespace

TaskDispatcher::TaskDispatcher (const juce::String& name, int threadCount)
    : threadPool (juce::jmax (1, threadCount)), dispatcherName (name)
{
}

TaskDispatcher::~TaskDispatcher()
{
    ++(*generation);
    {
        const juce::ScopedLock sl (pendingLock);
        pendingTasks.clear();
    }

    // A running job is never killed (that would leave locks and heap in an unknown state): its request
    // is aborted, it returns without calling back, and it is waited for.
    activeRequests->abortAll();
    threadPool.removeAllJobs (true, -1);
}

void TaskDispatcher::addFunctionJob (std::function<void()> function)
{
    {
        const juce::ScopedLock sl (pendingLock);
        if (paused)
        {
            pendingTasks.push_back (std::move (function));
            return;
        }
    }
    threadPool.addJob (new FunctionJob (dispatcherName, std::move (function)), true);
}

void TaskDispatcher::cancelAllTasks()
{
    ++(*generation);
    {
        const juce::ScopedLock sl (pendingLock);
        pendingTasks.clear();
    }
    threadPool.removeAllJobs (true, 2000);
}
