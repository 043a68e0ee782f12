/*
 * Keeps slow image work off the message thread: paint compares the held picture with the current
 * size and layer version, and starts worker jobs for what is out of date. A job works on copies of
 * the members taken when it is queued, and its outcome goes through MessageThreadCall::post to
 * deliver or deliverComposite, which store it. Recolouring yields new layers and raises the
 * version; compositing then flattens them. The members have no lock, so a job must not reach them
 * through the style; the atomic cancel flag is what both sides share while a job runs.
 */
#include "ui/backgrounds/CrossfeedImageBackground.h"

#include "platform/pacing/MessageThreadCall.h"
#include "ui/backgrounds/BackgroundImageRecolorer.h"
#include "ui/constants/TemplateConstantsV2.h"
#include "ui/theme/ThemeDetail.h"
#include "ui/theme/ThemeManager.h"

#include <BinaryData.h>

namespace
{
namespace TC = TemplateConstantsV2;
constexpr int samplingStep = 4;

juce::Image recolourToAccents (const juce::Image& source, juce::Colour purple, juce::Colour pink, float gain, const std::atomic<bool>& cancel)
{
    return BackgroundImageRecolorer::recolor (source, BackgroundImageRecolorer::sampleAnchors (source, samplingStep), purple, pink, gain, &cancel);
}
} // namespace

// What a recolour job brings back. It carries the accents it used, so deliver can tell whether the
// theme has moved on, and the middle source, so a missing layer is not mistaken for a failed one.
struct CrossfeedImageBackground::Result
{
    juce::Image base, middle, middleSource;
    juce::Colour purple, pink;
    Artwork source;
};

// A flattened picture with the size and layer version it was made for. The adjusted layers and the
// decoded artwork travel along so that later jobs need not make them again.
struct CrossfeedImageBackground::Composite
{
    juce::Image image;
    juce::Rectangle<int> bounds;
    int version = 0;
    Artwork adjusted, source;
};

CrossfeedImageBackground::Artwork CrossfeedImageBackground::embeddedArtwork()
{
    // The framework's loader rather than its image cache, whose timer only the message thread may start.
    const auto decode = [] (const void* data, int size) { return juce::ImageFileFormat::loadFrom (data, (size_t) size); };
    return { decode (BrisolanBinaryData::crossfeed_base_png, BrisolanBinaryData::crossfeed_base_pngSize),
             decode (BrisolanBinaryData::crossfeed_middle_png, BrisolanBinaryData::crossfeed_middle_pngSize),
             decode (BrisolanBinaryData::crossfeed_top_png, BrisolanBinaryData::crossfeed_top_pngSize) };
}

CrossfeedImageBackground::Artwork CrossfeedImageBackground::artworkOf (bool embedded, const Artwork& known)
{
    // Decoding is needed only until a job has delivered its artwork; two jobs queued before that
    // may each decode it.
    return embedded && ! known.base.isValid() ? embeddedArtwork() : known;
}

CrossfeedImageBackground::CrossfeedImageBackground() : BackgroundStyleBase (true), embedded (true)
{
    auto& themes = Theme::ThemeManager::getInstance();
    // Under the default seeds both flags stay false and the artwork is shown in its own colours.
    // Otherwise the first paint starts the recolouring.
    remapRequested = remapDirty = ! Theme::Detail::isDefaultSeeds (themes.getSeeds());
    themes.addChangeListener (this);
}

CrossfeedImageBackground::CrossfeedImageBackground (Artwork artwork)
    : BackgroundStyleBase (true), embedded (false), sourceLayers (std::move (artwork))
{
    // Built under a theme of its own, the artwork is recoloured at once rather than at the next theme change.
    auto& themes = Theme::ThemeManager::getInstance();
    remapRequested = remapDirty = ! Theme::Detail::isDefaultSeeds (themes.getSeeds());
    themes.addChangeListener (this);
}

CrossfeedImageBackground::~CrossfeedImageBackground()
{
    Theme::ThemeManager::getInstance().removeChangeListener (this);
    // The flag is held by shared pointer, so a job still running can read it after the style is
    // gone.
    cancelJobs->store (true);
}

juce::Image CrossfeedImageBackground::adjustImage (const juce::Image& image, float brightness, float opacity)
{
    if (! image.isValid())
        return {};

    // juce::Image objects share their pixels when copied, so the edit needs a real copy to leave
    // the source as it was.
    auto copy = image.createCopy();
    // An RGB image has no alpha channel to scale, so the opacity is ignored for it.
    const auto applyOpacity = copy.getFormat() != juce::Image::RGB && opacity != 1.0f;

    if (brightness == 1.0f && ! applyOpacity)
        return copy;

    juce::Image::BitmapData data (copy, juce::Image::BitmapData::readWrite);

    for (int y = 0; y < data.height; ++y)
        for (int x = 0; x < data.width; ++x)
        {
            auto c = data.getPixelColour (x, y);

            if (brightness != 1.0f)
                c = c.withMultipliedBrightness (brightness);

            if (applyOpacity)
            {
                // With opacity 1.62 an alpha of 100 becomes 162, while 200 would pass the top and
                // is held at 255.
                const auto a = juce::jlimit (0.0f, 1.0f, (float) c.getAlpha() / 255.0f * opacity);
                c = a <= 0.0f ? juce::Colour (0x00000000u) : c.withAlpha ((juce::uint8) std::lround (a * 255.0f));
            }

            data.setPixelColour (x, y, c);
        }

    return copy;
}

void CrossfeedImageBackground::refreshRemappedBackground()
{
    const auto purple = TC::CorePalette::ACCENT_PURPLE;
    const auto pink = TC::CorePalette::ACCENT_PINK;
    // Cleared before the job starts, so a theme change during the run can set it again and is not
    // lost.
    remapDirty = false;
    remapInFlight = true;

    workers->run ([weakThis = juce::WeakReference<CrossfeedImageBackground> (this), embedded = embedded, known = sourceLayers, purple, pink, cancel = cancelJobs]
    {
        const auto art = artworkOf (embedded, known);
        Result result { {}, {}, art.middle, purple, pink, art };
        result.base = recolourToAccents (art.base, purple, pink, 1.28f, *cancel);

        if (art.middle.isValid())
        {
            const auto recoloured = recolourToAccents (art.middle, purple, pink, 1.35f, *cancel);
            // The gain of 1.35 was already handed to the recolouring, so only the opacity is
            // raised here. An invalid result stays invalid, which deliver takes as a failure.
            result.middle = recoloured.isValid() ? adjustImage (recoloured, 1.0f, 1.2f) : juce::Image();
        }

        if (cancel->load())
            return;

        MessageThreadCall::post (weakThis, [result] (CrossfeedImageBackground& style) { style.deliver (result); });
    });
}

void CrossfeedImageBackground::deliver (const Result& result)
{
    remapInFlight = false;
    // Kept even when the colours turn out stale, which spares the next job the decoding.
    sourceLayers = result.source;

    // Stale means that an accent changed while the job ran, or that a layer which should exist
    // came back invalid.
    const auto stale = result.purple != TC::CorePalette::ACCENT_PURPLE || result.pink != TC::CorePalette::ACCENT_PINK
                       || (result.middleSource.isValid() && ! result.middle.isValid()) || ! result.base.isValid();

    if (stale)
    {
        // The layers shown so far stay in place while another run is made with the present
        // accents.
        remapDirty = true;

        if (remapRequested && ! remapInFlight && hasBaseArtwork())
            refreshRemappedBackground();

        return;
    }

    remappedBase = result.base;
    remappedMiddle = result.middle;
    // The new version makes the held picture out of date. If a composite job is already running,
    // the request below does nothing, and deliverComposite asks again when it sees the old
    // version.
    ++layersVersion;
    requestComposite();
}

void CrossfeedImageBackground::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source != &Theme::ThemeManager::getInstance())
        return;

    // Never cleared again, so going back to the default theme also runs through the recolouring.
    remapRequested = true;
    remapDirty = true;
    ++layersVersion;   // the base colour under the layers

    // A hidden style does no work now; the dirty flag waits for its next paint.
    if (isShowing())
        repaint();
}

void CrossfeedImageBackground::resized()
{
    repaint();
}

bool CrossfeedImageBackground::isPictureReady() const noexcept
{
    // The composite version starts at -1 and the layer version at 0, so nothing counts as ready
    // before the first delivery.
    return compositeImage.isValid() && compositeBounds == getLocalBounds() && compositeVersion == layersVersion;
}

// Adjusts the layers (once) and flattens them at the component's size, on the worker.
void CrossfeedImageBackground::requestComposite()
{
    // Under a theme of its own, the first picture waits for the recoloured layers rather than flash the shipped ones.
    if (compositeInFlight || getWidth() <= 0 || getHeight() <= 0 || (remapInFlight && ! remappedBase.isValid()))
        return;

    // One composite job at a time: the sizes passed through while a window is dragged do not queue
    // up, and the delivery requests whichever size is then current.
    compositeInFlight = true;
    workers->run ([weakThis = juce::WeakReference<CrossfeedImageBackground> (this), embedded = embedded, known = sourceLayers,
                                 adjustedLayers = adjusted, remapped = Artwork { remappedBase, remappedMiddle, {} },
                                 base = TC::Atmospheric::BASE, bounds = getLocalBounds(), version = layersVersion, cancel = cancelJobs]
    {
        const auto art = artworkOf (embedded, known);
        Composite composite { {}, bounds, version, adjustedLayers, art };
        auto& layers = composite.adjusted;

        // The adjustment visits every pixel of three layers, so it is done only while no adjusted
        // layer has been delivered. The cancel checks between layers let a deleted style's job end
        // early.
        if (! layers.base.isValid() && ! layers.middle.isValid() && ! layers.top.isValid())
        {
            layers.base = adjustImage (art.base, 1.28f, 1.0f);

            if (cancel->load())
                return;

            layers.middle = adjustImage (art.middle, 1.35f, 1.2f);

            if (cancel->load())
                return;

            layers.top = adjustImage (art.top, 1.0f, 1.62f);
        }

        if (cancel->load())
            return;

        // An opaque picture is copied rather than blended at each paint.
        composite.image = juce::Image (base.isOpaque() ? juce::Image::RGB : juce::Image::ARGB, bounds.getWidth(), bounds.getHeight(), true);

        {
            // The context lives only in this block, so drawing is finished before the image is
            // handed on.
            juce::Graphics g (composite.image);
            g.fillAll (base);
            g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);

            const auto firstValid = [] (std::initializer_list<const juce::Image*> images) -> const juce::Image*
            {
                for (auto* image : images)
                    if (image->isValid())
                        return image;
                return nullptr;
            };

            // Drawn bottom to top. Each layer falls back from recoloured to adjusted to plain
            // artwork, and is skipped if none is valid; the top layer has no recoloured form.
            for (auto* layer : { firstValid ({ &remapped.base, &layers.base, &art.base }), firstValid ({ &remapped.middle, &layers.middle, &art.middle }),
                                 firstValid ({ &layers.top, &art.top }) })
                if (layer != nullptr)
                    g.drawImage (*layer, bounds.withZeroOrigin().toFloat(), juce::RectanglePlacement::stretchToFit);
        }

        if (cancel->load())
            return;

        MessageThreadCall::post (weakThis, [composite] (CrossfeedImageBackground& style) { style.deliverComposite (composite); });
    });
}

void CrossfeedImageBackground::deliverComposite (const Composite& composite)
{
    compositeInFlight = false;
    sourceLayers = composite.source;
    adjusted = composite.adjusted;
    // Stored even if the size or colours have changed since, because paint can stretch it in the
    // meantime.
    compositeImage = composite.image;
    compositeBounds = composite.bounds;
    compositeVersion = composite.version;
    repaint();

    // If the component grew from 800 to 900 wide during the job, the bounds differ and a new job
    // starts; listeners hear only of a picture that is current.
    if (! isPictureReady())
        requestComposite();
    else if (onContentChanged)
        onContentChanged();
}

void CrossfeedImageBackground::paint (juce::Graphics& g)
{
    applyRoundedClipIfEnabled (g);

    // This must come before the composite request, which holds back the first picture while a
    // recolouring is in flight.
    if (remapRequested && remapDirty && ! remapInFlight && hasBaseArtwork())
        refreshRemappedBackground();

    if (! isPictureReady())
        requestComposite();

    if (! compositeImage.isValid())
    {
        g.fillAll (TC::Atmospheric::BASE);
        return;
    }

    if (compositeBounds == getLocalBounds())
    {
        g.drawImageAt (compositeImage, 0, 0);
        return;
    }

    // The last picture, stretched, until the one for this size arrives.
    g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);
    g.drawImage (compositeImage, getLocalBounds().toFloat(), juce::RectanglePlacement::stretchToFit);
}
