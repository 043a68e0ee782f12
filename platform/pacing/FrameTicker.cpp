#include "platform/pacing/FrameTicker.h"

#include <algorithm>

namespace
{
// The display frame the message thread's tickers are in. Its first ticker asks the pacer; the others of
// the same frame take that answer, so that cheap ticks of one frame do not put each other off.
struct TickerFrameRound
{
    const CostPacer* pacer = nullptr;
    double startMs = 0.0;
    bool mayRun = false;
};

TickerFrameRound& tickerFrameRound()
{
    static TickerFrameRound round;
    return round;
}
} // namespace

FrameTicker::FrameTicker (juce::Component& ownerToUse, std::function<void()> tickToRun, CostPacer& pacerToUse)
    : tick (std::move (tickToRun)), pacer (pacerToUse), frames (&ownerToUse, [this] { frame(); })
{
}

FrameTicker::~FrameTicker()
{
    stop();
}

void FrameTicker::start (int period)
{
    periodMs = std::max (1, period);
    nextDueMs = pacer.now() + periodMs;
    running = true;
}

void FrameTicker::stop()
{
    running = false;
}

bool FrameTicker::frameMayRun() const
{
    auto& round = tickerFrameRound();
    const auto now = pacer.now();

    if (round.pacer != &pacer || now < round.startMs || now - round.startMs >= sameFrameMs)
        round = { &pacer, now, pacer.msUntilMayRun() <= 0.0 };

    return round.mayRun;
}

void FrameTicker::frame()
{
    if (! running || ! frameMayRun())
        return;

    const auto now = pacer.now();

    // The tick may stop or restart this ticker.
    for (int i = 0; i < maxTicksPerFrame && running && now >= nextDueMs; ++i)
    {
        nextDueMs += periodMs;
        pacer.run (tick);
    }

    if (running && now >= nextDueMs)
        nextDueMs = now + periodMs;
}
