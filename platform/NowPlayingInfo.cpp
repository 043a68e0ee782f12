/*
 * Polls the shared bridge state and keeps a copy of its record for readers on other threads.
 * Impl::fetch() asks for the record at the current wall-clock time, stores it under the owner's
 * lock and hands it to onUpdate.
 */
#include "platform/NowPlayingInfo.h"

#include "platform/SharedBridgeState.h"

#include <algorithm>
#include <chrono>

// Linux offers no system-wide transport commands to send, so the poller only reads.
class NowPlayingInfo::Impl
{
public:
    Impl (NowPlayingInfo& ownerToUse, SharedBridgeState& bridgeToUse) : owner (&ownerToUse), bridge (bridgeToUse) {}

    void fetch()
    {
        const auto now = std::chrono::duration<double> (std::chrono::system_clock::now().time_since_epoch()).count();
        const auto record = bridge.latestAt (now);

        {
            const juce::ScopedLock sl (owner->lock);
            owner->current = record;
        }

        // Runs after the lock is released, so a slow callback does not hold up getCurrent().
        if (owner->onUpdate)
            owner->onUpdate (record);
    }

private:
    NowPlayingInfo* owner;
    SharedBridgeState& bridge;
};

NowPlayingInfo::NowPlayingInfo() : NowPlayingInfo (SharedBridgeState::instance())
{
}

NowPlayingInfo::NowPlayingInfo (SharedBridgeState& bridge) : impl (std::make_unique<Impl> (*this, bridge))
{
    bridge.startIfNeeded();
    startTimerHz (4);
    // Fills current without waiting 250 ms for the first tick; onUpdate is still empty.
    impl->fetch();
}

NowPlayingInfo::~NowPlayingInfo()
{
    // Stopped before impl is destroyed, since timerCallback() uses it.
    stopTimer();
}

NowPlayingInfo::Metadata NowPlayingInfo::getCurrent() const
{
    const juce::ScopedLock sl (lock);
    return current;
}

void NowPlayingInfo::timerCallback()
{
    impl->fetch();
}

