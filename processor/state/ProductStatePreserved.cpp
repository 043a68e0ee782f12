#include "processor/state/ProductStatePreserved.h"

namespace ProductStatePreserved
{
Values remember (const juce::ValueTree& liveState)
{
    Values values;

    for (size_t i = 0; i < kMainProperties.size(); ++i)
        if (liveState.hasProperty (kMainProperties[i]))
            values[i] = liveState.getProperty (kMainProperties[i]);

    return values;
}

void restoreInto (juce::ValueTree& state, const Values& values)
{
    for (size_t i = 0; i < kMainProperties.size(); ++i)
    {
        if (values[i].has_value())
            state.setProperty (kMainProperties[i], *values[i], nullptr);
        else
            state.removeProperty (kMainProperties[i], nullptr);
    }
}
} // namespace ProductStatePreserved
