#pragma once

#include "processor/selftest/SelfTestHost.h"
#include "processor/selftest/SelfTestResult.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

// Measures how the processor's limiter chain reacts to a transient and how long it takes to recover: on its
// own thread it renders two seconds of a sine with one overshooting sample in the middle through the chain
// pass, with the host's processing suspended, and publishes the output with its peaks and recovery window.
//
// The thread is owned, joinable and never detached: stop() (also run by the destructor) ends a running test
// and joins it, so the owner calls it before anything the test uses goes away. Each rendered block runs under
// the processor's callback lock, so a host preparation or release can never run in the middle of one; a test
// that finds the processor prepared again in between ends without a result.
class LimiterSelfTest
{
public:
    // runningFlag: set from the start of a test until its thread ends; the processor silences its output
    // while it is set.
    LimiterSelfTest (SelfTestHost& processor, std::atomic<bool>& runningFlag);
    ~LimiterSelfTest();

    // Starts a test unless one runs (false then, and when no thread could be started). The previous result
    // is cleared first, so it can never be taken for the new one.
    bool start (float frequencyHz);
    void stop();

    // The number of the last test started (1, 2, ...; 0 before the first). A result carries its test's number,
    // so a caller can tell its own test's result from an older one.
    std::uint64_t getLastStartedSequence() const noexcept { return lastStartedSequence.load(); }

    // Exchanges the ready flag; when a result was waiting, copies it and returns true.
    bool takeResult (SelfTestResult& destination);
    bool isResultReady() const noexcept { return resultReady.load(); }

    // The test signal: n = round(2 sr) samples of 0.8 sin(2 pi f k / sr) with f clamped to 20..20000 Hz, and
    // 1.2 at the spike index round(sr).
    static std::vector<float> makeSignal (double sampleRate, float frequencyHz, int& spikeIndex);

    // Peaks, recovery window and the rest of the result from a rendered output (non-finite samples become 0).
    static SelfTestResult analyse (std::vector<float> left, std::vector<float> right, double sampleRate, int spikeIndex);

private:
    void run (float frequencyHz, std::uint64_t sequence);
    void measure (double sampleRate, float frequencyHz, std::uint64_t sequence);
    bool render (const std::vector<float>& signal, double sampleRate, std::vector<float>& left, std::vector<float>& right);
    void sleepUnlessStopped (int milliseconds);

    SelfTestHost& processor;
    std::atomic<bool>& running;
    std::atomic<bool> resultReady { false };
    std::atomic<bool> stopRequested { false };
    std::atomic<std::uint64_t> lastStartedSequence { 0 };
    std::thread thread;
    std::mutex startLock;
    std::mutex resultLock;
    SelfTestResult result;
};
