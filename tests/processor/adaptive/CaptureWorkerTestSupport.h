#pragma once

#include "processor/adaptive/AdaptiveEvalCaptureWorker.h"

#include <chrono>
#include <thread>

namespace captureworkertest
{
// Waits until the worker has begun and finished a whole pass after this call, so whatever was asked of it
// before has been seen. False when it stopped making passes.
inline bool waitForOneWholePass (const AdaptiveEvalCaptureWorker& worker)
{
    const auto target = worker.getCompletedPasses() + 2;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds (20);
    while (worker.getCompletedPasses() < target)
    {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for (std::chrono::milliseconds (1));
    }
    return true;
}
} // namespace captureworkertest
