#include "ui/widgets/FrostedGlassCard.h"

#include "ui/constants/TemplateConstantsV2.h"
#include "ui/painting/StackBlur.h"

namespace TC = TemplateConstantsV2;

namespace
{
int roundHalfEven (float value)
{
    return (int) std::nearbyint (value);
}

const juce::Image& noiseTile()
{
    static const juce::Image tile = FrostedGlassCard::createNoiseTexture (64, 64);
    return tile;
}
} // namespace

FrostedGlassCard::FrostedGlassCard()
    : tint (TC::FrostedGlass::TINT_DEFAULT)
{
    setOpaque (false);
}

FrostedGlassCard::~FrostedGlassCard() = default;

void FrostedGlassCard::setBlurRadius (int radius) { blurRadius = radius; hasBackground = false; }
void FrostedGlassCard::setCaptureScale (float scale) { captureScale = scale; hasBackground = false; }
void FrostedGlassCard::setSaturation (float factor) { saturation = factor; hasBackground = false; }

void FrostedGlassCard::setEffectsEnabled (bool enabled)
{
    if (enabled == effectsEnabled)
        return;

    effectsEnabled = enabled;
    hasBackground = false;
    cacheValid = false;
    repaint();
}

void FrostedGlassCard::setTint (juce::Colour colour) { tint = colour; cacheValid = false; repaint(); }
void FrostedGlassCard::setNoiseOpacity (float opacity) { noiseOpacity = opacity; cacheValid = false; repaint(); }
void FrostedGlassCard::setCornerRadius (float radius) { cornerRadius = radius; cacheValid = false; repaint(); }
void FrostedGlassCard::setBorderEnabled (bool enabled) { borderEnabled = enabled; cacheValid = false; repaint(); }
void FrostedGlassCard::setBorderThickness (float thickness) { borderThickness = thickness; cacheValid = false; repaint(); }
void FrostedGlassCard::setHighlightEnabled (bool enabled) { highlightEnabled = enabled; cacheValid = false; repaint(); }
void FrostedGlassCard::setFallbackFillEnabled (bool enabled) { fallbackFillEnabled = enabled; cacheValid = false; repaint(); }

void FrostedGlassCard::applyPanelStyle()
{
    blurRadius = 24;
    captureScale = 0.25f;
    saturation = 0.7f;
    noiseOpacity = 0.03f;
    tint = TC::Button::TRANSPARENT_BG;
    cornerRadius = 15.0f;
    borderEnabled = true;
    highlightEnabled = true;
    fallbackFillEnabled = true;
    borderThickness = 1.4f;
    style = Style::Panel;
    borderGradient = BorderGradient::RoundedPanel;
    hasBackground = false;
    cacheValid = false;
    repaint();
}

void FrostedGlassCard::invalidateCapture()
{
    hasBackground = false;
    cacheValid = false;
}

void FrostedGlassCard::resized() { invalidateCapture(); }
void FrostedGlassCard::moved() { invalidateCapture(); }

int FrostedGlassCard::scaledBlurRadius() const noexcept
{
    return std::max (1, roundHalfEven (captureScale * (float) blurRadius));
}

void FrostedGlassCard::captureBackgroundForArea (juce::Component* source, juce::Rectangle<int> area)
{
    if (source == nullptr || area.isEmpty())
        return;

    const auto clipped = area.getIntersection (source->getLocalBounds());

    if (clipped.isEmpty() || sCaptureInProgress)
        return;

    sCaptureInProgress = true;

    auto* hideTarget = captureHideTarget != nullptr ? captureHideTarget : this;
    const auto previousAlpha = hideTarget->getAlpha();

    if (previousAlpha > 0.0f)
        hideTarget->setAlpha (0.0f);

    juce::Image snapshot;

    if (captureScale > 0.0f && roundHalfEven ((float) clipped.getWidth() * captureScale) >= 1
        && roundHalfEven ((float) clipped.getHeight() * captureScale) >= 1)
    {
        snapshot = source->createComponentSnapshot (clipped, true, captureScale);

        if (snapshot.isValid())
        {
            if (snapshot.getFormat() != juce::Image::ARGB)
                snapshot = snapshot.convertedToFormat (juce::Image::ARGB);

            StackBlur::apply (snapshot, scaledBlurRadius());
        }
    }

    blurredBackground = snapshot;
    hideTarget->setAlpha (previousAlpha);

    if (effectsEnabled && saturation != 1.0f && snapshot.isValid())
        applySaturation (blurredBackground, saturation);

    hasBackground = blurredBackground.isValid();
    cacheValid = false;
    repaint();
    sCaptureInProgress = false;
}

void FrostedGlassCard::applySaturation (juce::Image& image, float factor)
{
    if (! image.isValid())
        return;

    juce::Image::BitmapData data (image, juce::Image::BitmapData::readWrite);

    for (int y = 0; y < data.height; ++y)
    {
        for (int x = 0; x < data.width; ++x)
        {
            const auto colour = data.getPixelColour (x, y);
            float hue = 0.0f, sat = 0.0f, bright = 0.0f;
            colour.getHSB (hue, sat, bright);
            data.setPixelColour (x, y, juce::Colour (hue, juce::jlimit (0.0f, 1.0f, sat * factor), bright, colour.getAlpha()));
        }
    }
}

juce::Image FrostedGlassCard::createNoiseTexture (int width, int height)
{
    juce::Image image (juce::Image::ARGB, width, height, true);
    juce::Image::BitmapData data (image, juce::Image::BitmapData::writeOnly);
    juce::Random random (noiseSeed);

    for (int y = 0; y < height; ++y)
    {
        for (int x = 0; x < width; ++x)
        {
            const auto v = random.nextInt (256);
            const auto level = (juce::uint8) ((v * noiseAlpha + 127) >> 8);
            reinterpret_cast<juce::PixelARGB*> (data.getPixelPointer (x, y))->setARGB ((juce::uint8) noiseAlpha, level, level, level);
        }
    }

    return image;
}

void FrostedGlassCard::paintNoise (juce::Graphics& g, juce::Rectangle<float> area) const
{
    g.setTiledImageFill (noiseTile(), 0, 0, noiseOpacity);
    g.fillRect (area);
}

juce::Colour FrostedGlassCard::getFallbackColour() const
{
    if (style == Style::Dialog)
        return TC::FrostedGlass::FALLBACK_BG;

    const auto primary = TC::Text::PRIMARY;
    const auto brightness = (float) std::max ({ primary.getRed(), primary.getGreen(), primary.getBlue() }) / 255.0f;
    return brightness < 0.5f ? TC::WhiteAlpha::A80 : TC::BlackAlpha::A85;
}

void FrostedGlassCard::renderComposite (float scale)
{
    const auto w = (float) getWidth(), h = (float) getHeight();
    const juce::Rectangle<float> r (0.0f, 0.0f, w, h);

    cachedComposite = juce::Image (juce::Image::ARGB, std::max (1, juce::roundToInt (w * scale)), std::max (1, juce::roundToInt (h * scale)), true);
    juce::Graphics g (cachedComposite);
    g.addTransform (juce::AffineTransform::scale (scale));

    juce::Path shape;
    shape.addRoundedRectangle (r, cornerRadius);

    {
        juce::Graphics::ScopedSaveState clipped (g);
        g.reduceClipRegion (shape);

        auto filled = true;

        if (hasBackground && blurredBackground.isValid())
            g.drawImage (blurredBackground, r);
        else if (fallbackFillEnabled)
        {
            g.setColour (getFallbackColour());
            g.fillRect (r);
        }
        else
        {
            filled = false;
        }

        if (filled)
        {
            if (effectsEnabled && noiseOpacity > 0.0f)
                paintNoise (g, r);

            g.setColour (tint);
            g.fillRect (r);
        }
    }

    if (borderEnabled && borderThickness > 0.0f)
    {
        juce::ColourGradient gradient;

        if (borderGradient == BorderGradient::RoundedPanel)
        {
            gradient = juce::ColourGradient (TC::RoundedPanel::BORDER_GRADIENT_1, 0.0f, 0.0f, TC::RoundedPanel::BORDER_GRADIENT_4, w, h, false);
            gradient.addColour (0.08, TC::RoundedPanel::BORDER_GRADIENT_2);
            gradient.addColour (0.87, TC::RoundedPanel::BORDER_GRADIENT_3);
        }
        else
        {
            gradient = juce::ColourGradient (TC::DialogOverlay::BORDER_1, 0.0f, 0.0f, TC::DialogOverlay::BORDER_3, w, h, false);
            gradient.addColour (0.5, TC::DialogOverlay::BORDER_2);
        }

        g.setGradientFill (gradient);
        g.strokePath (shape, juce::PathStrokeType (borderThickness));
    }

    if (effectsEnabled && highlightEnabled)
    {
        juce::Graphics::ScopedSaveState clipped (g);
        g.reduceClipRegion (shape);
        g.setGradientFill ({ TC::DialogOverlay::RADIAL_CENTER, w / 2.0f, h / 2.0f,
                             TC::DialogOverlay::RADIAL_EDGE, w / 2.0f + 0.6f * h, h / 2.0f, true });
        g.fillRect (r);
    }

    cachedSize = getLocalBounds();
    cachedScale = scale;
    cacheValid = true;
    ++compositeRenders;
}

void FrostedGlassCard::paint (juce::Graphics& g)
{
    if (getWidth() < 1 || getHeight() < 1)
        return;

    const auto scale = std::max (1.0f, g.getInternalContext().getPhysicalPixelScaleFactor());

    if (! (cacheValid && cachedComposite.isValid() && cachedSize == getLocalBounds() && std::abs (cachedScale - scale) < 0.01f))
        renderComposite (scale);

    g.drawImage (cachedComposite, getLocalBounds().toFloat());
    paintCardContent (g);
}
