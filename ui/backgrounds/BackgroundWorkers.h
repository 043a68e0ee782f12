#pragma once

#include <juce_core/juce_core.h>

#include <functional>

// Two worker threads for drawing large pictures. The still styles share one pool, held through a
// juce::SharedResourcePointer by the background containers and the styles: a style that is replaced while
// its picture is drawn does not wait for the job, which finds its style gone and drops what it made.
// Letting the pool go drops the jobs not yet started and waits for a running one, however long a starved
// machine takes: a thread is never stopped by force.
class BackgroundWorkers
{
public:
    BackgroundWorkers() = default;
    ~BackgroundWorkers() { pool.removeAllJobs (false, -1); }

    void run (std::function<void()> job) { pool.addJob (std::move (job)); }

private:
    juce::ThreadPool pool { 2 };

    JUCE_DECLARE_NON_COPYABLE (BackgroundWorkers)
};
