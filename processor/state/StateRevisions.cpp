/*
 * Compares the revision texts in a state tree with the current ones and, where they differ,
 * changes the state and stamps it.
 */
#include "processor/state/StateRevisions.h"

namespace StateRevisions
{
void markAsCurrent (juce::ValueTree& stateToSave)
{
    stateToSave.setProperty (forcedStateDefaultsProperty, forcedStateDefaults, nullptr);
}

// The tree arrives by value, but copies of a juce::ValueTree share one node, so the edits reach
// the caller's tree.
Applied apply (juce::ValueTree state, const std::function<void()>& resetFactoryDriveMode)
{
    Applied applied;

    // A missing property reads as an empty text.
    if (state[graphLayoutDefaultsProperty].toString() != graphLayoutDefaults)
    {
        state.setProperty ("ui_editor_right_column_width", 600, nullptr);
        state.setProperty (graphLayoutDefaultsProperty, graphLayoutDefaults, nullptr);
        applied.graphLayoutDefaults = true;
    }

    if (state[forcedStateDefaultsProperty].toString() != forcedStateDefaults)
    {
        if (resetFactoryDriveMode != nullptr)
            resetFactoryDriveMode();

        state.setProperty (forcedStateDefaultsProperty, forcedStateDefaults, nullptr);
        applied.forcedStateDefaults = true;
    }

    return applied;
}
} // namespace StateRevisions
