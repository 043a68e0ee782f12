#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

namespace SharedMetering
{
// Horizontal balance meter of a stereo-field container: running sums of L² and R² over the last 256
// frames; the container's timer turns them into the shown balance (-1 left, +1 right).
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

private:
    std::array<float, length> llHistory {}, rrHistory {};
    int historyIndex = 0;
    double sumLL = 0.0, sumRR = 0.0;
    float balance = 0.0f;
    double lastUpdateMs = 0.0;
    bool hasNewData = false;
};
} // namespace SharedMetering
