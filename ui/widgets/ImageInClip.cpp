#include "ui/widgets/ImageInClip.h"

namespace ImageInClip
{
void drawAt (juce::Graphics& g, const juce::Image& image, int x, int y)
{
    const auto area = image.getBounds().translated (x, y);

    if (! image.isValid() || ! g.clipRegionIntersects (area))
        return;

    const juce::Graphics::ScopedSaveState state (g);
    g.setTiledImageFill (image, x, y, 1.0f);
    g.fillRect (area);
}
} // namespace ImageInClip
