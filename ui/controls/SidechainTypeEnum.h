#pragma once

#include <juce_core/juce_core.h>

// The limiter type of a pass. The number is also the choice index of the two type parameters, the item
// index of the type drop-downs and the index of a pass's type column.
struct SidechainTypeEnum
{
    enum Type : int
    {
        IxenPass1 = 0,
        Simple = 1,
        Standard = 2,
        Enhanced = 3
    };

    static constexpr int numTypes = 4;

    static juce::StringArray getAllDisplayNames();
    static bool isValid (int type) noexcept { return type >= 0 && type < numTypes; }
};
