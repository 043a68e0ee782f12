#include "ui/painting/OpaqueCover.h"

void OpaqueCover::excludeCovered (juce::Graphics& g, const juce::Component& painted)
{
    const auto clip = g.getClipBounds();
    if (clip.isEmpty())
        return;
    juce::Point<int> origin; // of the current parent, in `painted`'s coordinates
    for (const auto* child = &painted; child->getParentComponent() != nullptr; child = child->getParentComponent())
    {
        if (child->isTransformed() || child->getAlpha() < 1.0f)
            return;
        origin -= child->getPosition();
        const auto* parent = child->getParentComponent();
        for (int i = parent->getIndexOfChildComponent (child) + 1; i < parent->getNumChildComponents(); ++i)
            excludeOpaqueWithin (g, *parent->getChildComponent (i), origin, clip);
    }
}

void OpaqueCover::excludeOpaqueWithin (juce::Graphics& g, const juce::Component& component, juce::Point<int> parentOrigin,
                                       juce::Rectangle<int> visible)
{
    if (! component.isVisible() || component.isTransformed() || component.getAlpha() < 1.0f || component.getComponentEffect() != nullptr)
        return;
    const auto bounds = component.getBounds() + parentOrigin;
    const auto shown = visible.getIntersection (bounds);
    if (shown.isEmpty())
        return;
    if (component.isOpaque())
    {
        g.excludeClipRegion (shown);
        return;
    }
    for (auto* child : component.getChildren())
        excludeOpaqueWithin (g, *child, bounds.getPosition(), shown);
}
