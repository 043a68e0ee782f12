#pragma once

#include "platform/pacing/Tick.h"
#include "ui/visualisation/stereo/PlotLayerFrame.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <cstdint>
#include <vector>

// The stereo frames as a cloud of dots in a diamond turned by 45°: the vertical axis carries the sum of
// the channels, the horizontal one their difference. Keeps every second frame it is given, 2,048 of them.
class VectorscopeComponent : public juce::Component
{
public:
    static constexpr int ringSize = 2048;

    struct VectorscopePoint
    {
        float x = 0.0f, y = 0.0f;
    };

    VectorscopeComponent();

    void pushSample (float left, float right) noexcept;
    void setActive (bool on);
    bool isActive() const noexcept { return active; }

    // Centre of the dot of a kept frame in a diamond of radius r around (cx, cy).
    static juce::Point<float> dotCentre (float x, float y, float cx, float cy, float r) noexcept;
    static float dotDiameter (int w, int h) noexcept;

    const std::array<VectorscopePoint, ringSize>& getPoints() const noexcept { return pointRing; }
    int getWriteIndex() const noexcept { return writeIndex; }

    void paint (juce::Graphics&) override;

    void resized() override;

    // What the last tick repainted.
    juce::Rectangle<int> getLastRepaintArea() const noexcept { return lastRepaintArea; }

private:
    // The 33 ms tick. The picture is the ring's dots alone: a tick repaints only when a kept frame changed
    // a dot since the last one, and only where the dots were and are.
    void showNewDots();
    juce::Path diamond() const;
    juce::Rectangle<int> dotsArea() const;

    std::array<VectorscopePoint, ringSize> pointRing {};
    int writeIndex = 0;
    int decimationCounter = 0;
    uint32_t changeCount = 0, shownCount = 0;
    bool active = false;
    PlotLayerFrame layers;
    std::vector<juce::Point<float>> dotCentres;
    juce::Rectangle<int> shownDotsArea, lastRepaintArea;
    Tick frames { *this, [this] { showNewDots(); } };
};
