#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The frosted backing of dialogs, drawers and settings cards: a blurred, desaturated, tinted and lightly
// noise-textured picture of what lies beneath its owner, with a gradient border and a soft radial highlight.
// The owner holds it as a member (never as a child), keeps it sized to itself, asks it to capture the
// background and calls its paint first in its own paint. The whole card is rendered once into an image and
// reused until a setting, the background, the size or the pixel scale changes.
class FrostedGlassCard : public juce::Component
{
public:
    enum class Style
    {
        Dialog = 0,
        Panel = 1
    };

    enum class BorderGradient
    {
        DialogOverlay = 0,
        RoundedPanel = 1
    };

    FrostedGlassCard();
    ~FrostedGlassCard() override;

    void setBlurRadius (int radius);
    void setCaptureScale (float scale);
    void setSaturation (float factor);
    void setEffectsEnabled (bool enabled);
    void setTint (juce::Colour colour);
    void setNoiseOpacity (float opacity);
    void setCornerRadius (float radius);
    void setBorderEnabled (bool enabled);
    void setBorderThickness (float thickness);
    void setHighlightEnabled (bool enabled);
    void setFallbackFillEnabled (bool enabled);
    void applyPanelStyle();
    void setCaptureHideTarget (juce::Component* target) { captureHideTarget = target; }
    void invalidateCapture();

    void captureBackgroundForArea (juce::Component* source, juce::Rectangle<int> area);

    void paint (juce::Graphics&) override;
    virtual void paintCardContent (juce::Graphics&) {}
    void resized() override;
    void moved() override;

    static void applySaturation (juce::Image& image, float factor);
    // The grain tile: grey levels from the framework's generator seeded with `noiseSeed`, each value of
    // 0..255 scaled to 0..`noiseAlpha`, at alpha `noiseAlpha`; the same tile in every run.
    static constexpr juce::int64 noiseSeed = 42;
    static constexpr int noiseAlpha = 40;
    static juce::Image createNoiseTexture (int width, int height);
    void paintNoise (juce::Graphics&, juce::Rectangle<float> area) const;

    // The fill shown while there is no captured background.
    juce::Colour getFallbackColour() const;

    bool hasCapturedBackground() const noexcept { return hasBackground && blurredBackground.isValid(); }
    const juce::Image& getBlurredBackground() const noexcept { return blurredBackground; }
    int getCompositeRenderCount() const noexcept { return compositeRenders; }
    int getBlurRadius() const noexcept { return blurRadius; }
    float getCaptureScale() const noexcept { return captureScale; }
    float getCornerRadius() const noexcept { return cornerRadius; }
    float getBorderThickness() const noexcept { return borderThickness; }
    juce::Colour getTint() const noexcept { return tint; }
    Style getStyle() const noexcept { return style; }
    BorderGradient getBorderGradient() const noexcept { return borderGradient; }

    // The blur radius in snapshot pixels for the current settings.
    int scaledBlurRadius() const noexcept;

private:
    void renderComposite (float scale);

    int blurRadius = 20;
    float captureScale = 0.25f;
    float saturation = 0.7f;
    float noiseOpacity = 0.03f;
    juce::Colour tint;
    float cornerRadius = 12.0f;
    bool borderEnabled = true;
    bool highlightEnabled = true;
    bool fallbackFillEnabled = true;
    float borderThickness = 2.0f;
    Style style = Style::Dialog;
    BorderGradient borderGradient = BorderGradient::DialogOverlay;
    bool effectsEnabled = true;
    juce::Component* captureHideTarget = nullptr;

    juce::Image blurredBackground;
    bool hasBackground = false;
    juce::Image cachedComposite;
    bool cacheValid = false;
    juce::Rectangle<int> cachedSize;
    float cachedScale = 1.0f;
    int compositeRenders = 0;

    static inline bool sCaptureInProgress = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FrostedGlassCard)
};
