/*
 * Shows one style component either live, as a visible child, or as a snapshot image painted here
 * while the child is hidden. syncSnapshotState picks the mode; building a style, resizing and a
 * pause change all lead to it. In snapshot mode refreshSnapshotCache draws a stretched preview and
 * starts a tick that sharpens it band by band. Parameter changes only record what is wanted and
 * request coalesced work, which applyParameters then carries out.
 */
#include "ui/backgrounds/DynamicBackgroundContainer.h"

#include "platform/pacing/MessageThreadCall.h"
#include "ui/backgrounds/AtmosphericBackground.h"
#include "ui/backgrounds/BackgroundFrameCache.h"
#include "ui/backgrounds/BackgroundStyleBase.h"
#include "ui/backgrounds/BackgroundStyles.h"
#include "ui/backgrounds/HexagonalGridBackgroundTesk.h"
#include "ui/backgrounds/NoiseGrainBackgroundTesk.h"
#include "ui/theme/ThemeManager.h"
#include "ui/painting/OpaqueCover.h"
#include "ui/painting/VisibleImagePart.h"

namespace
{
const juce::String styleParameter { "backgroundStyle" };
const juce::String pausedParameter { "bgAnimationPaused" };
constexpr float attachedGrainGlow = 0.38f;
constexpr double previewPixels = 40000.0;
constexpr float previewMaxScale = 0.25f;
constexpr double bandTargetMs = 6.0;
constexpr int minimumBandRows = 4;

double nowMs()
{
    return juce::Time::getMillisecondCounterHiRes();
}
} // namespace

DynamicBackgroundContainer::DynamicBackgroundContainer (juce::AudioProcessorValueTreeState& treeToUse, bool isStill)
    : tree (treeToUse), still (isStill)
{
    // Stays 1 when the tree has no choice parameter under that ID.
    auto index = 1;

    if (auto* choice = dynamic_cast<juce::AudioParameterChoice*> (tree.getParameter (styleParameter)))
        index = choice->getIndex();

    // The weak-reference master exists before any listener thread can ask for it.
    const juce::WeakReference<DynamicBackgroundContainer> warmUp (this);

    requestedStyleIndex = index;
    createBackground (index);

    parameterRelay = std::make_unique<ParameterChangeRelay> (tree, juce::StringArray { styleParameter, pausedParameter },
                                                             [this] (const juce::String& id, float value) { parameterChanged (id, value); });
    Theme::ThemeManager::getInstance().addChangeListener (this);
}

DynamicBackgroundContainer::~DynamicBackgroundContainer()
{
    Theme::ThemeManager::getInstance().removeChangeListener (this);
    // The relay's callback holds a bare this, so it goes before anything that callback uses. The
    // band tick stops next, because its callback draws through the style and into the image.
    parameterRelay.reset();
    snapshotBands.stop();
    // From here on the weak reference in the style's onContentChanged gives null, so a call made
    // while the style is being destroyed does nothing.
    masterReference.clear();
    snapshotImage = {};
    background.reset();
}

void DynamicBackgroundContainer::createBackground (int index)
{
    if (background != nullptr)
        removeChildComponent (background.get());

    const auto style = index >= 0 && index < BackgroundStyles::count ? (BackgroundStyle) index : BackgroundStyle::Diamonds;
    auto created = BackgroundStyles::create (style, still);
    // The new style is in place before the old one is destroyed, so the member never points at a
    // component that is being torn down.
    std::swap (background, created);
    created.reset();
    // An index outside the table is stored as given, not as the fallback's. It then equals
    // requestedStyleIndex, and applyParameters does not build the same fallback again.
    currentStyleIndex = index;

    if (background == nullptr)
        return;

    addAndMakeVisible (*background);
    background->setBounds (getLocalBounds());

    if (auto* base = dynamic_cast<BackgroundStyleBase*> (background.get()))
    {
        // While the style is live the refresh returns at once and only the repaint counts; in
        // snapshot mode the refresh draws the frozen picture anew.
        base->onContentChanged = [weakThis = juce::WeakReference<DynamicBackgroundContainer> (this)]
        {
            if (auto* container = weakThis.get())
            {
                container->refreshSnapshotCache();
                container->repaint();
            }
        };
    }

    // Corners and audio sources go in before the sync, because in snapshot mode the sync draws the
    // style straight away.
    applyRoundedCornersToBackground();
    handOverAudioSources();
    syncSnapshotState();
}

// The grain style takes only the presence of a level snapshot, as a fixed glow intensity, plus the
// ring itself; the hexagons take the snapshot pointer. These are raw pointers, so the owner must
// keep both sources alive for as long as a style may hold them.
void DynamicBackgroundContainer::handOverAudioSources()
{
    if (auto* grain = dynamic_cast<NoiseGrainBackgroundTesk*> (background.get()))
    {
        if (levelSnapshot != nullptr)
            grain->glowIntensity = attachedGrainGlow;

        if (sampleRing != nullptr)
            grain->sampleRing = sampleRing;
    }
    else if (auto* hexagons = dynamic_cast<HexagonalGridBackgroundTesk*> (background.get()))
    {
        if (levelSnapshot != nullptr)
            hexagons->levelSnapshot = levelSnapshot;
    }
}

void DynamicBackgroundContainer::setAudioSources (const IXENVisualization::MeterSnapshot* snapshot, SharedVisualization::SharedFFTBuffer* ring)
{
    levelSnapshot = snapshot;
    sampleRing = ring;
    handOverAudioSources();
    refreshSnapshotCache();
}

void DynamicBackgroundContainer::applyRoundedCornersToBackground()
{
    if (auto* orbs = dynamic_cast<AtmosphericBackground*> (background.get()))
    {
        orbs->roundedClipEnabled = roundedCornersEnabled;
        orbs->cornerRadius = cornerRadius;
        orbs->repaint();
    }
    else if (auto* base = dynamic_cast<BackgroundStyleBase*> (background.get()))
    {
        base->roundedClipEnabled = roundedCornersEnabled;
        base->cornerRadius = cornerRadius;
        base->repaint();
    }
}

bool DynamicBackgroundContainer::parameterSaysPaused() const
{
    auto* parameter = tree.getParameter (pausedParameter);
    // A missing parameter counts as paused. The value is the normalised one, so on and off are
    // split at 0.5.
    return parameter == nullptr || parameter->getValue() > 0.5f;
}

void DynamicBackgroundContainer::syncSnapshotState()
{
    if (background == nullptr)
        return;

    const auto shouldPause = still || parameterSaysPaused();

    if (shouldPause != snapshotMode)
    {
        // The flag must be set before refreshSnapshotCache is called below, as that method returns
        // at once unless snapshotMode is true.
        snapshotMode = shouldPause;

        if (! snapshotMode)
            snapshotImage = {};
    }

    if (snapshotMode)
    {
        pauseAnimation();
        // Passing null deletes the frame cache, which a hidden style has no use for. The snapshot
        // can still be drawn, since paintEntireComponent works on an invisible component.
        background->setCachedComponentImage (nullptr);
        background->setVisible (false);
        refreshSnapshotCache();
        return;
    }

    snapshotImage = {};
    snapshotBands.stop();
    drawLiveStyleThroughFrameCache();
    background->setVisible (true);

    if (still || parameterSaysPaused())
        pauseAnimation();
    else
        resumeAnimation();
}

// The component owns its cached image, and setting another deletes the old one. Each resize of a
// live container comes through here, so an existing BackgroundFrameCache is kept instead of being
// replaced.
void DynamicBackgroundContainer::drawLiveStyleThroughFrameCache()
{
    const auto animated = BackgroundStyles::isAnimated ((BackgroundStyle) currentStyleIndex.load());

    if (! animated)
        background->setCachedComponentImage (nullptr);
    else if (dynamic_cast<BackgroundFrameCache*> (background->getCachedComponentImage()) == nullptr)
        background->setCachedComponentImage (new BackgroundFrameCache (*background));
}

void DynamicBackgroundContainer::refreshSnapshotCache()
{
    // Callers need not check the mode: a live style or an empty area ends here. Otherwise
    // sharpening starts again at row 0, even if an earlier picture was only partly sharp, since
    // its finished rows show old content.
    if (! snapshotMode || background == nullptr || getWidth() < 1 || getHeight() < 1)
        return;

    background->setBounds (getLocalBounds());
    drawSnapshotPreview();
    sharpRows = 0;
    snapshotBands.start (1);
    repaint();
}

// The whole picture from a small frame of the style, stretched: shown until the bands replace it.
void DynamicBackgroundContainer::drawSnapshotPreview()
{
    const auto w = getWidth(), h = getHeight();
    // The preview is at most a quarter of the size and about 40000 pixels: 1600 x 900 gives a
    // scale of 0.167 and 267 x 150, while 400 x 300 would allow 0.577 and is held at 0.25, so 100
    // x 75.
    const auto scale = juce::jmin ((double) previewMaxScale, std::sqrt (previewPixels / ((double) w * (double) h)));
    const auto pw = juce::jmax (1, juce::roundToInt (w * scale)), ph = juce::jmax (1, juce::roundToInt (h * scale));
    juce::Image preview (juce::Image::ARGB, pw, ph, true);

    {
        juce::Graphics g (preview);
        g.addTransform (juce::AffineTransform::scale ((float) pw / (float) w, (float) ph / (float) h));
        background->paintEntireComponent (g, true);
    }

    // An opaque picture (no rounded corners, no translucent style) is kept as RGB: copied, not blended, at each paint.
    const auto format = BackgroundFrameCache::isOpaque (preview) ? juce::Image::RGB : juce::Image::ARGB;

    // The image is reused while format and size still fit, so a theme change at the same size
    // needs no new full-size image.
    if (snapshotImage.isNull() || snapshotImage.getFormat() != format || snapshotImage.getBounds() != getLocalBounds())
        snapshotImage = juce::Image (format, w, h, false);

    BackgroundFrameCache::stretchInto (preview, snapshotImage);
    ++snapshotVersion;
}

// The next band of rows at full resolution; its size follows what the last band cost.
void DynamicBackgroundContainer::drawSnapshotBand()
{
    // A tick may still fire after the mode or the size has changed. It then stops itself, and the
    // next refreshSnapshotCache starts it again.
    if (! snapshotMode || background == nullptr || snapshotImage.isNull() || snapshotImage.getBounds() != getLocalBounds()
        || sharpRows >= snapshotImage.getHeight())
    {
        snapshotBands.stop();
        return;
    }

    const auto start = nowMs();
    const juce::Rectangle<int> band { 0, sharpRows, getWidth(), juce::jmin (bandRows, getHeight() - sharpRows) };
    // Without the clear, translucent pixels of the style would blend with the preview rows already
    // there. An RGB picture comes from an opaque preview, so the style simply paints over it.
    if (snapshotImage.getFormat() == juce::Image::ARGB)
        snapshotImage.clear (band);

    {
        juce::Graphics g (snapshotImage);
        // The style paints its whole area each time; the clip confines the result to this band and
        // leaves the other rows alone.
        g.reduceClipRegion (band);
        background->paintEntireComponent (g, true);
    }

    sharpRows = band.getBottom();
    // Worked example: 16 rows in 4 ms are 0.25 ms a row, so the next band gets 6 / 0.25 = 24 rows.
    // Growth is held to twice the last band, here 32, and a slow style still gets 4. The floor of
    // 0.001 ms prevents a division by zero when the clock shows no time passed.
    const auto msPerRow = juce::jmax (1.0e-3, (nowMs() - start) / band.getHeight());
    bandRows = juce::jlimit (minimumBandRows, juce::jmax (minimumBandRows, 2 * band.getHeight()), (int) (bandTargetMs / msPerRow));

    // Only the last band raises the version and repaints, so finished bands do not each cause a
    // redraw of the container.
    if (sharpRows >= getHeight())
    {
        snapshotBands.stop();
        ++snapshotVersion;
        repaint();
    }
}

void DynamicBackgroundContainer::pauseAnimation()
{
    if (auto* orbs = dynamic_cast<AtmosphericBackground*> (background.get()))
        orbs->pauseAnimation();
    else if (auto* base = dynamic_cast<BackgroundStyleBase*> (background.get()))
        base->pauseAnimation();
}

void DynamicBackgroundContainer::resumeAnimation()
{
    if (auto* orbs = dynamic_cast<AtmosphericBackground*> (background.get()))
        orbs->resumeAnimation();
    else if (auto* base = dynamic_cast<BackgroundStyleBase*> (background.get()))
        base->resumeAnimation();
}

void DynamicBackgroundContainer::paint (juce::Graphics& g)
{
    if (! snapshotMode || ! snapshotImage.isValid())
        return;
    OpaqueCover::excludeCovered (g, *this);

    // A picture of another size is stretched over the bounds, for example 400 pixels across 800 at
    // a scale of 2, so no part stays unpainted.
    if (snapshotImage.getBounds() == getLocalBounds())
        VisibleImagePart::draw (g, snapshotImage, getLocalBounds().toFloat());
    else
        g.drawImageTransformed (snapshotImage, juce::AffineTransform::scale ((float) getWidth() / (float) snapshotImage.getWidth(),
                                                                             (float) getHeight() / (float) snapshotImage.getHeight()));
}

void DynamicBackgroundContainer::resized()
{
    if (background != nullptr)
        background->setBounds (getLocalBounds());

    // In snapshot mode each change of size thus starts a new preview and a new run of bands; a
    // live style only gets its visibility, cache and animation state confirmed.
    syncSnapshotState();
}

void DynamicBackgroundContainer::refreshThemeColours()
{
    if (background != nullptr)
        background->repaint();

    refreshSnapshotCache();
    repaint();
}

void DynamicBackgroundContainer::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source != &Theme::ThemeManager::getInstance())
        return;

    // Posted, so styles that follow the theme themselves (the crossfeed's recolouring) have heard of it first.
    MessageThreadCall::post (*this, [] (DynamicBackgroundContainer& container) { container.refreshThemeColours(); });
}

void DynamicBackgroundContainer::parameterChanged (const juce::String& parameterId, float newValue)
{
    if (parameterId == styleParameter)
    {
        // The value is taken as the index itself, not as a fraction from 0 to 1. The exchange
        // below drops repeats: after 1, the values 3, 3, 5 request work twice.
        const auto index = (int) newValue;

        if (requestedStyleIndex.exchange (index) != index)
            parameterWork.request();
    }
    else if (parameterId == pausedParameter)
    {
        pausedChangePending = true;
        parameterWork.request();
    }
}

void DynamicBackgroundContainer::applyParameters()
{
    const auto index = requestedStyleIndex.load();

    // Without a parent the wanted index simply stays in requestedStyleIndex, where
    // parentHierarchyChanged finds it later; a waiting pause change is still handled below.
    if (getParentComponent() != nullptr && index != currentStyleIndex.load())
    {
        // createBackground ends in syncSnapshotState, which reads the pause parameter afresh, so a
        // waiting pause change is covered by it.
        pausedChangePending = false;
        createBackground (index);
        repaint();
        return;
    }

    if (std::exchange (pausedChangePending, false))
    {
        syncSnapshotState();
        repaint();
    }
}

void DynamicBackgroundContainer::parentHierarchyChanged()
{
    if (getParentComponent() != nullptr && requestedStyleIndex.load() != currentStyleIndex.load())
        applyParameters();
}
