#include "ui/widgets/ImageInClip.h"

namespace ImageInClip
{
void drawAt (juce::Graphics& g, const juce::Image& image, int x, int y)
{
    if (! image.isValid())
        return;

    const auto area = g.getClipBounds().getIntersection (image.getBounds().translated (x, y));

    if (area.isEmpty())
        return;

    if (area == image.getBounds().translated (x, y))
    {
        g.drawImageAt (image, x, y);
        return;
    }

    g.drawImageAt (image.getClippedImage (area.translated (-x, -y)), area.getX(), area.getY());
}
} // namespace ImageInClip
