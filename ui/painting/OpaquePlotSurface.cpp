#include "ui/painting/OpaquePlotSurface.h"

OpaquePlotSurface::OpaquePlotSurface()
{
    setOpaque (true);
    setInterceptsMouseClicks (false, false);
}

void OpaquePlotSurface::paint (juce::Graphics& g)
{
    if (onPaint)
        onPaint (g);
    else
        g.fillAll (juce::Colours::black);
}
