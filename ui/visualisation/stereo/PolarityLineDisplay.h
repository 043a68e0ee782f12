#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <utility>

namespace SharedMetering
{
// Vertical correlation meter of a stereo-field container: running sums of L·R, L² and R² over the last
// 512 frames; the container's tick turns them into the shown correlation.
class PolarityLineDisplay : public juce::Component
{
public:
    static constexpr int length = 512;

    // Takes one frame with finite samples (the feeder replaces non-finite ones by 0).
    void addFrame (float left, float right) noexcept;

    // Correlation of the window, 0 when either channel is silent.
    float targetCorrelation() const noexcept;
    // Moves the shown value towards the target when frames arrived since the last update; nowMs is a
    // monotonic millisecond clock.
    void update (double nowMs) noexcept;

    float getCorrelation() const noexcept { return correlation; }
    bool hasPendingFrames() const noexcept { return hasNewData; }

    void paint (juce::Graphics&) override;
    // The pixels the indicator covered at each value it took since the last call: all that its moves
    // repaint. Empty when it has not moved.
    juce::Rectangle<int> takeMovedArea() noexcept { return std::exchange (movedArea, {}); }

private:
    juce::Rectangle<float> indicator() const;
    juce::Rectangle<int> indicatorArea() const { return indicator().expanded (1.0f).getSmallestIntegerContainer(); }

    std::array<float, length> lrHistory {}, llHistory {}, rrHistory {};
    int historyIndex = 0;
    double sumLR = 0.0, sumLL = 0.0, sumRR = 0.0;
    float correlation = 0.0f;
    double lastUpdateMs = 0.0;
    bool hasNewData = false;
    juce::Rectangle<int> movedArea;
};
} // namespace SharedMetering
