#include "ui/editor/EditorSizePersistence.h"

#include "ui/editor/EditorSizeRules.h"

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

    startTimer (delayMs);
}

void EditorSizePersistence::timerCallback()
{
    saveNow();
}

void EditorSizePersistence::saveNow()
{
    stopTimer();
    persistPending.store (false);

    const auto w = editor.getWidth(), h = editor.getHeight();

    if (w < 1 || h < 1 || (w == lastPersistedWidth && h == lastPersistedHeight))
        return;

    lastPersistedWidth = w;
    lastPersistedHeight = h;
    EditorSizeRules::writeSavedSize (state, w, h);
}
