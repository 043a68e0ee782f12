#include "ui/backgrounds/CrossfeedImageBackground.h"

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

struct CrossfeedImageBackground::Result
{
    juce::Image base, middle, middleSource;
    juce::Colour purple, pink;
};

CrossfeedImageBackground::Artwork CrossfeedImageBackground::embeddedArtwork()
{
    return { juce::ImageCache::getFromMemory (BrisolanBinaryData::crossfeed_base_png, BrisolanBinaryData::crossfeed_base_pngSize),
             juce::ImageCache::getFromMemory (BrisolanBinaryData::crossfeed_middle_png, BrisolanBinaryData::crossfeed_middle_pngSize),
             juce::ImageCache::getFromMemory (BrisolanBinaryData::crossfeed_top_png, BrisolanBinaryData::crossfeed_top_pngSize) };
}

CrossfeedImageBackground::CrossfeedImageBackground() : CrossfeedImageBackground (embeddedArtwork()) {}

CrossfeedImageBackground::CrossfeedImageBackground (Artwork artwork)
    : BackgroundStyleBase (true),
      sourceBase (std::move (artwork.base)),
      sourceMiddle (std::move (artwork.middle)),
      sourceTop (std::move (artwork.top)),
      adjustedBase (adjustImage (sourceBase, 1.28f, 1.0f)),
      adjustedMiddle (adjustImage (sourceMiddle, 1.35f, 1.2f)),
      adjustedTop (adjustImage (sourceTop, 1.0f, 1.62f))
{
    // Built under a theme of its own, the artwork is recoloured at once rather than at the next theme change.
    auto& themes = Theme::ThemeManager::getInstance();
    remapRequested = remapDirty = ! Theme::Detail::isDefaultSeeds (themes.getSeeds());
    themes.addChangeListener (this);
}

CrossfeedImageBackground::~CrossfeedImageBackground()
{
    Theme::ThemeManager::getInstance().removeChangeListener (this);
    cancelJobs->store (true);
    worker.reset();   // a cancelled job ends on its own, and is waited for
}

juce::Image CrossfeedImageBackground::adjustImage (const juce::Image& image, float brightness, float opacity)
{
    if (! image.isValid())
        return {};

    auto copy = image.createCopy();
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
    remapDirty = false;
    remapInFlight = true;

    if (worker == nullptr)
        worker = std::make_unique<TaskDispatcher> ("Background recolour", 1);

    worker->addFunctionJob ([weakThis = juce::WeakReference<CrossfeedImageBackground> (this), base = sourceBase, middle = sourceMiddle,
                     purple, pink, cancel = cancelJobs]
    {
        Result result { {}, {}, middle, purple, pink };
        result.base = recolourToAccents (base, purple, pink, 1.28f, *cancel);

        if (middle.isValid())
        {
            const auto recoloured = recolourToAccents (middle, purple, pink, 1.35f, *cancel);
            result.middle = recoloured.isValid() ? adjustImage (recoloured, 1.0f, 1.2f) : juce::Image();
        }

        if (cancel->load())
            return;

        juce::MessageManager::callAsync ([weakThis, result]
        {
            if (auto* style = weakThis.get())
                style->deliver (result);
        });
    });
}

void CrossfeedImageBackground::deliver (const Result& result)
{
    remapInFlight = false;

    const auto stale = result.purple != TC::CorePalette::ACCENT_PURPLE || result.pink != TC::CorePalette::ACCENT_PINK
                       || (result.middleSource.isValid() && ! result.middle.isValid()) || ! result.base.isValid();

    if (stale)
    {
        remapDirty = true;

        if (remapRequested && ! remapInFlight && sourceBase.isValid())
            refreshRemappedBackground();

        return;
    }

    remappedBase = result.base;
    remappedMiddle = result.middle;
    compositeDirty = true;
    repaint();

    if (onContentChanged)
        onContentChanged();
}

void CrossfeedImageBackground::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source != &Theme::ThemeManager::getInstance())
        return;

    remapRequested = true;
    remapDirty = true;

    if (isShowing())
        repaint();
}

void CrossfeedImageBackground::resized()
{
    compositeDirty = true;
    repaint();
}

void CrossfeedImageBackground::rebuildComposite()
{
    compositeBounds = getLocalBounds();
    compositeDirty = false;

    if (getWidth() <= 0 || getHeight() <= 0)
    {
        compositeImage = {};
        return;
    }

    compositeImage = juce::Image (juce::Image::ARGB, getWidth(), getHeight(), true);
    juce::Graphics g (compositeImage);
    g.fillAll (TC::Atmospheric::BASE);
    g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);

    const auto firstValid = [] (std::initializer_list<const juce::Image*> images) -> const juce::Image*
    {
        for (auto* image : images)
            if (image->isValid())
                return image;
        return nullptr;
    };

    for (auto* layer : { firstValid ({ &remappedBase, &adjustedBase, &sourceBase }), firstValid ({ &remappedMiddle, &adjustedMiddle, &sourceMiddle }),
                         firstValid ({ &adjustedTop, &sourceTop }) })
        if (layer != nullptr)
            g.drawImage (*layer, compositeBounds.toFloat(), juce::RectanglePlacement::stretchToFit);
}

void CrossfeedImageBackground::paint (juce::Graphics& g)
{
    applyRoundedClipIfEnabled (g);

    if (remapRequested && remapDirty && ! remapInFlight && sourceBase.isValid())
        refreshRemappedBackground();

    if (compositeDirty || ! compositeImage.isValid() || compositeBounds != getLocalBounds())
        rebuildComposite();

    if (compositeImage.isValid())
        g.drawImageAt (compositeImage, 0, 0);
    else
        g.fillAll (TC::Atmospheric::BASE);
}
