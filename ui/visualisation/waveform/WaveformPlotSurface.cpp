/*
 * Lets a callback paint the surface, or fills it black so every opaque pixel is covered.
 */
#include "ui/visualisation/waveform/WaveformPlotSurface.h"

WaveformPlotSurface::WaveformPlotSurface()
{
    setOpaque (true);
    setInterceptsMouseClicks (false, false);
}

void WaveformPlotSurface::paint (juce::Graphics& g)
{
    if (onPaint)
        onPaint (g);
    else
        g.fillAll (juce::Colours::black);
}
