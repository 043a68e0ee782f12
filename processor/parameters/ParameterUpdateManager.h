#pragma once

#include "processor/parameters/MultibandParameterSnapshot.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <cstdint>

// Carries a parameter change into the live value record: one identifier lookup and one atomic store.
// Runs on whichever thread sets the parameter (message thread or a host automation thread), possibly on
// two at once for different identifiers; it never locks and never allocates.
class ParameterUpdateManager
{
public:
    ParameterUpdateManager() = default;

    // Stores value, converted, into the field named by parameterId. An identifier without a field (or one
    // that differs only in letter case) changes nothing, and neither does a value that is not finite.
    void updateParameter (const juce::String& parameterId, float value) noexcept;

    // The curve group of updateParameter: the 48 drive/reduction curve points, "useMathFunctions" and
    // "driveReductionScale". Any other identifier changes nothing here.
    void updateParametersGroup3 (const juce::String& parameterId, float value) noexcept;

    // The live record. Readers copy it with copyTo() before using its values.
    MultibandParameterSnapshot& getLiveSnapshot() noexcept { return liveSnapshot; }
    const MultibandParameterSnapshot& getLiveSnapshot() const noexcept { return liveSnapshot; }

    // Moves after every field this manager stores, so a reader that keeps a copy takes a new one only when
    // the count differs from the one it copied under.
    uint64_t getChangeCount() const noexcept { return changeCount.load (std::memory_order_acquire); }

private:
    MultibandParameterSnapshot liveSnapshot;
    std::atomic<uint64_t> changeCount { 0 };

    JUCE_DECLARE_NON_COPYABLE (ParameterUpdateManager)
};
