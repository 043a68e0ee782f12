#pragma once

#include "processor/visualisation/SharedVisualization.h"

#include <juce_core/juce_core.h>

#include <array>
#include <atomic>
#include <memory>

namespace IXENVisualization
{
// One published set of meter figures in dB; readers use it only while `valid` is set.
struct MeterSnapshot
{
    std::atomic<float> inputPeakL { -100.0f }, inputPeakR { -100.0f };
    std::atomic<float> inputRmsL { -100.0f }, inputRmsR { -100.0f };
    std::atomic<float> outputPeakL { -100.0f }, outputPeakR { -100.0f };
    std::atomic<float> outputRmsL { -100.0f }, outputRmsR { -100.0f };
    std::atomic<float> gainReductionPeakL { 0.0f }, gainReductionPeakR { 0.0f };
    std::atomic<float> gainReductionAverageL { 0.0f }, gainReductionAverageR { 0.0f };
    std::atomic<bool> valid { false };
};

// Reduces the processor's meter ring into ready-made snapshots for the meter panels. Owned by the
// processor; its worker threads are started by preparation.
class IXENVisualizationEngine
{
public:
    IXENVisualizationEngine();
    ~IXENVisualizationEngine();

    // Called by every preparation of the processor.
    void start (SharedVisualization::SharedMeterBuffer& meterRing, double sampleRate);

    const MeterSnapshot& getSnapshot (int index) const noexcept { return (*snapshots)[(size_t) index]; }
    bool isRunning() const noexcept { return running.load(); }

private:
    std::unique_ptr<std::array<MeterSnapshot, 2>> snapshots;
    SharedVisualization::SharedMeterBuffer* meterBuffer = nullptr;
    std::atomic<bool> running { false };

    JUCE_DECLARE_NON_COPYABLE (IXENVisualizationEngine)
};
} // namespace IXENVisualization
