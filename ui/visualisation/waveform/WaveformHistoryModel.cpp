/*
 * Turns metering frames into columns of peak levels and gain reduction, and works out which
 * stretch of them a view shows. Frames drained from the ring pass through addFrame into an open
 * column, and closeColumn appends it to three histories under one mutex, so a reader that locks
 * finds them equal in length. Zoom, pause and scroll-back are atomics, and updateScrollLimits has
 * to run as columns arrive, since both step methods do nothing while the limit is zero. The copy
 * methods and updatePeakCallouts read the histories under the same mutex.
 */
#include "ui/visualisation/waveform/WaveformHistoryModel.h"

#include <juce_core/juce_core.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
struct Candidate
{
    float peakDb;
    double secondsAgo;
    int column;
};
} // namespace

WaveformHistoryModel::WaveformHistoryModel (Flavour f) : flavour (f)
{
    // 60 * 192000 / 1024 is 11250 columns, plus one: updatePeakCallouts can resize this buffer for
    // the longest span at 192 kHz without allocating.
    calloutColumns.reserve ((size_t) (60.0 * 192000.0 / framesPerColumn) + 1);
}

int WaveformHistoryModel::secondsToColumns (double seconds, double columnsPerSecond) noexcept
{
    // 4.98 s at 46.875 columns per second is 233.44 and gives 233. The clamp below comes before
    // the cast because converting a double outside int's range is undefined.
    const auto columns = std::nearbyint (seconds * columnsPerSecond);
    if (! std::isfinite (columns))
        return 0;
    return (int) std::clamp (columns, -1.0e9, 1.0e9);
}

float WaveformHistoryModel::levelDb (float left, float right, Flavour flavour, float floorDb) noexcept
{
    const auto mean = (std::abs (left) + std::abs (right)) * 0.5f;
    if (flavour == Flavour::editor)
    {
        // Written as a negation so that NaN also counts as silence.
        if (! (mean > 0.0f) || ! std::isfinite (mean))
            return -std::numeric_limits<float>::infinity();
        return 20.0f * std::log10 (mean);
    }

    if (! (mean > 0.0f) || ! std::isfinite (mean))
        return floorDb;
    // A mean of 0.5 gives -6.02 dB; with a floor of -16, a mean of 0.1 (-20 dB) becomes -16.
    return std::clamp (20.0f * std::log10 (mean), floorDb, 2.0f);
}

float WaveformHistoryModel::gainReductionDb (float gainLeft, float gainRight) noexcept
{
    const auto gain = std::min (gainLeft, gainRight);
    // NaN on either side reads as no reduction. It is tested on both inputs because the result of
    // std::min with a NaN depends on the argument order.
    if (std::isnan (gainLeft) || std::isnan (gainRight))
        return 0.0f;
    if (gain <= 0.0f)
        return muteReductionDb;
    // A gain of 0.5 gives -6.02 dB, while 0.0005 (-66 dB) stops at -60.
    if (gain < 1.0f)
        return std::max (muteReductionDb, 20.0f * std::log10 (gain));
    return 0.0f;
}

void WaveformHistoryModel::addFrame (const SharedVisualization::MeterFrame& frame) noexcept
{
    // Read once per frame, so input and output are clamped to the same floor even if it changes
    // meanwhile.
    const auto floor = floorDb.load (std::memory_order_relaxed);
    columnMaxInputDb = std::max (columnMaxInputDb, levelDb (frame.inputL, frame.inputR, flavour, floor));
    columnMaxOutputDb = std::max (columnMaxOutputDb, levelDb (frame.outputL, frame.outputR, flavour, floor));
    columnMinGainReductionDb = std::min (columnMinGainReductionDb, gainReductionDb (frame.gainL, frame.gainR));
    if (++recordsInColumn >= framesPerColumn)
        closeColumn();
}

void WaveformHistoryModel::closeColumn() noexcept
{
    {
        const std::lock_guard<std::mutex> lock (historyMutex);
        inputHistory.append (columnMaxInputDb);
        outputHistory.append (columnMaxOutputDb);
        // The mutex is held here and is not recursive, so the callback must not call anything that
        // locks it again, such as getCount.
        if (onColumnClosed)
            onColumnClosed (columnMaxOutputDb);
        gainReductionHistory.append (columnMinGainReductionDb);
    }
    recordsInColumn -= framesPerColumn;
    columnMaxInputDb = -100.0f;
    columnMaxOutputDb = -100.0f;
    columnMinGainReductionDb = 0.0f;
}

// Takes no lock itself; reset and restartColumn call it with the mutex held.
void WaveformHistoryModel::startColumn() noexcept
{
    recordsInColumn = 0;
    columnMaxInputDb = -100.0f;
    columnMaxOutputDb = -100.0f;
    columnMinGainReductionDb = 0.0f;
}

int WaveformHistoryModel::drain (SharedVisualization::SharedWaveformBuffer& ring, int cursor,
                                 SharedVisualization::SharedAdaptTimelineBuffer* adaptRing, int adaptCursor,
                                 const AdaptSampleSink& adaptSink, const Clock& clock)
{
    return drainRings (ring, cursor, adaptRing, adaptCursor, adaptSink, clock ? clock : drainClock);
}

int WaveformHistoryModel::getCount() const
{
    const std::lock_guard<std::mutex> lock (historyMutex);
    return inputHistory.getCount();
}

double WaveformHistoryModel::getClampedVisibleSeconds() const noexcept
{
    const auto v = visibleSeconds.load();
    return std::isfinite (v) ? std::clamp (v, 0.5, 60.0) : defaultVisibleSeconds;
}

void WaveformHistoryModel::updateScrollLimits (double cps) noexcept
{
    const auto count = getCount();
    // 600 columns at 46.875 per second hold 12.8 s; less the 4.98 s in view that leaves 7.82,
    // capped at 5. With 300 columns the limit is 1.42 s. The negated test also sends a NaN rate to
    // zero.
    if (! (cps > 0.0))
        maxScrollOffsetSeconds.store (0.0);
    else
        maxScrollOffsetSeconds.store (std::min (maxScrollBackSeconds, std::max (0.0, count / cps - getClampedVisibleSeconds())));

    if (! paused.load())
    {
        scrollOffsetSeconds.store (0.0);
        return;
    }
    // Zooming out while paused can lower the limit, so the offset is pulled back under it.
    const auto offset = scrollOffsetSeconds.load();
    scrollOffsetSeconds.store (offset < 0.0 ? 0.0 : std::min (maxScrollOffsetSeconds.load(), offset));
}

void WaveformHistoryModel::zoomIn() noexcept { visibleSeconds.store (std::clamp (visibleSeconds.load() * 0.75, 0.5, 60.0)); }

// 4/3 undoes the 0.75 of zoomIn, so one step each way returns to the same span unless a clamp cut
// in.
void WaveformHistoryModel::zoomOut() noexcept { visibleSeconds.store (std::clamp (visibleSeconds.load() * 4.0 / 3.0, 0.5, 60.0)); }

// About 0.3 s at the default span. The 0.02 floor matters only below a third of a second, which
// zooming cannot reach but setVisibleSeconds can.
double WaveformHistoryModel::scrollStep() const noexcept { return std::max (0.02, 0.06 * visibleSeconds.load()); }

void WaveformHistoryModel::stepBack() noexcept
{
    const auto limit = maxScrollOffsetSeconds.load();
    if (! (limit > 0.0))
        return;
    // The step has to pause the view as well, because updateScrollLimits zeroes the offset of a
    // live one.
    paused.store (true);
    const auto sum = scrollOffsetSeconds.load() + scrollStep();
    scrollOffsetSeconds.store (sum < 0.0 ? 0.0 : std::min (limit, sum));
}

// Arriving at offset 0 does not resume: the view stays paused until setPaused (false) or reset.
void WaveformHistoryModel::stepForward() noexcept
{
    const auto limit = maxScrollOffsetSeconds.load();
    if (! (limit > 0.0))
        return;
    paused.store (true);
    const auto sum = scrollOffsetSeconds.load() - scrollStep();
    scrollOffsetSeconds.store (sum < 0.0 ? 0.0 : std::min (limit, sum));
}

void WaveformHistoryModel::setPaused (bool shouldPause) noexcept
{
    paused.store (shouldPause);
    if (! shouldPause)
        scrollOffsetSeconds.store (0.0);
}

bool WaveformHistoryModel::isForwardEnabled() const noexcept
{
    return paused.load() && scrollOffsetSeconds.load() > 0.0 && maxScrollOffsetSeconds.load() > 0.0;
}

void WaveformHistoryModel::reset() noexcept
{
    {
        const std::lock_guard<std::mutex> lock (historyMutex);
        inputHistory.clear();
        outputHistory.clear();
        gainReductionHistory.clear();
        startColumn();
    }
    peakCallouts = {};
    paused.store (false);
    scrollOffsetSeconds.store (0.0);
    maxScrollOffsetSeconds.store (0.0);
    if (flavour == Flavour::editor)
        visibleSeconds.store (defaultVisibleSeconds);
}

void WaveformHistoryModel::restartColumn() noexcept
{
    const std::lock_guard<std::mutex> lock (historyMutex);
    startColumn();
}

void WaveformHistoryModel::copyVisible (double cps, VisibleColumns& into) const
{
    const auto visibleColumns = secondsToColumns (getClampedVisibleSeconds(), cps);
    const auto back = paused.load() ? std::max (0, secondsToColumns (scrollOffsetSeconds.load(), cps)) : 0;

    const std::lock_guard<std::mutex> lock (historyMutex);
    const auto copy = [&] (const LevelHistory& history, std::vector<float>& out)
    {
        // Sized to what may exist, then cut to the count copyNewest reports. The history is asked
        // for its count directly, as this class's getCount would lock the mutex a second time.
        out.resize ((size_t) std::max (0, std::min (visibleColumns, history.getCount())));
        out.resize ((size_t) history.copyNewest ((int) out.size(), back, out.data()));
    };
    copy (inputHistory, into.input);
    copy (outputHistory, into.output);
    copy (gainReductionHistory, into.gainReduction);
}

int WaveformHistoryModel::copyColumns (int first, int n, VisibleColumns& into) const
{
    const std::lock_guard<std::mutex> lock (historyMutex);
    const auto count = outputHistory.getCount();
    // With 100 columns counted and all still held, first = 90 and n = 20 give from 90, to 100, m
    // 10 and back 0. A range that misses the held columns leaves the vectors empty.
    const auto oldestHeld = std::max (0, count - LevelHistory::capacity);
    const auto from = std::max (first, oldestHeld);
    const auto to = std::min (first + n, count); // one past the last
    const auto m = std::max (0, to - from);
    const auto back = count - to;
    for (auto* pair : { &into.input, &into.output, &into.gainReduction })
        pair->resize ((size_t) m);
    if (m > 0)
    {
        inputHistory.copyNewest (m, back, into.input.data());
        outputHistory.copyNewest (m, back, into.output.data());
        gainReductionHistory.copyNewest (m, back, into.gainReduction.data());
    }
    return from;
}

void WaveformHistoryModel::updatePeakCallouts (double cps)
{
    if (! (cps > 0.0))
        return;

    const auto vis = getClampedVisibleSeconds();
    const auto offsetColumns = paused.load() ? secondsToColumns (scrollOffsetSeconds.load(), cps) : 0;

    int n = 0, visibleCount = 0;
    {
        // Only the copy is made under the lock; the search below works on calloutColumns, so a
        // column can close meanwhile.
        const std::lock_guard<std::mutex> lock (historyMutex);
        n = outputHistory.getCount();
        visibleCount = std::min (secondsToColumns (vis, cps), n);
        calloutColumns.resize ((size_t) std::max (0, visibleCount));
        if (visibleCount > 0)
            visibleCount = outputHistory.copyNewest (visibleCount, offsetColumns, calloutColumns.data());
    }

    const auto newest = std::max (0, n - 1 - offsetColumns);
    for (auto& callout : peakCallouts)
    {
        if (! callout.active)
            continue;
        // The stored column is absolute, so the age is worked out afresh: column 900 with newest
        // 1000 at 46.875 per second is 2.13 s old. Scrolling back past a callout makes its age
        // negative.
        callout.secondsAgo = (newest - callout.column) / cps;
        if (callout.secondsAgo > vis + 0.25)
            callout.active = false;
    }

    std::array<Candidate, 5> best {};
    int kept = 0;
    // Maps an index in the copy to an absolute column: with n = 1000, 233 visible and no offset, j
    // = 0 is column 767 and j = 232 is 999.
    const auto firstColumn = n - visibleCount - offsetColumns;
    for (int j = 1; j <= visibleCount - 2; ++j)
    {
        const auto age = (visibleCount - 1 - j) / cps;
        const auto& b = calloutColumns;
        // Peaks are picked between 5 % and 25 % of the span, 0.249 to 1.245 s at 4.98 s. Equal
        // neighbours pass, so a flat top qualifies.
        if (age < 0.05 * vis || age > 0.25 * vis || b[(size_t) j] < b[(size_t) j - 1] || b[(size_t) j] < b[(size_t) j + 1])
            continue;
        const Candidate candidate { b[(size_t) j], age, firstColumn + j };
        // Keep the five highest, in descending order.
        if (kept < 5)
            best[(size_t) kept++] = candidate;
        else if (candidate.peakDb > best[4].peakDb)
            best[4] = candidate;
        else
            continue;
        for (int i = kept - 1; i > 0 && best[(size_t) i].peakDb > best[(size_t) i - 1].peakDb; --i)
            std::swap (best[(size_t) i], best[(size_t) i - 1]);
    }

    const auto separation = 0.07 * vis;
    for (int c = 0; c < kept; ++c)
    {
        const auto& candidate = best[(size_t) c];
        // Candidates come highest first, so the tallest peak claims about 0.35 s on either side at
        // the default span, and callouts placed in this loop count too.
        const auto alreadyMarked = std::any_of (peakCallouts.begin(), peakCallouts.end(), [&] (const PeakCallout& p)
                                                { return p.active && std::abs (p.secondsAgo - candidate.secondsAgo) < separation; });
        if (alreadyMarked)
            continue;

        PeakCallout* target = nullptr;
        for (auto& p : peakCallouts)
            if (! p.active)
            {
                target = &p;
                break;
            }

        if (target == nullptr)
        {
            for (auto& p : peakCallouts)
                if (p.secondsAgo > -1.0 && (target == nullptr || p.secondsAgo > target->secondsAgo))
                    target = &p;
            // With every slot active, the oldest gives way only once it has crossed 95 % of the
            // span (4.73 s of 4.98); until then the candidate is dropped.
            if (target == nullptr || target->secondsAgo < 0.95 * vis)
                continue;
        }

        *target = { true, candidate.peakDb, candidate.secondsAgo, candidate.column };
    }
}
