/*
 * Draws the hero picture from a finished canvas image, which a worker renders, so painting never
 * waits for rendering. The style comes from the theme's seeds and the themed wave layer from a
 * shared cache; when either changes here, canvasVersion goes up. A canvas of an older version is
 * still shown on arrival, and a new one is then requested. One canvas is in flight at a time, and
 * its result returns through a posted call to deliverCanvas.
 */
#include "ui/backgrounds/HeroBackgroundPainter.h"

#include "platform/pacing/MessageThreadCall.h"
#include "ui/backgrounds/HeroBackgroundRenderer.h"
#include "ui/theme/ThemeDetail.h"
#include "ui/theme/ThemeManager.h"

namespace HeroBackground
{
namespace
{
// Takes the mark from its path's own units to canvas units: scaled by about 33.8, turned about
// 41.5 degrees anticlockwise on screen, then shifted.
const juce::AffineTransform markTransform { 25.269f, 22.3905f, -618.055f, -22.3905f, 25.269f, 377.967f };

juce::uint8 alphaByte (float a) noexcept
{
    return a <= 0.0f ? 0 : a >= 1.0f ? 255 : (juce::uint8) std::lround (255.0f * a);
}
} // namespace

Painter::Painter (juce::Component& ownerToUse, WaveArt artToUse) : owner (ownerToUse), art (artToUse)
{
    refreshFromTheme (false);
    Theme::ThemeManager::getInstance().addChangeListener (this);
}

Painter::~Painter()
{
    Theme::ThemeManager::getInstance().removeChangeListener (this);
    // A job still running reads this flag through its own captured pointer and then posts no
    // canvas. Clearing the master reference does the same for wave requests, whose callbacks find
    // a null painter.
    cancelCanvas->store (true);
    masterReference.clear();
    waveImage = {};
    compositeCache = {};
    onRepaint = nullptr;
}

void Painter::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source == &Theme::ThemeManager::getInstance())
        refreshFromTheme (true);
}

void Painter::refreshFromTheme (bool repaint)
{
    const auto& seeds = Theme::ThemeManager::getInstance().getSeeds();
    style = Style::fromTheme (seeds, mirrored, brightness);
    style.art = art;
    // The higher version makes the next paint request a canvas even if the size still fits.
    // Resetting waveFailed lets the new style ask for its own wave layer after an earlier one
    // failed.
    ++canvasVersion;
    waveFailed = false;

    auto image = cache->getWaveIfReady (style);

    waveImage = image;
    hasWave = image.isValid();

    // Meanwhile the canvas worker draws the raw artwork.
    if (! image.isValid())
        ensureWaveLayer();

    if (repaint)
    {
        if (owner.isShowing())
            owner.repaint();

        if (onRepaint)
            onRepaint();
    }
}

void Painter::ensureWaveLayer()
{
    if (hasWave || waveFailed || owner.getWidth() <= 0 || owner.getHeight() <= 0)
        return;

    const juce::ScopedValueSetter<bool> duringRequest (requesting, true);
    cache->buildThemedWaveAsync (style, [weakThis = juce::WeakReference<Painter> (this), requested = style]
    {
        auto* painter = weakThis.get();

        // A reply for a style that has been replaced meanwhile is dropped; the refresh that
        // replaced it has already looked for its own wave.
        if (painter == nullptr || ! painter->style.waveLayerEquals (requested))
            return;

        const auto image = painter->cache->getWaveIfReady (requested);

        if (! image.isValid())
        {
            // An artwork that does not decode never will: draw the canvas without it instead of asking again.
            painter->hasWave = false;
            painter->waveFailed = painter->cache->hasFailed (requested);
            // Asks again only if the failure is not final: with waveFailed set, this call returns
            // at once, which ends the retries.
            painter->ensureWaveLayer();
            return;
        }

        painter->waveImage = image;
        painter->hasWave = true;
        ++painter->canvasVersion;

        // Before the first paint the size is still zero, and that paint will request the canvas
        // itself.
        if (! painter->canvasSize.isOrigin())
            painter->requestCanvas (painter->canvasSize.x, painter->canvasSize.y);

        // Ready at once (another hero background built it): the paint that asked draws it now.
        if (painter->requesting)
            return;

        painter->owner.repaint();

        if (painter->onRepaint)
            painter->onRepaint();
    });
}

void Painter::paint (juce::Graphics& g, int w, int h)
{
    if (w <= 0 || h <= 0)
        return;

    // The canvas is kept in physical pixels, so it stays sharp on dense displays: 400 x 300 at a
    // factor of 2 gives 800 x 600. Factors below 1 count as 1.
    const auto s = std::max (1.0f, g.getInternalContext().getPhysicalPixelScaleFactor());
    const auto pw = juce::roundToInt ((float) w * s), ph = juce::roundToInt ((float) h * s);
    const auto sized = compositeCache.isValid() && compositeCache.getWidth() == pw && compositeCache.getHeight() == ph;

    canvasSize = { pw, ph };

    if (! sized || compositeVersion != canvasVersion)
        requestCanvas (pw, ph);

    // Until the first canvas arrives, the plain base colour fills the area.
    if (! compositeCache.isValid())
    {
        g.fillAll (style.baseColour.withMultipliedBrightness (style.brightness));
        return;
    }

    juce::Graphics::ScopedSaveState saved (g);
    // A canvas of another size is only stretched until its successor arrives, so it is drawn with
    // the cheaper filter.
    g.setImageResamplingQuality (sized ? juce::Graphics::highResamplingQuality : juce::Graphics::lowResamplingQuality);
    g.drawImageTransformed (compositeCache, juce::AffineTransform::scale ((float) w / (float) compositeCache.getWidth(),
                                                                          (float) h / (float) compositeCache.getHeight()));
}

void Painter::requestCanvas (int pw, int ph)
{
    // A request made during a job is not queued. A newer look is caught by the version check in
    // deliverCanvas, a newer size by the paint that follows its repaint.
    if (canvasInFlight)
        return;

    canvasInFlight = true;

    // The job works on captured copies of style, wave and version, since the painter's members may
    // change on the message thread meanwhile. The weak reference is only passed on to the posted
    // call.
    workers->run ([weakThis = juce::WeakReference<Painter> (this), style = style, wave = waveImage, pw, ph,
                                   version = canvasVersion, cancel = cancelCanvas]
    {
        const auto canvas = renderCanvas (style, wave.isValid() ? wave : style.art.decode(), pw, ph);

        if (! cancel->load())
            MessageThreadCall::post (weakThis, [canvas, version] (Painter& painter) { painter.deliverCanvas (canvas, version); });
    });
}

void Painter::deliverCanvas (const juce::Image& canvas, int version)
{
    canvasInFlight = false;
    compositeCache = canvas;
    compositeVersion = version;

    if (owner.isShowing())
        owner.repaint();

    // A canvas of an older look is shown meanwhile; the current one follows.
    if (version != canvasVersion)
    {
        requestCanvas (canvasSize.x, canvasSize.y);
        return;
    }

    // Reached only with a canvas of the current version, so listeners are not told about an
    // outdated one.
    if (onRepaint)
        onRepaint();
}

juce::Image Painter::renderCanvas (const Style& style, const juce::Image& wave, int pw, int ph)
{
    // An opaque canvas is copied rather than blended at each paint.
    juce::Image image (style.baseColour.isOpaque() ? juce::Image::RGB : juce::Image::ARGB, pw, ph, true);
    juce::Graphics g (image);
    g.reduceClipRegion (0, 0, pw, ph);
    g.fillAll (style.baseColour.withMultipliedBrightness (style.brightness));

    // Everything below is placed in fixed canvas units, whatever the pixel size. Width and height
    // scale separately, so shapes are distorted when the view's proportions differ from the
    // canvas's.
    auto canvas = juce::AffineTransform::scale ((float) pw / canvasWidth, (float) ph / canvasHeight);

    // Sends x to canvasWidth - x before the scaling, so the flip stays inside the canvas.
    if (style.mirrored)
        canvas = juce::AffineTransform (-1.0f, 0.0f, canvasWidth, 0.0f, 1.0f, 0.0f).followedBy (canvas);

    g.addTransform (canvas);
    drawArtwork (g, style, wave, pw, ph);

    const juce::Rectangle<float> whole { 0.0f, 0.0f, canvasWidth, canvasHeight };
    Renderer::fillGlow (g, whole, { 2823.27f, 2277.92f }, 1844.95f, 1627.67f, style);
    Renderer::fillGlow (g, whole, { 295.64f, 1500.63f }, 1546.51f, 1546.51f, style);
    drawMark (g, style);
    return image;
}

void Painter::drawArtwork (juce::Graphics& g, const Style& style, const juce::Image& waveImage, int pw, int ph)
{
    if (! waveImage.isValid())
        return;

    const auto iw = (float) waveImage.getWidth(), ih = (float) waveImage.getHeight();
    const auto& placement = style.art;
    float sx, sy, left, top;

    if (placement.fixedScale > 0.0f)
    {
        sx = sy = placement.fixedScale;
        left = placement.fixedX;
        top = placement.fixedY;
    }
    else
    {
        sx = placement.widthScale * canvasWidth / std::max (iw, 1.0f);
        // Undoes the uneven canvas scaling for the artwork: at 0.5 pixels per unit across and 0.25
        // down, aspect is 2, sy is twice sx, and both directions end up at 0.5 * sx pixels.
        const auto aspect = placement.preserveAspect
                                ? std::max (((float) pw / canvasWidth) / std::max ((float) ph / canvasHeight, 1e-4f), 0.01f)
                                : 1.0f;
        sy = aspect * sx;
        left = placement.offsetX;
        // Anchors the artwork at the bottom: its lower edge lands bottomOverhang * aspect below
        // the canvas's own.
        top = canvasHeight - ih * sy + placement.bottomOverhang * aspect;
    }

    auto reduced = waveImage;
    // Holds the output pixels per artwork pixel across. Halving first averages detail that one
    // strong reduction would skip: 0.2 becomes 0.4, then 0.8, and the loop ends. The size limits
    // keep the result at 32 x 8 or more.
    auto e = ((float) pw / canvasWidth) * sx;

    while (e < 0.5f && reduced.getWidth() >= 65 && reduced.getHeight() >= 17)
    {
        reduced = reduced.rescaled (reduced.getWidth() / 2, reduced.getHeight() / 2, juce::Graphics::highResamplingQuality);
        e *= 2.0f;
    }

    const auto r = iw / (float) reduced.getWidth();
    // With keepUpright the artwork is flipped a second time, which cancels the canvas's mirroring:
    // canvasWidth - (canvasWidth - left - sx * x) = left + sx * x, its unmirrored place. The
    // factor r makes up for the halvings.
    const auto transform = style.mirrored && placement.keepUpright
                               ? juce::AffineTransform (-sx * r, 0.0f, canvasWidth - left, 0.0f, sy * r, top)
                               : juce::AffineTransform (sx * r, 0.0f, left, 0.0f, sy * r, top);

    g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
    g.drawImageTransformed (reduced, transform);
}

void Painter::drawMark (juce::Graphics& g, const Style& style)
{
    const auto& mark = Renderer::getLogoMarkPath();

    if (style.markAlpha <= 0.0f || mark.isEmpty())
        return;

    juce::Graphics::ScopedSaveState saved (g);
    g.reduceClipRegion (0, 0, 1568, 1374);
    const auto alpha = alphaByte (style.markAlpha);
    const auto start = style.markColourStart.withMultipliedBrightness (style.brightness).withAlpha (alpha);
    const auto end = style.markColourEnd.withMultipliedBrightness (style.brightness).withAlpha (alpha);
    juce::Point<float> from { 27.8022f, 53.1726f }, to { 26.8688f, -0.2992f };
    // The gradient's ends are given in the path's units, but fillPath transforms only the path, so
    // they must be moved by the same transform to stay on the mark.
    markTransform.transformPoint (from.x, from.y);
    markTransform.transformPoint (to.x, to.y);
    g.setGradientFill (juce::ColourGradient (start, from, end, to, false));
    g.fillPath (mark, markTransform);
}
} // namespace HeroBackground
