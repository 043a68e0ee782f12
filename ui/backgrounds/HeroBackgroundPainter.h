#pragma once

#include "ui/backgrounds/BackgroundWorkers.h"
#include "ui/backgrounds/HeroBackgroundStyle.h"
#include "ui/backgrounds/HeroWaveLayerCache.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

namespace HeroBackground
{
// Renders one hero picture for its owner component: keeps the style derived from the current theme,
// takes the themed artwork from the shared cache (or asks for it, showing the raw artwork meanwhile) and
// caches the whole canvas at device-pixel size. The canvas is drawn on the shared background workers;
// until it arrives the last canvas is shown stretched (or the base colour). Message thread only.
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
    bool isPictureReady() const noexcept { return compositeCache.isValid() && compositeVersion == canvasVersion && ! canvasInFlight; }
    const Style& getStyle() const noexcept { return style; }

private:
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void requestCanvas (int pw, int ph);
    void deliverCanvas (const juce::Image& canvas, int version);
    static juce::Image renderCanvas (const Style& style, const juce::Image& wave, int pw, int ph);
    static void drawArtwork (juce::Graphics& g, const Style& style, const juce::Image& wave, int pw, int ph);
    static void drawMark (juce::Graphics& g, const Style& style);

    juce::Component& owner;
    float brightness = 1.15f;
    bool mirrored = true;
    WaveArt art;
    Style style;
    juce::Image waveImage, compositeCache;
    bool hasWave = false;
    bool waveFailed = false;
    bool requesting = false;
    int canvasVersion = 0, compositeVersion = -1;
    bool canvasInFlight = false;
    juce::Point<int> canvasSize;   // in physical pixels, as last painted
    juce::SharedResourcePointer<WaveLayerCache> cache;
    std::shared_ptr<std::atomic<bool>> cancelCanvas = std::make_shared<std::atomic<bool>> (false);
    juce::SharedResourcePointer<BackgroundWorkers> workers;

    JUCE_DECLARE_WEAK_REFERENCEABLE (Painter)
    JUCE_DECLARE_NON_COPYABLE (Painter)
};
} // namespace HeroBackground
