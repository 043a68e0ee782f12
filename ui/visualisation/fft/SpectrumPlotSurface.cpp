#include "ui/visualisation/fft/SpectrumPlotSurface.h"

#include <vector>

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

bool SpectrumPlotSurface::paintBeneath (juce::Graphics& g) const
{
    std::vector<const juce::Component*> way;
    for (const juce::Component* c = this; c->getParentComponent() != nullptr; c = c->getParentComponent())
        way.push_back (c);
    if (way.empty())
        return false;

    for (auto step = way.size(); step-- > 0;)
    {
        auto* level = way[step]->getParentComponent();
        const auto* next = way[step];
        const juce::Graphics::ScopedSaveState saved (g);
        g.setOrigin (getLocalPoint (level, juce::Point<int>()));
        if (! g.reduceClipRegion (level->getLocalBounds()))
            return true;
        level->paint (g);
        for (auto* child : level->getChildren())
        {
            if (child == next)
                break;
            if (! child->isVisible() || child->isTransformed() || ! g.clipRegionIntersects (child->getBounds()))
                continue;
            const juce::Graphics::ScopedSaveState inChild (g);
            g.setOrigin (child->getPosition());
            if (g.reduceClipRegion (child->getLocalBounds()))
                child->paintEntireComponent (g, false);
        }
    }
    return true;
}
