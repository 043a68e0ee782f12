#pragma once

#include <atomic>
#include <optional>

// Carries the latency the chain wants reported to the host over to the message thread, the only thread
// that may call setLatencySamples.
class LatencyHandOver
{
public:
    // Audio thread or preparation: the latency the chain now runs with. Returns true when this value still
    // has to be reported and no report was pending yet; the processor's deferred-work check picks it up
    // either way, so the caller need not post anything itself.
    bool publish (int samples) noexcept
    {
        pendingLatencySamples.store (samples);
        return samples != reportedLatencySamples.load() && ! latencyReportPending.exchange (true);
    }

    // Message thread: the value to hand to setLatencySamples, when one is due. It counts as reported.
    std::optional<int> takeDueReport (bool prepared) noexcept
    {
        const auto pending = pendingLatencySamples.load();

        if (! prepared || pending < 0 || pending == reportedLatencySamples.load())
            return std::nullopt;

        reportedLatencySamples.store (pending);
        return pending;
    }

    bool takeReportRequest() noexcept { return latencyReportPending.exchange (false); }
    void markReportPending() noexcept { latencyReportPending.store (true); }
    int getReportedLatencySamples() const noexcept { return reportedLatencySamples.load(); }

    std::atomic<int> pendingLatencySamples { 0 };   // negative: nothing to report
    std::atomic<int> reportedLatencySamples { 0 };
    std::atomic<bool> latencyReportPending { false };
};
