#pragma once

#include "account/TaskDispatcher.h"

#include <functional>
#include <memory>

// The worker threads on which the still styles draw their large pictures, shared by every style and kept
// alive by the background containers: a style that is replaced while its picture is drawn does not wait
// for the job, which finds its style gone and drops what it made. The last holder's release waits for a
// running job.
class BackgroundWorkers
{
public:
    static std::shared_ptr<BackgroundWorkers> getInstance();

    void run (std::function<void()> job) { dispatcher.addFunctionJob (std::move (job)); }

private:
    TaskDispatcher dispatcher { "Background pictures", 2 };
};
