#include "ui/painting/VisibleImagePart.h"

#include <algorithm>
#include <cmath>

void VisibleImagePart::draw (juce::Graphics& g, const juce::Image& picture, juce::Rectangle<float> area)
{
    if (! picture.isValid() || area.isEmpty())
        return;
    const auto clip = g.getClipBounds().toFloat().getIntersection (area);
    if (clip.isEmpty())
        return;
    const auto sx = (float) picture.getWidth() / area.getWidth(), sy = (float) picture.getHeight() / area.getHeight();
    const auto left = std::max (0, (int) std::floor ((clip.getX() - area.getX()) * sx));
    const auto top = std::max (0, (int) std::floor ((clip.getY() - area.getY()) * sy));
    const auto right = std::min (picture.getWidth(), (int) std::ceil ((clip.getRight() - area.getX()) * sx));
    const auto bottom = std::min (picture.getHeight(), (int) std::ceil ((clip.getBottom() - area.getY()) * sy));
    if (right <= left || bottom <= top)
        return;
    g.drawImageTransformed (picture.getClippedImage ({ left, top, right - left, bottom - top }),
                            juce::AffineTransform::scale (1.0f / sx, 1.0f / sy)
                                .translated (area.getX() + (float) left / sx, area.getY() + (float) top / sy));
}

void VisibleImagePart::drawAt (juce::Graphics& g, const juce::Image& picture, int x, int y)
{
    draw (g, picture, picture.getBounds().translated (x, y).toFloat());
}
