/*
 * Recolours the embedded hero artworks for a theme and keeps one finished image per artwork, keyed
 * by the address of its data. buildThemedWaveAsync records the wanted style in the slot and starts
 * a worker only when none is running for it; runWorker builds, publishes, repeats while a newer
 * style is pending, and then sends the waiting callbacks to the message thread. `lock` guards the
 * slots, the sampled anchors and the worker pool, while decoding and recolouring run outside it.
 * `shuttingDown` also serves as the cancel flag of the pixel loops.
 */
#include "ui/backgrounds/HeroWaveLayerCache.h"

#include "platform/pacing/MessageThreadCall.h"
#include "ui/theme/ThemeDetail.h"

namespace HeroBackground
{
namespace
{
constexpr int samplingStep = 4;

// Goes through JUCE's image cache and so belongs on the message thread; the workers use
// WaveArt::decode instead.
juce::Image rawArtwork (const WaveArt& art)
{
    if (art.imageData == nullptr || art.imageSize <= 0)
        return {};

    return juce::ImageCache::getFromMemory (art.imageData, art.imageSize);
}

juce::uint8 channelByte (float v) noexcept
{
    return v <= 0.0f ? 0 : v >= 1.0f ? 255 : (juce::uint8) std::lround (255.0f * v);
}

// Lifts dark pixels towards the tint by `amount`; white ones stay. Alpha is unchanged.
void liftTowards (juce::Image& image, juce::Colour tint, float amount, const std::atomic<bool>& cancel)
{
    const auto tr = tint.getFloatRed(), tg = tint.getFloatGreen(), tb = tint.getFloatBlue();
    juce::Image::BitmapData data (image, juce::Image::BitmapData::readWrite);

    // Cancelling is checked once per row and leaves the remaining rows unlifted. runWorker drops
    // such an image, because it tests the same flag before publishing.
    for (int y = 0; y < data.height && ! cancel.load (std::memory_order_relaxed); ++y)
        for (int x = 0; x < data.width; ++x)
        {
            const auto c = data.getPixelColour (x, y);

            if (c.getAlpha() == 0)
                continue;

            const auto r = c.getFloatRed(), g = c.getFloatGreen(), b = c.getFloatBlue();
            // The darker the brightest channel, the larger the lift: channels 0.2, 0.1, 0.1 with
            // an amount of 0.5 give k = 0.4, so a tint red of 0.5 raises red from 0.2 to 0.4.
            const auto k = (1.0f - std::max ({ r, g, b })) * amount;
            data.setPixelColour (x, y, juce::Colour (channelByte (std::min (1.0f, r + k * tr)), channelByte (std::min (1.0f, g + k * tg)),
                                                     channelByte (std::min (1.0f, b + k * tb)), c.getAlpha()));
        }
}
} // namespace

WaveLayerCache::WaveLayerCache() = default;

WaveLayerCache::~WaveLayerCache()
{
    shuttingDown.store (true);
    std::unique_ptr<BackgroundWorkers> pool;

    {
        // The pool is taken out under the lock but destroyed after releasing it: a running worker
        // needs this lock to finish, so joining it while holding the lock would deadlock.
        const juce::ScopedLock guard (lock);
        pool = std::move (workers);
    }

    pool.reset();   // waits for a build in progress
}

juce::Image WaveLayerCache::getWaveIfReady (const Style& style)
{
    if (! style.waveNeedsRetint())
        return rawArtwork (style.art);

    const juce::ScopedLock guard (lock);
    const auto found = slots.find (style.art.imageData);

    // The slot may still hold the image of an earlier theme, so the style it was built for is
    // compared as well.
    if (found != slots.end() && found->second.image.isValid() && found->second.builtStyle.waveLayerEquals (style))
        return found->second.image;

    return {};
}

bool WaveLayerCache::hasFailed (const Style& style)
{
    if (! style.waveNeedsRetint())
        return ! rawArtwork (style.art).isValid();

    const juce::ScopedLock guard (lock);
    const auto found = slots.find (style.art.imageData);
    // An invalid image counts as a failure only when no build is running and the finished one was
    // for this very style.
    return found != slots.end() && ! found->second.building && ! found->second.image.isValid()
           && found->second.builtStyle.waveLayerEquals (style);
}

bool WaveLayerCache::isBuilding (const void* imageData)
{
    const juce::ScopedLock guard (lock);
    const auto found = slots.find (imageData);
    return found != slots.end() && found->second.building;
}

// Does not touch the waiters or a running build; a build in progress replaces this image when it
// finishes.
void WaveLayerCache::store (const Style& style, const juce::Image& image)
{
    const juce::ScopedLock guard (lock);
    auto& slot = slots[style.art.imageData];
    slot.image = image;
    slot.builtStyle = style;
}

void WaveLayerCache::buildThemedWaveAsync (const Style& style, std::function<void()> onReady)
{
    if (getWaveIfReady (style).isValid())
    {
        if (onReady)
            onReady();
        return;
    }

    const auto* key = style.art.imageData;

    {
        const juce::ScopedLock guard (lock);
        auto& slot = slots[key];
        // Overwriting the pending style makes the newest request win, while the callbacks of
        // earlier requests stay queued.
        slot.pendingStyle = style;
        slot.pending = true;

        if (onReady)
            slot.waiters.push_back (std::move (onReady));

        // A running worker picks the request up itself. It tests `pending` and clears `building`
        // in one locked section, so a request cannot slip in between and be left without a build.
        if (slot.building || shuttingDown.load())
            return;

        slot.building = true;

        if (workers == nullptr)
            workers = std::make_unique<BackgroundWorkers>();

        workers->run ([this, key] { runWorker (key); });
    }
}

void WaveLayerCache::runWorker (const void* imageData)
{
    for (;;)
    {
        Style style;

        {
            const juce::ScopedLock guard (lock);
            auto& slot = slots[imageData];
            // Working on a copy lets new requests change pendingStyle during the build; clearing
            // `pending` marks this one as taken.
            style = slot.pendingStyle;
            slot.pending = false;
        }

        const auto image = buildThemedWave (style);
        std::vector<std::function<void()>> waiters;

        {
            const juce::ScopedLock guard (lock);
            auto& slot = slots[imageData];

            // At shutdown the result is discarded and the waiters are not called.
            if (shuttingDown.load())
            {
                slot.building = false;
                return;
            }

            slot.image = image;
            slot.builtStyle = style;

            // A newer style arrived during the build, so the waiters stay queued for the next
            // round. If B and then C are requested while A is building, A and C are built and B is
            // skipped.
            if (slot.pending)
                continue;

            waiters.swap (slot.waiters);
            slot.building = false;
        }

        // The callbacks run without the lock and also after a build that gave no image; hasFailed
        // tells the two outcomes apart.
        if (! waiters.empty())
            MessageThreadCall::later ([waiters = std::move (waiters)]
            {
                for (const auto& callback : waiters)
                    if (callback)
                        callback();
            });

        return;
    }
}

juce::Image WaveLayerCache::buildThemedWave (const Style& style)
{
    const auto source = style.art.decode();

    if (! source.isValid() || ! style.waveNeedsRetint())
        return source;

    BackgroundImageRecolorer::SampledAnchors anchors;

    {
        const juce::ScopedLock guard (lock);

        // The anchors depend on the artwork alone, so theme changes reuse them. Only the last
        // artwork's anchors are kept, and switching to another samples again. The copy below stays
        // valid if another worker then replaces them.
        if (! cachedAnchors.valid || cachedAnchors.imageData != style.art.imageData)
        {
            cachedAnchors.anchors = BackgroundImageRecolorer::sampleAnchors (source, samplingStep);
            cachedAnchors.imageData = style.art.imageData;
            cachedAnchors.valid = true;
        }

        anchors = cachedAnchors.anchors;
    }

    const auto softened = Theme::Detail::applyPastelAmount (style.seeds);
    const auto targetDark = Theme::Detail::deriveColour (softened, { 3, anchors.dark.colour });
    const auto targetLight = Theme::Detail::deriveColour (softened, { 2, anchors.light.colour });
    auto out = BackgroundImageRecolorer::recolor (source, anchors, targetDark, targetLight, style.brightness, &shuttingDown);

    if (out.isValid() && style.lift > 1e-4f)
    {
        // juce::Image is a shared handle, and equality means both refer to the same pixels.
        // Copying first keeps the lift from writing into the source.
        if (out == source)
            out = source.createCopy();

        liftTowards (out, style.baseColour.withMultipliedBrightness (style.brightness), juce::jlimit (0.0f, 1.0f, style.lift), shuttingDown);
    }

    return out;
}
} // namespace HeroBackground
