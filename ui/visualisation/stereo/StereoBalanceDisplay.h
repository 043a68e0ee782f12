#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <utility>

namespace SharedMetering
{
// Horizontal balance meter of a stereo-field container: running sums of L² and R² over the last 256
// frames; the container's tick turns them into the shown balance (-1 left, +1 right).
class StereoBalanceDisplay : public juce::Component
{
public:
    static constexpr int length = 256;

    void addFrame (float left, float right) noexcept;

    float targetBalance() const noexcept;
    void update (double nowMs) noexcept;

    float getBalance() const noexcept { return balance; }
    bool hasPendingFrames() const noexcept { return hasNewData; }

    void paint (juce::Graphics&) override;
    // The pixels the indicator covered at each value it took since the last call: all that its moves
    // repaint. Empty when it has not moved.
    juce::Rectangle<int> takeMovedArea() noexcept { return std::exchange (movedArea, {}); }

private:
    juce::Rectangle<float> indicator() const;
    // None at the centre, where the indicator is not drawn.
    juce::Rectangle<int> indicatorArea() const;

    std::array<float, length> llHistory {}, rrHistory {};
    int historyIndex = 0;
    double sumLL = 0.0, sumRR = 0.0;
    float balance = 0.0f;
    double lastUpdateMs = 0.0;
    bool hasNewData = false;
    juce::Rectangle<int> movedArea;
};
} // namespace SharedMetering
