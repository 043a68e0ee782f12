#pragma once

#include "ui/backgrounds/HeroBackgroundStyle.h"
#include "ui/backgrounds/HeroWaveLayerCache.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

namespace HeroBackground
{
// Renders one hero picture for its owner component: keeps the style derived from the current theme,
// takes the themed artwork from the shared cache (or asks for it, showing the raw artwork meanwhile) and
// caches the whole canvas at device-pixel size. Message thread only.
class Painter : private juce::ChangeListener
{
public:
    Painter (juce::Component& owner, WaveArt art);
    ~Painter() override;

    // Called after the painter has new content.
    std::function<void()> onRepaint;

    void refreshFromTheme (bool repaint);
    void ensureWaveLayer();
    void paint (juce::Graphics& g, int width, int height);

    bool hasThemedWave() const noexcept { return hasWave; }
    bool hasAnyWaveImage() const noexcept { return waveImage.isValid(); }
    bool hasGivenUpOnWave() const noexcept { return waveFailed; }
    const Style& getStyle() const noexcept { return style; }

private:
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    juce::Image renderCanvas (int pw, int ph);
    void drawArtwork (juce::Graphics& g, int pw, int ph);
    void drawMark (juce::Graphics& g);

    juce::Component& owner;
    float brightness = 1.15f;
    bool mirrored = true;
    WaveArt art;
    Style style;
    juce::Image waveImage, compositeCache;
    bool hasWave = false;
    bool waveFailed = false;
    bool requesting = false;
    std::shared_ptr<WaveLayerCache> cache = WaveLayerCache::getInstance();

    JUCE_DECLARE_WEAK_REFERENCEABLE (Painter)
    JUCE_DECLARE_NON_COPYABLE (Painter)
};
} // namespace HeroBackground
