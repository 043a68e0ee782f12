/*
 * Keeps everything the card shows in one cached image and redraws it only when something it was
 * made from has changed. Each paint gathers the present inputs, compares them with those stored at
 * the last redraw, rebuilds the image if they differ, and copies it out.
 */
#include "ui/visualisation/windows/GraphWindowCard.h"

#include "ui/backgrounds/DynamicBackgroundContainer.h"

GraphWindowCard::GraphWindowCard()
{
    setOpaque (true);
}

void GraphWindowCard::setUnderlay (DynamicBackgroundContainer* backgroundToUse, juce::Colour backdropToUse)
{
    background = backgroundToUse;
    // The composite has no alpha channel, so its lowest layer must cover fully.
    backdrop = backdropToUse.withAlpha (1.0f);
    repaint();
}

GraphWindowCard::Source GraphWindowCard::currentSource (float scale) const
{
    if (background == nullptr)
        return { getBounds(), scale, {}, 0, backdrop };

    return { getBounds(), scale, background->getSnapshotImage(), background->getSnapshotVersion(), backdrop };
}

void GraphWindowCard::drawComposite (const Source& wanted)
{
    // Opaque, so without alpha: copying it onto the window is a plain copy of each pixel, not a blend.
    composite = juce::Image (juce::Image::RGB, std::max (1, (int) std::ceil ((float) getWidth() * wanted.scale)),
                             std::max (1, (int) std::ceil ((float) getHeight() * wanted.scale)), false);
    juce::Graphics g (composite);
    g.addTransform (juce::AffineTransform::scale (wanted.scale));
    g.fillAll (wanted.backdrop);

    if (background != nullptr)
    {
        const juce::Graphics::ScopedSaveState saved (g);
        // Both positions are in the shared parent's coordinates: with the background at (0, 0) and
        // the card at (6, 6) the origin moves to (-6, -6), which lines the picture up.
        g.setOrigin (background->getPosition() - getPosition());
        background->paintEntireComponent (g, false);
    }

    RoundedPanelBase::paint (g);
    source = wanted;
}

void GraphWindowCard::paint (juce::Graphics& g)
{
    if (onPaintStart)
        onPaintStart();

    if (getLocalBounds().isEmpty())
        return;

    const auto wanted = currentSource (g.getInternalContext().getPhysicalPixelScaleFactor());

    if (! composite.isValid() || ! (wanted == source))
        drawComposite (wanted);

    drawPicture (g, composite, wanted.scale);
}
