#pragma once

#include <juce_core/juce_core.h>

#include <cmath>

// The gear that opens a graph container's settings and the cross that closes them: white 24 x 24 SVG
// glyphs that the icon button tints.
namespace SpectrumSettingsIcons
{
inline juce::String gearSvg()
{
    // Eight teeth around (12, 12), a hole of radius 3.6 cut out by the even-odd rule.
    juce::String d;
    constexpr int teeth = 8;
    for (int i = 0; i < teeth * 4; ++i)
    {
        const auto angle = juce::MathConstants<double>::twoPi * ((double) i - 0.5) / (teeth * 4);
        const auto radius = (i % 4 == 0 || i % 4 == 1) ? 10.5 : 7.6;
        d << (i == 0 ? "M" : "L") << juce::String (12.0 + radius * std::cos (angle), 2) << " "
          << juce::String (12.0 + radius * std::sin (angle), 2) << " ";
    }
    d << "Z M15.6 12 A3.6 3.6 0 1 0 8.4 12 A3.6 3.6 0 1 0 15.6 12 Z";
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" height=\"24\" width=\"24\" viewBox=\"0 0 24 24\">"
           "<path d=\"M0 0h24v24H0z\" fill=\"none\"/><path d=\"" + d + "\" fill=\"white\" fill-rule=\"evenodd\"/></svg>";
}

inline juce::String crossSvg()
{
    // Two bars 2 wide crossing at (12, 10.6), inside the square (5.7, 4.3) .. (18.3, 16.9).
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" height=\"24\" width=\"24\" viewBox=\"0 0 24 24\">"
           "<path d=\"M0 0h24v24H0z\" fill=\"none\"/>"
           "<path d=\"M5.7 5.71 L7.11 4.3 L18.3 15.49 L16.89 16.9 Z M16.89 4.3 L18.3 5.71 L7.11 16.9 L5.7 15.49 Z\" "
           "fill=\"white\"/></svg>";
}
} // namespace SpectrumSettingsIcons
