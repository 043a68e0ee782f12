#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>

// The waveform plot's y range: a fixed top of +2 dB and a floor picked from ten anchors by the
// `waveform_y_range` parameter (0..9), zoomed with the wheel over the strip left of the plot.
namespace WaveformYAxis
{
inline constexpr std::array<float, 10> kDbAnchors { -8.0f, -12.0f, -16.0f, -20.0f, -24.0f, -30.0f, -36.0f, -42.0f, -50.0f, -60.0f };
inline constexpr float topDb = 2.0f;

float valueToFloor (double value) noexcept;
double floorToValue (float floorDb) noexcept;

// The parameter value after a wheel movement of deltaY over the strip, starting from `value`.
double wheelValue (double value, float deltaY) noexcept;

// The strip at the left of the plot that takes the wheel and reports hover.
class InteractionZone : public juce::Component
{
public:
    InteractionZone();

    std::function<void (const juce::MouseWheelDetails&)> onWheel;
    std::function<void (bool)> onHoverChanged;

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
};
} // namespace WaveformYAxis
