#include "ui/painting/PaintBeneath.h"

namespace
{
void paintSibling (juce::Component& child, juce::Graphics& g)
{
    const juce::Graphics::ScopedSaveState inChild (g);
    if (child.isTransformed())
        g.addTransform (child.getTransform());
    if (! g.reduceClipRegion (child.getBounds()))
        return;
    g.setOrigin (child.getPosition());
    if (auto* cached = child.getCachedComponentImage())
        cached->paint (g);
    else
        child.paintEntireComponent (g, false);
}
} // namespace

bool PaintBeneath::paint (const juce::Component& above, juce::Graphics& g)
{
    juce::Array<juce::Component*> chain;
    for (auto* c = above.getParentComponent(); c != nullptr; c = c->getParentComponent())
        chain.insert (0, c);
    if (chain.isEmpty())
        return false;
    chain.add (const_cast<juce::Component*> (&above));

    for (int i = 0; i + 1 < chain.size(); ++i)
    {
        auto* ancestor = chain[i];
        const auto origin = above.getLocalPoint (ancestor, juce::Point<int>());
        const juce::Graphics::ScopedSaveState saved (g);
        g.setOrigin (origin);
        for (int j = 0; j < i; ++j)
            g.reduceClipRegion (above.getLocalArea (chain[j], chain[j]->getLocalBounds()) - origin);
        if (! g.reduceClipRegion (ancestor->getLocalBounds()))
            return true;
        ancestor->paint (g);
        for (auto* child : ancestor->getChildren())
        {
            if (child == chain[i + 1])
                break;
            if (child->isVisible())
                paintSibling (*child, g);
        }
    }
    return true;
}
