#pragma once

#include "processor/adaptive/AdaptiveEvalCaptureFrame.h"

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

class AdaptiveEvalCaptureLanes;
class AdaptiveInputLeveling;
class MultibandParameterSnapshot;

// The processor's own thread that collects the evaluations the shadow processors record, and, when a
// derivation setting changes after a drive was decided, replays them with the new settings and hands the
// re-derived drive to the audio thread. It never touches audio.
//
// Owned by the processor, joinable and never detached: stop() (also run by the destructor) ends the loop
// and joins the thread; the owner calls it before anything the thread reads goes away.
class AdaptiveEvalCaptureWorker
{
public:
    AdaptiveEvalCaptureWorker (AdaptiveInputLeveling& leveling, const MultibandParameterSnapshot& liveRecord);
    ~AdaptiveEvalCaptureWorker();

    // The capture lanes of lanes A, B and C (null where a lane is missing). Set while the thread is stopped.
    void setLanes (const std::array<AdaptiveEvalCaptureLanes*, 3>& lanes) noexcept { captureLanes = lanes; }

    // Starts the thread unless it runs; throws std::system_error when the system cannot start one.
    void start();
    void stop();
    bool isRunning() const noexcept { return thread.joinable(); }

    // The frames collected so far, each session's in evaluation order. Read it only while the thread is stopped.
    const std::vector<AdaptiveEvalCaptureFrame>& getCapturedFrames() const noexcept { return capturedFrames; }

    // Completed passes of the loop, for callers that wait for the worker to have seen a request.
    uint64_t getCompletedPasses() const noexcept { return completedPasses.load(); }

    // The worker's polling periods: while an analysis is armed or runs, and otherwise.
    static constexpr int busyPeriodMs = 5, idlePeriodMs = 50;

    // The worker's sleep between passes, with `lock` held on entry and exit: it returns once `period` has
    // passed, or as soon as `stopped` holds, which stop() announces through `wakeUp`. Replaced by tests
    // (while the thread is stopped) to see that wake happen.
    using Wait = std::function<void (std::unique_lock<std::mutex>& lock, std::condition_variable& wakeUp,
                                     std::chrono::milliseconds period, const std::function<bool()>& stopped)>;
    void setWait (Wait waitToUse) { wait = std::move (waitToUse); }

private:
    void run();
    void runOnePass();
    void discardAll() noexcept;
    void drainAll();
    void reDerive();

    AdaptiveInputLeveling& leveling;
    const MultibandParameterSnapshot& liveRecord;
    std::array<AdaptiveEvalCaptureLanes*, 3> captureLanes {};
    std::vector<AdaptiveEvalCaptureFrame> capturedFrames;   // the worker's own
    AdaptiveEvalCaptureConfig latestConfig;                  // of the newest frame collected

    std::thread thread;
    std::atomic<bool> stopRequested { false };
    std::atomic<uint64_t> completedPasses { 0 };
    std::mutex sleepLock;
    std::condition_variable wakeUp;
    Wait wait = [] (std::unique_lock<std::mutex>& lock, std::condition_variable& cv, std::chrono::milliseconds period,
                    const std::function<bool()>& stopped) { cv.wait_for (lock, period, stopped); };
};
