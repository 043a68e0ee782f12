/*
 * Turns a stream of waveform records into a ring of columns, an event list and the card's expanded
 * or collapsed state. Each record enters through advanceOneWaveformSample: a sample, if present,
 * first updates the session flags and raises events, then the record counts towards the next
 * column, which closeColumn fills from the latest sample. Once the analysis is complete outside a
 * session, the evidence is frozen; after the delay checkAutoCollapse closes the card and empties
 * the history. Columns and events are written under historyMutex, which the private helpers take
 * themselves unless their name ends in Locked.
 */
#include "ui/visualisation/waveform/AdaptTimelineModel.h"

#include "ui/locale/LocaleStrings.h"

#include <algorithm>
#include <cmath>

namespace
{
// The sample's lanes: six drive estimates, then six accelerations.
constexpr int laneAccelOffset = 6;
} // namespace

AdaptTimelineModel::AdaptTimelineModel (Environment environment)
    : env (std::move (environment)),
      historyDrive ((size_t) capacity, 0.0f),
      historyPhase ((size_t) capacity, 3.0f),
      historyFrameIndex ((size_t) capacity, 0)
{
    if (! env.nowMs)
        env.nowMs = [] { return juce::Time::getMillisecondCounterHiRes(); };
    if (! env.text)
        env.text = [] (const char* const* table) { return LocaleStrings::detail::pickText (table, 0, ""); };
    for (auto& lane : historyLaneDrive)
        lane.assign ((size_t) capacity, 0.0f);
    for (auto& lane : historyLaneAccel)
        lane.assign ((size_t) capacity, 0.0f);
    // Events are trimmed only when a column closes, so the list can run past maxEvents in between;
    // the reserve leaves 64 places for that.
    events.reserve ((size_t) maxEvents + 64);
    // Read here so that leveling which is already on does not look like a switch-on at the first
    // sample.
    levelingWasEnabled = env.levelingEnabled && env.levelingEnabled();
}

// 1.4 gives 1 and 7 gives 3. Non-finite values must be caught first, because NaN passes through
// the clamp and has no defined conversion to int.
int AdaptTimelineModel::phaseIndex (float phase) noexcept
{
    if (! std::isfinite (phase))
        return 3;
    return (int) std::clamp (std::round (phase), 0.0f, 3.0f);
}

// The lower limit of 1 matters: with 0, a sample without a single evaluation would already
// complete the analysis.
int AdaptTimelineModel::engagementThreshold() const
{
    if (! env.engagementEvals)
        return 2;
    return std::clamp (env.engagementEvals(), 1, 10);
}

void AdaptTimelineModel::advanceOneWaveformSample (bool hasSample, const SharedVisualization::AdaptSample& sample)
{
    if (hasSample)
        takeSample (sample);

    // After a finished session a collapsed card stops counting records, so the emptied history
    // stays empty. The sample is taken before this test, so a new session can still restart the
    // recording.
    if (collapsed && analysisComplete && ! sessionActive && ! userExpanded)
        return;

    if (++recordsSinceColumn >= recordsPerColumn)
    {
        // The snapshot that takeSample asks for fails while the history is too short, so each
        // closed column tries again; once one is taken, ensureSnapshot does nothing.
        closeColumn();
        if (analysisComplete)
            ensureSnapshot();
    }
}

void AdaptTimelineModel::takeSample (const SharedVisualization::AdaptSample& sample)
{
    const auto wasActive = sessionActive;
    latestSample = sample;
    sessionActive = sample.active != 0;
    if (sessionActive && ! wasActive)
        latchedLaneDrive = {};

    // Readout 0 is not latched, so readout 3 lands in entry 2. A readout that falls back to zero
    // leaves its last value standing until the next session starts.
    for (int lane = 1; lane < 6; ++lane)
        if (std::abs (sample.laneReadouts[(size_t) lane]) > 1.0e-4f)
            latchedLaneDrive[(size_t) lane - 1] = sample.laneReadouts[(size_t) lane];

    // Switching leveling on opens the card, forgets the user's earlier choice and restarts the
    // collapse delay.
    const auto enabled = env.levelingEnabled && env.levelingEnabled();
    if (enabled && ! levelingWasEnabled)
    {
        collapsed = false;
        userExpanded = userCollapsed = false;
        captureStartMs = -1.0;
    }
    levelingWasEnabled = enabled;

    if ((int) sample.evaluationCount >= engagementThreshold() && ! sessionActive)
    {
        analysisComplete = true;
        ensureSnapshot();
    }

    // Each active sample wipes the marks of the previous session, so that this one gets its own
    // snapshot, delay and clearing when it ends. Only a collapse by the user keeps the card
    // closed.
    if (sessionActive)
    {
        sessionSeen = true;
        analysisComplete = autoCollapseDone = historyClearedAfterSession = evidenceSnapshotTaken = false;
        evidence = {};
        if (! userCollapsed)
            collapsed = false;
        captureStartMs = -1.0;
    }
    else if (sessionSeen && analysisComplete)
    {
        checkAutoCollapse();
    }
    else if (! userCollapsed)
    {
        if (userExpanded)
            collapsed = false;
        captureStartMs = -1.0;
    }

    // Comes after the auto-collapse check, so an event raised by the very sample that empties the
    // history is kept, at column 0.
    detectEvents (sample);
}

// The first call after completion starts the clock, with -1 meaning not started: begun at 10,000
// ms, the card collapses at the first call from 13,000 ms on. autoCollapseDone limits this to once
// per session, so a card the user reopens afterwards stays open.
void AdaptTimelineModel::checkAutoCollapse()
{
    if (! (sessionSeen && analysisComplete) || sessionActive)
        return;
    const auto now = env.nowMs();
    if (captureStartMs < 0.0)
        captureStartMs = now;
    if (autoCollapseDone || now - captureStartMs < autoCollapseMs)
        return;

    // The user's choices are dropped too, so the next session opens the card even if the user had
    // collapsed it.
    collapsed = true;
    userExpanded = userCollapsed = false;
    advancedRowsShown = false;
    autoCollapseDone = true;
    // Must precede the clearing, which discards the columns the snapshot reads.
    ensureSnapshot();
    clearHistoryOnce();
}

void AdaptTimelineModel::ensureSnapshot()
{
    if (! evidenceSnapshotTaken)
        refreshEvidenceSnapshot();
}

// Copies the raw points under the lock and filters them after releasing it, which keeps the locked
// stretch short.
bool AdaptTimelineModel::refreshEvidenceSnapshot()
{
    std::array<LaneEvidence, 3> gathered;
    {
        const std::lock_guard<std::mutex> lock (historyMutex);
        const auto n = std::min (historyColumnCount, capacity);
        const auto inProgress = recordsSinceColumn > 0;
        if (historyColumnCount < 2 && ! inProgress)
            return false;

        const auto points = (size_t) n + (inProgress ? 1u : 0u);
        for (auto& lane : gathered)
            for (auto* list : { &lane.rmsDriveDb, &lane.rmsAcceleration, &lane.momentaryDriveDb, &lane.momentaryAcceleration })
                list->reserve (points);

        const auto add = [&gathered] (size_t lane, float rms, float rmsAccel, float mom, float momAccel)
        {
            gathered[lane].rmsDriveDb.push_back (rms);
            gathered[lane].rmsAcceleration.push_back (rmsAccel);
            gathered[lane].momentaryDriveDb.push_back (mom);
            gathered[lane].momentaryAcceleration.push_back (momAccel);
        };
        for (int i = 0; i < n; ++i)
        {
            // Walks from oldest to newest. With a full ring and write index 10, i = 0 gives slot
            // 10, the next to be overwritten. Adding capacity keeps the left side of % from going
            // negative.
            const auto slot = (size_t) ((historyWriteIndex - n + i + capacity) % capacity);
            for (size_t lane = 0; lane < 3; ++lane)
                add (lane, historyLaneDrive[2 * lane][slot], historyLaneAccel[2 * lane][slot],
                     historyLaneDrive[2 * lane + 1][slot], historyLaneAccel[2 * lane + 1][slot]);
        }
        if (inProgress)
        {
            const auto& r = latestSample.laneReadouts;
            // Even readouts are RMS, odd ones momentary: lane 1 takes drives from 2 and 3 and
            // accelerations from 8 and 9.
            for (size_t lane = 0; lane < 3; ++lane)
                add (lane, r[2 * lane], r[2 * lane + laneAccelOffset], r[2 * lane + 1], r[2 * lane + 1 + laneAccelOffset]);
        }
    }

    for (size_t lane = 0; lane < 3; ++lane)
    {
        const auto& in = gathered[lane];
        auto& out = evidence[lane];
        for (auto* list : { &out.rmsDriveDb, &out.rmsAcceleration, &out.momentaryDriveDb, &out.momentaryAcceleration })
        {
            list->clear();
            list->reserve (in.rmsDriveDb.size() + 1);
        }
        for (size_t i = 0; i < in.rmsDriveDb.size(); ++i)
        {
            // A point is kept or dropped with all four values, so the lists stay aligned by index.
            // Acceleration counts in both directions, drive only when positive.
            const auto engaged = in.rmsDriveDb[i] > 0.01f || in.momentaryDriveDb[i] > 0.01f
                                 || std::abs (in.rmsAcceleration[i]) > 1.0e-4f || std::abs (in.momentaryAcceleration[i]) > 1.0e-4f;
            if (! engaged)
                continue;
            out.rmsDriveDb.push_back (in.rmsDriveDb[i]);
            out.rmsAcceleration.push_back (in.rmsAcceleration[i]);
            out.momentaryDriveDb.push_back (in.momentaryDriveDb[i]);
            out.momentaryAcceleration.push_back (in.momentaryAcceleration[i]);
        }
        // Doubles a lone point, so each list holds either nothing or at least two entries.
        if (out.rmsDriveDb.size() == 1)
            for (auto* list : { &out.rmsDriveDb, &out.rmsAcceleration, &out.momentaryDriveDb, &out.momentaryAcceleration })
                list->push_back (list->front());
    }

    // Set even when no point was engaged, so empty evidence also counts as taken, and set before
    // the callback so that it sees the finished state.
    evidenceSnapshotTaken = true;
    if (onSnapshotWanted)
        onSnapshotWanted();
    return true;
}

juce::String AdaptTimelineModel::summaryText (bool active, float driveDb, const juce::String& analyzing, const juce::String& hold)
{
    return (active ? analyzing : hold) + "\n" + juce::String (driveDb, 1) + " dB";
}

// Height 110 leaves 100 px of travel: 3 dB of 12 puts the dot at 80, no drive at 105, full drive
// at 5. A maximum below 1 dB counts as 1, which also prevents division by zero.
float AdaptTimelineModel::gaugeDotY (float driveDb, float maxDriveDb, int height)
{
    const auto maximum = std::max (1.0f, maxDriveDb);
    const auto g = (float) std::max (0, height - 10);
    const auto fraction = std::isfinite (driveDb) ? std::clamp (driveDb / maximum, 0.0f, 1.0f) : 0.0f;
    return 5.0f + g - fraction * g;
}

// Compares each sample with the flags of the one before, so a state that persists raises one
// event, not one per sample. The first phase after a reset is only remembered, as lastPhaseIndex
// is then -1.
void AdaptTimelineModel::detectEvents (const SharedVisualization::AdaptSample& sample)
{
    const auto p = phaseIndex (sample.phase);
    if (lastPhaseIndex >= 0 && p != lastPhaseIndex)
    {
        juce::String label;
        if (p == 1)
        {
            switch (sample.terminationReason)
            {
                case 1: label = env.text (LocaleStrings::adapt_timeline_termination_vel_floor); break;
                case 2: label = env.text (LocaleStrings::adapt_timeline_termination_accel_bend); break;
                case 3: label = env.text (LocaleStrings::adapt_timeline_termination_max_drive); break;
                default: break;
            }
        }
        addEvent (AdaptEventKind::PhaseChange, p, label, sample);
    }
    lastPhaseIndex = p;

    const auto shadowActive = sample.analysisActive != 0;
    const auto laneBActive = sample.laneBRamping != 0;
    // The event code is a bit set: 3 carries both the peak gate and a decision, and can raise two
    // events.
    const auto peakGate = (sample.eventCode & 1) != 0;
    const auto decision = (sample.eventCode & 2) != 0;
    if (shadowActive && ! lastShadowActive)
        addEvent (AdaptEventKind::ShadowStart, 0, {}, sample);
    if (laneBActive && ! lastLaneBActive)
        addEvent (AdaptEventKind::ShadowStart, 1, {}, sample);
    if (peakGate && ! lastPeakGateFlag)
        addEvent (AdaptEventKind::PeakGate, 0, {}, sample);
    if (decision && ! lastDecisionFlag)
    {
        const char* const* table = LocaleStrings::adapt_timeline_decision_disabled;
        switch (sample.decision)
        {
            case 1: table = LocaleStrings::adapt_timeline_decision_analyzing; break;
            case 2: table = LocaleStrings::adapt_timeline_decision_ready; break;
            case 3: table = LocaleStrings::adapt_timeline_decision_switched; break;
            default: break;
        }
        addEvent (AdaptEventKind::ShadowDecision, 0, env.text (table), sample);
    }
    lastShadowActive = shadowActive;
    lastLaneBActive = laneBActive;
    lastPeakGateFlag = peakGate;
    lastDecisionFlag = decision;
}

// Stores the running column number, not a ring slot. Takes the lock itself, so it must not be
// called with historyMutex held: the mutex is not recursive.
void AdaptTimelineModel::addEvent (AdaptEventKind kind, int32_t detail, juce::String label, const SharedVisualization::AdaptSample& sample)
{
    const std::lock_guard<std::mutex> lock (historyMutex);
    events.push_back ({ historyColumnCount, kind, detail, std::move (label), (int64_t) sample.frameIndex, true });
}

void AdaptTimelineModel::closeColumn()
{
    const std::lock_guard<std::mutex> lock (historyMutex);
    const auto slot = (size_t) historyWriteIndex;
    historyDrive[slot] = latestSample.value1;
    historyPhase[slot] = latestSample.phase;
    for (size_t lane = 0; lane < 6; ++lane)
    {
        historyLaneDrive[lane][slot] = latestSample.laneReadouts[lane];
        historyLaneAccel[lane][slot] = latestSample.laneReadouts[lane + laneAccelOffset];
    }
    historyFrameIndex[slot] = (int64_t) latestSample.frameIndex;
    // The slot wraps while the count keeps growing: the 240,001st column goes into slot 0 with the
    // count at 240,001. Readers must cap the count at capacity.
    historyWriteIndex = (historyWriteIndex + 1) % capacity;
    ++historyColumnCount;
    recordsSinceColumn -= recordsPerColumn;
    // Drops the oldest: of 300 events, the first 44 go.
    if ((int) events.size() > maxEvents)
        events.erase (events.begin(), events.end() - maxEvents);
}

// The caller must hold historyMutex. The column values stay in place; with the count at 0 they are
// no longer part of the history.
void AdaptTimelineModel::clearHistoryLocked()
{
    historyWriteIndex = historyColumnCount = recordsSinceColumn = 0;
    events.clear();
}

void AdaptTimelineModel::clearHistoryOnce()
{
    if (historyClearedAfterSession)
        return;
    {
        const std::lock_guard<std::mutex> lock (historyMutex);
        clearHistoryLocked();
    }
    historyClearedAfterSession = true;
}

// Returns to the constructed state, except that the timeline source of the latest sample is
// carried over. Uses the Locked variant because the mutex is already held here.
void AdaptTimelineModel::reset()
{
    {
        const std::lock_guard<std::mutex> lock (historyMutex);
        std::fill (historyDrive.begin(), historyDrive.end(), 0.0f);
        std::fill (historyPhase.begin(), historyPhase.end(), 3.0f);
        for (auto& lane : historyLaneDrive)
            std::fill (lane.begin(), lane.end(), 0.0f);
        for (auto& lane : historyLaneAccel)
            std::fill (lane.begin(), lane.end(), 0.0f);
        std::fill (historyFrameIndex.begin(), historyFrameIndex.end(), 0);
        clearHistoryLocked();
        const auto rewind = latestSample.timelineSource;
        latestSample = {};
        latestSample.timelineSource = rewind;
        latchedLaneDrive = {};
        lastPhaseIndex = -1;
        lastShadowActive = lastLaneBActive = lastPeakGateFlag = lastDecisionFlag = false;
        sessionActive = sessionSeen = analysisComplete = autoCollapseDone = false;
        historyClearedAfterSession = evidenceSnapshotTaken = false;
        evidence = {};
    }
    collapsed = true;
    captureStartMs = -1.0;
    userExpanded = userCollapsed = advancedRowsShown = false;
    levelingWasEnabled = env.levelingEnabled && env.levelingEnabled();
}

// Forgetting the start time gives the user the full delay again if the finished session has not
// collapsed yet.
void AdaptTimelineModel::userExpand()
{
    collapsed = false;
    userExpanded = true;
    userCollapsed = false;
    captureStartMs = -1.0;
}

// Leaves the start time alone, so a running delay goes on and, when it ends, releases this choice
// again.
void AdaptTimelineModel::userCollapse()
{
    collapsed = true;
    userCollapsed = true;
    userExpanded = false;
    advancedRowsShown = false;
}
