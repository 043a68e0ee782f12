#pragma once

#include "processor/visualisation/SharedVisualization.h"

#include <juce_core/juce_core.h>

#include <array>
#include <functional>
#include <mutex>
#include <vector>

// The adaptive leveling's analysis as a timeline: one column per 1,024 waveform records holding the
// latest drive, phase and lane estimates, the events raised by edges in the published samples, and the
// session state that expands the card while an analysis runs and collapses it 3 s after it finished.
// Message thread only; the painting copies under the history lock.
class AdaptTimelineModel
{
public:
    static constexpr int capacity = 240000;
    static constexpr int recordsPerColumn = 1024;
    static constexpr int maxEvents = 256;
    static constexpr double autoCollapseMs = 3000.0;

    enum class AdaptEventKind : int32_t
    {
        PhaseChange = 0,
        PeakGate = 1,
        ShadowStart = 2,
        ShadowDecision = 3
    };

    struct AdaptEvent
    {
        int64_t column = 0;
        AdaptEventKind kind = AdaptEventKind::PhaseChange;
        int32_t detail = 0;
        juce::String label;
        int64_t frameIndex = 0;
        bool hasFrameIndex = true;
    };

    // What the model needs from outside: the clock, the two parameters and the texts of the language.
    struct Environment
    {
        std::function<double()> nowMs;
        std::function<bool()> levelingEnabled;
        std::function<int()> engagementEvals; // the parameter's value, unrounded is fine
        std::function<juce::String (const char* const*)> text;
    };

    explicit AdaptTimelineModel (Environment environment);

    void advanceOneWaveformSample (bool hasSample, const SharedVisualization::AdaptSample& sample);
    void reset();
    void clearHistoryOnce();
    // The user's expand and collapse of the card.
    void userExpand();
    void userCollapse();
    // The auto-collapse check, also run by the painting so a finished session collapses without samples.
    void checkAutoCollapse();

    static int phaseIndex (float phase) noexcept;
    int engagementThreshold() const;

    bool isCollapsed() const noexcept { return collapsed; }
    bool isSessionActive() const noexcept { return sessionActive; }
    bool isAnalysisComplete() const noexcept { return analysisComplete; }
    bool isHistoryClearedAfterSession() const noexcept { return historyClearedAfterSession; }
    bool wasSnapshotRequested() const noexcept { return evidenceSnapshotTaken; }
    bool advancedRowsShown = false;
    const SharedVisualization::AdaptSample& getLatestSample() const noexcept { return latestSample; }
    const std::array<float, 5>& getLatchedLaneDrive() const noexcept { return latchedLaneDrive; }
    int getRecordsSinceColumn() const noexcept { return recordsSinceColumn; }

    std::mutex& getHistoryMutex() const noexcept { return historyMutex; }
    int getHistoryWriteIndex() const noexcept { return historyWriteIndex; }
    int getHistoryColumnCount() const noexcept { return historyColumnCount; }
    const std::vector<AdaptEvent>& getEvents() const noexcept { return events; }
    float getDrive (int slot) const noexcept { return historyDrive[(size_t) slot]; }
    float getPhase (int slot) const noexcept { return historyPhase[(size_t) slot]; }
    float getLaneDrive (int lane, int slot) const noexcept { return historyLaneDrive[(size_t) lane][(size_t) slot]; }
    float getLaneAccel (int lane, int slot) const noexcept { return historyLaneAccel[(size_t) lane][(size_t) slot]; }
    int64_t getFrameIndex (int slot) const noexcept { return historyFrameIndex[(size_t) slot]; }

    // One analysis lane's evidence: its RMS and momentary drive estimates and accelerations, engaged
    // points only.
    struct LaneEvidence
    {
        std::vector<float> rmsDriveDb, rmsAcceleration, momentaryDriveDb, momentaryAcceleration;
    };

    // Freezes the three lanes from the history (plus the column in progress); false, keeping any earlier
    // snapshot, while fewer than two columns exist and none is in progress.
    bool refreshEvidenceSnapshot();
    const std::array<LaneEvidence, 3>& getEvidence() const noexcept { return evidence; }

    // The readout's two lines ("ANALYZING" or "HOLD", then the drive) and the gauge dot's y.
    static juce::String summaryText (bool sessionActive, float driveDb, const juce::String& analyzing, const juce::String& hold);
    static float gaugeDotY (float driveDb, float maxDriveDb, int height);

    // Called after each new evidence snapshot.
    std::function<void()> onSnapshotWanted;

private:
    void takeSample (const SharedVisualization::AdaptSample& sample);
    void detectEvents (const SharedVisualization::AdaptSample& sample);
    void addEvent (AdaptEventKind kind, int32_t detail, juce::String label, const SharedVisualization::AdaptSample& sample);
    void closeColumn();
    void ensureSnapshot();
    void clearHistoryLocked();

    Environment env;
    mutable std::mutex historyMutex;
    int historyWriteIndex = 0, historyColumnCount = 0;
    std::vector<float> historyDrive, historyPhase;
    std::array<std::vector<float>, 6> historyLaneDrive, historyLaneAccel;
    std::vector<int64_t> historyFrameIndex;
    std::vector<AdaptEvent> events;

    SharedVisualization::AdaptSample latestSample;
    std::array<float, 5> latchedLaneDrive {};
    int recordsSinceColumn = 0;
    int lastPhaseIndex = -1;
    bool lastShadowActive = false, lastLaneBActive = false, lastPeakGateFlag = false, lastDecisionFlag = false;

    bool collapsed = true, userExpanded = false, userCollapsed = false;
    bool levelingWasEnabled = false;
    double captureStartMs = -1.0;
    bool sessionActive = false, sessionSeen = false, analysisComplete = false, autoCollapseDone = false;
    bool historyClearedAfterSession = false, evidenceSnapshotTaken = false;
    std::array<LaneEvidence, 3> evidence;
};
