/*
 * Paints through `onPaint`, or solid black without one, so an unset callback still covers every
 * pixel.
 */
#include "ui/visualisation/fft/SpectrumPlotSurface.h"

SpectrumPlotSurface::SpectrumPlotSurface()
{
    setOpaque (true);
    setInterceptsMouseClicks (false, false);
}

void SpectrumPlotSurface::paint (juce::Graphics& g)
{
    if (onPaint)
        onPaint (g);
    else
        g.fillAll (juce::Colours::black);
}
