/*
 * Converts between the range parameter and the floor in dB by straight lines between neighbouring
 * anchors, and zooms by scaling the span from floor to top. The strip component only passes wheel
 * and hover events to its callbacks.
 */
#include "ui/visualisation/waveform/WaveformYAxis.h"

#include <algorithm>
#include <cmath>

namespace WaveformYAxis
{
float valueToFloor (double value) noexcept
{
    // A value that is not finite becomes 2, a floor of -16 dB.
    const auto v = std::isfinite (value) ? std::clamp (value, 0.0, 9.0) : 2.0;
    const auto i = std::clamp ((int) std::floor (v), 0, 9);
    const auto j = std::min (i, 8) + 1;
    // Value 4.5 gives -24 + (-6 * 0.5) = -27 dB. At 9 both indices are 9, so the result is the
    // last anchor.
    return (float) (kDbAnchors[(size_t) i] + (kDbAnchors[(size_t) j] - kDbAnchors[(size_t) i]) * (v - i));
}

double floorToValue (float floorDb) noexcept
{
    if (floorDb >= kDbAnchors.front())
        return 0.0;
    if (floorDb <= kDbAnchors.back())
        return 9.0;
    for (size_t k = 0; k + 1 < kDbAnchors.size(); ++k)
        if (kDbAnchors[k + 1] <= floorDb && floorDb <= kDbAnchors[k])
            return (double) k + (double) (kDbAnchors[k] - floorDb) / (double) (kDbAnchors[k] - kDbAnchors[k + 1]);
    return 9.0;
}

double wheelValue (double value, float deltaY) noexcept
{
    if (! std::isfinite (deltaY))
        return std::clamp (value, 0.0, 9.0);
    const auto span = (double) topDb - valueToFloor (value);
    const auto newSpan = span * std::exp (-0.1 * (double) deltaY);
    // Spans stay within 10 and 62 dB, the distances from the top to the outer anchors. From value
    // 2, a deltaY of -1 widens 18 dB to 19.9, a floor of -17.9 and a value of about 2.47.
    const auto newFloor = newSpan < 10.0 ? -8.0 : (double) topDb - std::min (62.0, newSpan);
    return std::clamp (floorToValue ((float) newFloor), 0.0, 9.0);
}

InteractionZone::InteractionZone() { setMouseCursor (juce::MouseCursor::UpDownResizeCursor); }

void InteractionZone::mouseEnter (const juce::MouseEvent&)
{
    if (onHoverChanged)
        onHoverChanged (true);
}

void InteractionZone::mouseExit (const juce::MouseEvent&)
{
    if (onHoverChanged)
        onHoverChanged (false);
}

void InteractionZone::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails& wheel)
{
    if (onWheel)
        onWheel (wheel);
}
} // namespace WaveformYAxis
