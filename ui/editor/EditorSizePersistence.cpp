/*
 * Delays the saving of the editor's size: the first schedule sets a deadline, requests during the
 * wait change nothing, and timerCallback waits on or calls saveNow, which writes.
 */
#include "ui/editor/EditorSizePersistence.h"

#include "platform/pacing/CostPacer.h"
#include "ui/editor/EditorSizeRules.h"

#include <cmath>

EditorSizePersistence::EditorSizePersistence (juce::Component& editorToWatch, juce::ValueTree stateToWrite)
    : editor (editorToWatch), state (std::move (stateToWrite))
{
}

EditorSizePersistence::~EditorSizePersistence()
{
    stopTimer();
}

void EditorSizePersistence::schedule()
{
    if (persistPending.exchange (true))
        return;

    dueAtMs = CostPacer::messageThread().now() + delayMs;
    startTimer (delayMs);
}

void EditorSizePersistence::timerCallback()
{
    if (const auto left = dueAtMs - CostPacer::messageThread().now(); left > 0.0)
    {
        // Rounded up, so 0.3 ms left waits 1 ms and not 0.
        startTimer (std::max (1, (int) std::ceil (left)));
        return;
    }

    saveNow();
}

void EditorSizePersistence::saveNow()
{
    stopTimer();
    // Cleared before the size checks, so a save that writes nothing still lets the next schedule
    // start a new wait.
    persistPending.store (false);

    const auto w = editor.getWidth(), h = editor.getHeight();

    if (w < 1 || h < 1 || (w == lastPersistedWidth && h == lastPersistedHeight))
        return;

    lastPersistedWidth = w;
    lastPersistedHeight = h;
    EditorSizeRules::writeSavedSize (state, w, h);
}
