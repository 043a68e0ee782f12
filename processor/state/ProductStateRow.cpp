#include "processor/state/ProductStateRow.h"

namespace ProductState
{
juce::String valueTreeToComparableString (const juce::ValueTree& tree)
{
    return tree.isValid() ? tree.toXmlString() : juce::String();
}

bool Row::holdsSameStateAs (const Row& other) const
{
    const auto same = [] (const juce::ValueTree& a, const juce::ValueTree& b)
    {
        return valueTreeToComparableString (a) == valueTreeToComparableString (b);
    };

    return macroRouterBlob == other.macroRouterBlob
        && same (mainState, other.mainState)
        && same (convolutionState, other.convolutionState)
        && same (crossfeedState, other.crossfeedState)
        && same (postDspEqState, other.postDspEqState);
}
} // namespace ProductState
