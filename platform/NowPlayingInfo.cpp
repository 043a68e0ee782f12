#include "platform/NowPlayingInfo.h"

NowPlayingInfo::NowPlayingInfo()
{
    startTimerHz (4);
    fetch();
}

NowPlayingInfo::~NowPlayingInfo()
{
    stopTimer();
}

NowPlayingInfo::Metadata NowPlayingInfo::getCurrent() const
{
    const juce::ScopedLock sl (lock);
    return current;
}

void NowPlayingInfo::timerCallback()
{
    fetch();
}

void NowPlayingInfo::fetch()
{
    // The media bridge is not connected yet, so the record stays empty ("nothing known").
    Metadata latest;
    {
        const juce::ScopedLock sl (lock);
        current = latest;
    }
    if (onUpdate)
        onUpdate (latest);
}
