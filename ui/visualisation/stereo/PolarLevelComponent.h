#pragma once

#include "platform/pacing/FrameBudget.h"
#include "platform/pacing/Tick.h"
#include "ui/visualisation/stereo/PlotLayerFrame.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <cstdint>

// Direction and level of the recent frames on a half disc: 180 one-degree bins from -90° (left) through
// 0° (mono, straight up) to +90° (right), drawn as peak outlines, spokes and needles.
class PolarLevelComponent : public juce::Component
{
public:
    static constexpr int historySize = 512;
    static constexpr int numBins = 180;

    struct PolarLevelEntry
    {
        float left = 0.0f, right = 0.0f, level = 0.0f, angle = 0.0f;
        int32_t bin = 0;
        bool valid = false;
    };

    PolarLevelComponent();

    void pushSample (float left, float right);
    void setActive (bool on);
    bool isActive() const noexcept { return active; }

    // Direction, level and bin of one frame; invalid for infinite or unusable samples.
    static PolarLevelEntry makeEntry (float left, float right) noexcept;

    const std::array<PolarLevelEntry, historySize>& getHistory() const noexcept { return history; }

    void paint (juce::Graphics&) override;
    void resized() override;
    const PlotLayerFrame& getLayers() const noexcept { return layers; }
    // What the last tick repainted: where the traces were and can be now.
    juce::Rectangle<int> getLastRepaintArea() const noexcept { return lastRepaintArea; }

private:
    // The 16 ms tick. It repaints when a kept frame changed a drawn entry since the last one or a peak
    // outline is still falling.
    void showNewFrames();
    void paintTraces (juce::Graphics&, float cx, float baseY, float r);
    void repaintTraces();
    juce::Rectangle<int> traceBounds();
    void buildTables();

    std::array<PolarLevelEntry, historySize> history {};
    int writeIndex = 0;
    int decimationCounter = 0;
    PlotLayerFrame layers;
    juce::Rectangle<int> shownTraceArea, lastRepaintArea;
    std::array<float, numBins> inPhasePeaks {}, outOfPhaseLeftPeaks {}, outOfPhaseRightPeaks {};
    bool tablesReady = false;
    std::array<float, numBins> binSin {}, binCos {}, spokeSin {}, spokeCos {};
    std::array<bool, numBins> spokeFront {};
    bool active = false;
    uint32_t changeCount = 0, shownCount = 0;   // kept entries that changed what is drawn; as of the last tick
    bool peaksFalling = false;
    juce::CriticalSection dataLock;
    // A whole paint of a large view is slow: after a frame that cost c the next waits c.
    FrameBudget frameBudget { 0.5 };
    Tick frames { *this, [this] { showNewFrames(); } };
};
