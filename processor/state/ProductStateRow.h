#pragma once

#include <juce_data_structures/juce_data_structures.h>

namespace ProductState
{
// One recorded state of the processor: what a slot, a history row or the internal clipboard holds.
// Rows are never changed after capture, so copies may share their trees.
struct Row
{
    juce::ValueTree mainState;         // deep copy of the parameter tree's state
    juce::ValueTree convolutionState;  // the three further trees stay invalid in this processor
    juce::ValueTree crossfeedState;
    juce::ValueTree postDspEqState;
    juce::String macroRouterBlob;
    juce::String label;
    juce::int64 timestampMillis = 0;

    bool isPresent() const noexcept { return mainState.isValid(); }

    // Same trees and router blob; label and time stamp are not compared.
    bool holdsSameStateAs (const Row& other) const;
};

// The text by which rows are compared: the tree's XML in the framework's default layout, empty for an
// invalid tree.
juce::String valueTreeToComparableString (const juce::ValueTree& tree);
} // namespace ProductState
