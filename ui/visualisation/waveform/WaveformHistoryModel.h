#pragma once

#include "processor/visualisation/SharedVisualization.h"
#include "ui/visualisation/waveform/LevelHistory.h"

#include <juce_core/juce_core.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

// The history behind a waveform view: drains the waveform ring through the view's own cursor, folds
// 1,024 frames into one column of highest input, highest output and deepest gain reduction, keeps the
// view's zoom, pause and scroll-back, and picks the peak callouts. Message thread, except the atomics,
// which the view's tick and the overlay may read.
class WaveformHistoryModel
{
public:
    // editor: silent levels are -inf (the column start of -100 dB wins), nothing is clamped.
    // window: silent levels and everything stored are clamped to [floor, +2].
    enum class Flavour
    {
        editor,
        window
    };

    struct PeakCallout
    {
        bool active = false;
        float peakDb = -1000.0f;
        double secondsAgo = 0.0;
        int column = -1;
    };

    struct VisibleColumns
    {
        std::vector<float> input, output, gainReduction;
    };

    static constexpr int framesPerColumn = 1024;
    static constexpr int maxRecordsPerTick = 8192;
    static constexpr uint32_t maxMillisecondsPerTick = 3;
    static constexpr double defaultVisibleSeconds = 4.98;
    static constexpr double maxScrollBackSeconds = 5.0;
    static constexpr double fallbackColumnRate = 48000.0 / 1024.0;
    // Where a fully muted frame is drawn: below the deepest floor the y range offers.
    static constexpr float muteReductionDb = -60.0f;

    explicit WaveformHistoryModel (Flavour flavour);

    // Level formulas of one frame.
    static float levelDb (float left, float right, Flavour flavour, float floorDb) noexcept;
    static float gainReductionDb (float gainLeft, float gainRight) noexcept;

    // Folds one frame into the open column; closes it after 1,024 frames.
    void addFrame (const SharedVisualization::MeterFrame& frame) noexcept;

    using Clock = std::function<uint32_t()>;
    using AdaptSampleSink = std::function<void (bool, const SharedVisualization::AdaptSample&)>;

    // The clock a drain given none reads (the system's millisecond counter unless set; tests hold it still).
    void setDrainClock (Clock clock) { drainClock = std::move (clock); }

    // Drains at most 8,192 records, stopping once the clock has moved more than 3 ms or a slot is torn twice.
    // With an adaptive ring, one adaptive record per waveform record goes to `adaptSink` (a timeline
    // entry gives one record for each frame of its block). Returns the number of records used.
    int drain (SharedVisualization::SharedWaveformBuffer& ring, int cursor,
               SharedVisualization::SharedAdaptTimelineBuffer* adaptRing, int adaptCursor,
               const AdaptSampleSink& adaptSink, const Clock& clock = {});

    // The same over any pair of rings with the shared rings' reading interface (tests use it to present
    // torn slots).
    template <typename WaveformRing, typename AdaptRing>
    int drainRings (WaveformRing& ring, int cursor, AdaptRing* adaptRing, int adaptCursor, const AdaptSampleSink& adaptSink,
                    const Clock& clock)
    {
        const auto now = [&clock] { return clock ? clock() : juce::Time::getMillisecondCounter(); };
        const auto start = now();
        int used = 0;
        SharedVisualization::WaveformFrame frame;

        while (used < maxRecordsPerTick)
        {
            if (now() - start > maxMillisecondsPerTick)
                break;
            if (ring.numAvailable (cursor) <= 0)
                break;
            // A slot torn on the retry too ends the tick without moving the cursor: it is read next tick.
            if (! ring.tryRead (ring.readPosition (cursor), frame))
                break;
            ring.advance (cursor);

            if (adaptRing != nullptr)
            {
                SharedVisualization::AdaptSample sample;
                bool hasSample = false;
                if (adaptRing->numAvailable (adaptCursor) > 0)
                {
                    // A torn entry is passed on as no sample, and the cursor moves on to the next one.
                    SharedVisualization::AdaptBlock block;
                    hasSample = adaptRing->tryRead (adaptRing->readPosition (adaptCursor), block);
                    if (hasSample)
                        sample = block.frame (adaptRing->readOffset (adaptCursor));
                    adaptRing->advance (adaptCursor, hasSample ? block.frameCount : 0u);
                }
                if (adaptSink)
                    adaptSink (hasSample, sample);
            }

            addFrame (frame);
            ++used;
        }
        return used;
    }

    // Called under the history lock with each finished column's output peak (the peak table).
    std::function<void (float)> onColumnClosed;

    // The live or paused step of a tick: the scroll-back limits for the column rate.
    void updateScrollLimits (double columnsPerSecond) noexcept;

    void zoomIn() noexcept;
    void zoomOut() noexcept;
    void stepBack() noexcept;
    void stepForward() noexcept;
    void setPaused (bool shouldPause) noexcept;
    bool isForwardEnabled() const noexcept;

    void updatePeakCallouts (double columnsPerSecond);

    // Empties the history and callouts, leaves the pause; the editor view also restores the zoom.
    void reset() noexcept;
    // The backlog is skipped: the open column starts again.
    void restartColumn() noexcept;

    // Copies the visible stretch of the three series (under the history lock).
    void copyVisible (double columnsPerSecond, VisibleColumns& into) const;
    // Copies the absolute columns first .. first + n - 1 (0 = the first column since the last reset) of the
    // three series, limited to those still held; returns the absolute index of the first one copied.
    int copyColumns (int first, int n, VisibleColumns& into) const;

    void setFloorDb (float floor) noexcept { floorDb.store (floor); }
    float getFloorDb() const noexcept { return floorDb.load(); }
    double getVisibleSeconds() const noexcept { return visibleSeconds.load(); }
    void setVisibleSeconds (double seconds) noexcept { visibleSeconds.store (seconds); }
    double getClampedVisibleSeconds() const noexcept;
    bool isPaused() const noexcept { return paused.load(); }
    double getScrollOffsetSeconds() const noexcept { return scrollOffsetSeconds.load(); }
    double getMaxScrollOffsetSeconds() const noexcept { return maxScrollOffsetSeconds.load(); }
    int getRecordsInColumn() const noexcept { return recordsInColumn; }
    const std::array<PeakCallout, 3>& getPeakCallouts() const noexcept { return peakCallouts; }

    int getCount() const;
    std::mutex& getHistoryMutex() const noexcept { return historyMutex; }
    const LevelHistory& getInputHistory() const noexcept { return inputHistory; }
    const LevelHistory& getOutputHistory() const noexcept { return outputHistory; }
    const LevelHistory& getGainReductionHistory() const noexcept { return gainReductionHistory; }

    static int secondsToColumns (double seconds, double columnsPerSecond) noexcept;

private:
    void closeColumn() noexcept;
    void startColumn() noexcept;
    double scrollStep() const noexcept;

    const Flavour flavour;
    Clock drainClock;
    mutable std::mutex historyMutex;
    LevelHistory inputHistory, outputHistory, gainReductionHistory;
    int recordsInColumn = 0;
    float columnMaxInputDb = -100.0f, columnMaxOutputDb = -100.0f, columnMinGainReductionDb = 0.0f;

    std::atomic<float> floorDb { -16.0f };
    std::atomic<double> visibleSeconds { defaultVisibleSeconds };
    std::atomic<bool> paused { false };
    std::atomic<double> scrollOffsetSeconds { 0.0 }, maxScrollOffsetSeconds { 0.0 };

    std::array<PeakCallout, 3> peakCallouts;
    std::vector<float> calloutColumns;
};
