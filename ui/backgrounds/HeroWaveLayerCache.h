#pragma once

#include "ui/backgrounds/BackgroundImageRecolorer.h"
#include "ui/backgrounds/BackgroundWorkers.h"
#include "ui/backgrounds/HeroBackgroundStyle.h"

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace HeroBackground
{
// The theme-recoloured hero artworks: one image per artwork, shared by every hero background. Images are
// built on the cache's own worker threads, at most one build per artwork at a time; requests arriving
// during a build coalesce into one further build of the newest style, and the waiting callbacks run once
// per cycle on the message thread.
//
// Holders share the cache through a juce::SharedResourcePointer; when the last holder lets go (the last
// editor, or the last hero background) the cache cancels its builds and joins its workers before it goes.
class WaveLayerCache
{
public:
    WaveLayerCache();
    ~WaveLayerCache();

    // The image for the style if it can be had now, else an invalid image; never waits for a build.
    juce::Image getWaveIfReady (const Style& style);

    // Makes sure an image for the style will exist: onReady runs at once when it already does, else later
    // on the message thread. An empty onReady is allowed.
    void buildThemedWaveAsync (const Style& style, std::function<void()> onReady);

    // Builds the image on the calling thread.
    juce::Image buildThemedWave (const Style& style);

    // A finished build of this style gave no image (the artwork does not decode): asking again is futile.
    bool hasFailed (const Style& style);

    // Stores an image built outside the workers (the painter's default-theme path).
    void store (const Style& style, const juce::Image& image);

    bool isBuilding (const void* imageData);

private:
    struct Slot
    {
        juce::Image image;
        Style builtStyle, pendingStyle;
        bool pending = false, building = false;
        std::vector<std::function<void()>> waiters;
    };

    void runWorker (const void* imageData);

    juce::CriticalSection lock;
    std::map<const void*, Slot> slots;
    struct
    {
        BackgroundImageRecolorer::SampledAnchors anchors;
        const void* imageData = nullptr;
        bool valid = false;
    } cachedAnchors;

    std::atomic<bool> shuttingDown { false };
    std::unique_ptr<BackgroundWorkers> workers; // made by the first build; guarded by `lock`

    JUCE_DECLARE_NON_COPYABLE (WaveLayerCache)
};
} // namespace HeroBackground
