#pragma once

#include "ui/widgets/RoundedPanelBase.h"

#include <vector>

// A small card plotting one or more series in a single strip: a title column on the left, a framed plot
// on the right, and the x and y ranges captioned in the plot's right corner.
class StripGraphComponent : public RoundedPanelBase
{
public:
    struct Series
    {
        juce::String name;
        std::vector<float> values, xValues;
        juce::Colour colour;
        float thickness = 1.25f;
        bool fillUnder = false;
    };

    StripGraphComponent();

    void setTitle (const juce::String& text);
    void setPlaceholderText (const juce::String& text);
    void setXAxisLabel (const juce::String& text);
    void setXRange (float minimum, float maximum);
    void setYRange (float minimum, float maximum);
    void setSeries (std::vector<Series> newSeries);

    const juce::String& getTitle() const noexcept { return title; }
    const juce::String& getPlaceholderText() const noexcept { return placeholderText; }
    juce::Range<float> getXRange() const noexcept { return { xMin, xMax }; }
    juce::Range<float> getYRange() const noexcept { return { yMin, yMax }; }
    const std::vector<Series>& getSeries() const noexcept { return series; }

    // The plotted path of one series inside a plot rectangle; points that are not finite are skipped.
    static juce::Path seriesPath (const Series&, juce::Rectangle<float> plot, juce::Range<float> xRange, juce::Range<float> yRange);

    void paintContent (juce::Graphics&) override;

private:
    juce::String title, placeholderText, xAxisLabel;
    float yMin = 0.0f, yMax = 1.0f, xMin = 0.0f, xMax = 1.0f;
    std::vector<Series> series;
};
