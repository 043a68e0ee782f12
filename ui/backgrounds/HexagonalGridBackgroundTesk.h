#pragma once

#include "ui/backgrounds/HexagonalGridBackground.h"

namespace IXENVisualization
{
struct MeterSnapshot;
}

// Background style "Hexagons B": the honeycomb in the fixed grey colour set with a third light. When its
// owner hands it the visualisation engine's meter snapshot, bright cells flare in magenta with the input
// level and in the left-channel colour with the gain reduction. The snapshot is read without locks.
class HexagonalGridBackgroundTesk : public HexagonalGridBackground
{
public:
    explicit HexagonalGridBackgroundTesk (bool still);

    void paint (juce::Graphics&) override;

    // Set by the owner; the engine keeps the snapshot for the processor's lifetime.
    const IXENVisualization::MeterSnapshot* levelSnapshot = nullptr;

    float getLevelGlow() const noexcept { return flares.levelGlow; }
    float getReductionGlow() const noexcept { return flares.reductionGlow; }
    float getReductionAmount() const noexcept { return flares.reductionAmount; }

    // One step of the level smoothing; runs once per frame painted.
    void updateLevels();

private:
    Flares flares;
    float smoothedLevelDb = -100.0f;
    float smoothedReductionDb = 0.0f;
    float levelsPhase = 0.0f;
    bool levelsStepped = false;
};
