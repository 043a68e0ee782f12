/*
 * Paints in three stages: first the kept picture of what lies beneath is renewed where needed,
 * then the raster begins over it and the owner's callback draws slices into it, and last the
 * result goes to the window. Areas recorded by repaintForSlices link one paint to the next: a
 * paint confined to them reuses the kept picture, anything beyond them renews it. The picture is
 * held in device pixels, while clips and areas are in component units.
 */
#include "ui/visualisation/spectrum/SpectrogramPlotSurface.h"

#include "ui/painting/PaintBeneath.h"
#include "ui/painting/VisibleImagePart.h"

#include <cmath>

SpectrogramPlotSurface::SpectrogramPlotSurface (FrameBudget& viewBudget) : budget (viewBudget)
{
    setOpaque (true);
    setInterceptsMouseClicks (false, false);
}

void SpectrogramPlotSurface::repaintForSlices (juce::Rectangle<int> area)
{
    // Parts outside the surface are dropped, so the record holds only areas that a paint can
    // deliver.
    area = area.getIntersection (getLocalBounds());
    if (area.isEmpty())
        return;
    askedFor.add (area);
    repaint (area);
}

bool SpectrogramPlotSurface::canCoverBeneath() const
{
    for (const auto* c = getParentComponent(); c != nullptr; c = c->getParentComponent())
        if (c->isTransformed() || c->getAlpha() < 1.0f || c->getComponentEffect() != nullptr)
            return false;
    return ! isTransformed();
}

void SpectrogramPlotSurface::paint (juce::Graphics& g)
{
    const auto clip = g.getClipBounds().getIntersection (getLocalBounds());
    if (clip.isEmpty())
        return;
    // A frame's repaint lies wholly on the surface, so the window's paint beneath it, which counts the
    // window's paint as paced work, never begins: the budget charges it.
    const FrameBudget::Paint counted { budget };
    const auto scale = g.getInternalContext().getPhysicalPixelScaleFactor();
    const auto width = std::max (1, juce::roundToInt ((float) getWidth() * scale)),
               height = std::max (1, juce::roundToInt ((float) getHeight() * scale));
    auto* top = getTopLevelComponent();
    const auto origin = top->getLocalPoint (this, juce::Point<int>());
    const auto cover = canCoverBeneath();
    auto fresh = juce::Rectangle<int>();
    // Size, scale, place in the window and coverage together decide whether the kept picture still
    // fits; a change in one of them replaces the whole image.
    if (underlay.getWidth() != width || underlay.getHeight() != height || underlayScale != scale || underlayOrigin != origin
        || cover != isOpaque())
    {
        if (cover != isOpaque())
        {
            // The window clipped this paint by the old setting: the next one is whole.
            setOpaque (cover);
            repaint();
        }
        underlay = juce::Image (cover ? juce::Image::RGB : juce::Image::ARGB, width, height, true);
        underlayScale = scale;
        underlayOrigin = origin;
        fresh = getLocalBounds();
    }
    else
    {
        // The clip bounds may span a gap between two asked areas, so a leftover counts only if the
        // real clip region touches it. With (0, 0, 100, 50) asked for and a solid clip of 100 x
        // 80, the strip from y = 50 is left over and the whole clip is renewed.
        juce::RectangleList<int> unasked (clip);
        unasked.subtract (askedFor);
        for (const auto& area : unasked)
            if (g.clipRegionIntersects (area))
            {
                fresh = clip;
                break;
            }
    }
    askedFor.clear();
    if (! fresh.isEmpty())
    {
        juce::Graphics beneath (underlay);
        beneath.addTransform (juce::AffineTransform::scale (scale));
        beneath.reduceClipRegion (fresh);
        // Not opaque, the surface lays its slices over what the window paints beneath it.
        if (cover)
        {
            beneath.fillAll (juce::Colours::black);
            PaintBeneath::paint (*this, beneath);
        }
        else
        {
            underlay.clear (fresh.toFloat().transformedBy (juce::AffineTransform::scale (scale)).getSmallestIntegerContainer());
        }
        ++underlayRedraws;
    }

    if (onPaintStart)
        onPaintStart (clip == getLocalBounds(), scale);
    // Rounds outward, so partly covered pixels are included: at scale 1.5, x from 3 to 6 is 4.5 to
    // 9 and becomes 4 to 9.
    const auto pixels = clip.toFloat().transformedBy (juce::AffineTransform::scale (scale)).getSmallestIntegerContainer();
    raster.begin (underlay, pixels);
    if (onDrawSlices)
        onDrawSlices (raster, scale);
    const auto& image = raster.getImage();
    VisibleImagePart::draw (g, image, image.getBounds().toFloat() / scale);
}
