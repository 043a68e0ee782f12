/*
 * Intersects the placed image with the clip in target coordinates, then draws nothing, the whole
 * image or only the overlap.
 */
#include "ui/widgets/ImageInClip.h"

namespace ImageInClip
{
void drawAt (juce::Graphics& g, const juce::Image& image, int x, int y)
{
    const auto whole = image.getBounds().translated (x, y);
    const auto part = g.getClipBounds().getIntersection (whole);

    if (! image.isValid() || part.isEmpty())
        return;

    // Shifting by (-x, -y) returns to image coordinates: with x = 10, a part starting at 50 reads
    // from column 40.
    if (part == whole)
        g.drawImageAt (image, x, y);
    else
        g.drawImageAt (image.getClippedImage (part.translated (-x, -y)), part.getX(), part.getY());
}
} // namespace ImageInClip
