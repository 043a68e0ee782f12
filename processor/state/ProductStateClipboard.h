#pragma once

#include "processor/state/ProductStateRow.h"
#include "processor/state/StateBlob.h"

#include <optional>

// The clipboard form of a product-state row: the XML of a tree "IXENProductStateClipboard" with the row's
// label, time stamp and router blob as attributes and its four state trees below "MainState",
// "ConvolutionState", "CrossfeedState" and "PostDSPEQState".
namespace ProductState
{
juce::ValueTree rowToClipboardValueTree (const Row& row, const juce::String& productName);

// The tree's XML in the framework's default text layout.
juce::String rowToClipboardText (const Row& row, const juce::String& productName);

struct ClipboardRead
{
    std::optional<Row> row;                      // always present when result is ok
    juce::Result result = juce::Result::ok();
};

// Reads clipboard text back into a row. Text that is not a clipboard row of format version 1 with a
// "Parameters" main state is refused.
ClipboardRead rowFromClipboardText (const juce::String& text, const StateBlob::EntryRepair& repair = {});
} // namespace ProductState
