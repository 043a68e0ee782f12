#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <vector>

// One channel of the last self-test's output over an amplitude and time grid, with an RMS line and the peak
// and pulse markers. The owning panel writes every field and repaints.
class TestWaveformView : public juce::Component
{
public:
    struct Range
    {
        int first = 0, last = -1;
        int count() const noexcept { return std::max (0, last - first) + 1; }
    };

    // The visible sample range of a vector of numSamples: the analysis window (or everything when the window
    // is empty), then, unless autoView, the zoomed part at the position (at least 16 samples).
    static Range visibleRange (int numSamples, int windowStart, int windowEnd, bool autoView, float zoom, float position);
    // The time-grid step for a visible duration: the first of 10 ms .. 1 s giving at most ten lines.
    static double timeStep (double durationSeconds);
    // The plot inside a view of that size: inset 6, then 38 left, 8 top, 8 right and 20 bottom.
    static juce::Rectangle<int> plotArea (juce::Rectangle<int> viewBounds);
    // From four samples per pixel on, each column is drawn as a min/max bar instead of a line point.
    static bool drawsBars (int visibleSamples, int plotWidth) { return (double) visibleSamples / plotWidth >= 4.0; }

    // Where the channel caption and the peak and pulse captions go in the plot, for markers at x (−1: none);
    // widths are the captions' text widths. The peak caption sits right of its line; the pulse caption goes
    // left of its line when the peak is just after it, and any caption that would cross another moves a line down.
    struct CaptionPlaces
    {
        juce::Rectangle<int> channel, peak, pulse;
    };
    static CaptionPlaces placeCaptions (juce::Rectangle<int> plot, int channelWidth, int peakX, int peakWidth, int pulseX, int pulseWidth);

    void paint (juce::Graphics&) override;

    std::vector<float> leftSamples, rightSamples;
    double sampleRate = 0.0;
    std::array<float, 2> peakMagnitudes { 0.0f, 0.0f };
    std::array<int, 2> peakIndices { -1, -1 };
    int windowStart = 0, windowEnd = -1, pulseIndex = -1;
    bool autoView = true, showsLeft = true;
    float viewPosition = 0.0f, viewZoom = 1.0f;
    juce::String leftCaption { "LEFT" }, rightCaption { "RIGHT" }, peakCaption { "PEAK" }, pulseCaption { "PULSE" };
    // Shown across an empty view, such as why the last test gave no result.
    juce::String message;
};
