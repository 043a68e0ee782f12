#pragma once

#include "ui/constants/TemplateConstantsV2.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The card nearly every panel is painted on: an optional translucent backing, a diagonal gradient fill and
// a four-stop gradient border, all read from the colour slots at paint time, then the subclass's content.
// A theme change therefore needs nothing but a repaint: the card's body is kept as an image, redrawn when
// anything it is drawn from (size, scale, colours, shape) differs, and each repaint copies only its clip of it.
class RoundedPanelBase : public juce::Component
{
public:
    enum SurfaceStyle : int
    {
        standard = 0,
        heroLightSubtle = 1,
        nestedCard = 2,
        insetSection = 3
    };

    RoundedPanelBase() = default;
    ~RoundedPanelBase() override = default;

    void paint (juce::Graphics& g) override;
    virtual void paintContent (juce::Graphics&) {}

    void setCornerRadius (float radius);
    void setBackgroundColour (juce::Colour colour);
    void setBorderColour (juce::Colour colour);
    void setBorderThickness (float thickness);
    void setRoundedCorners (bool rounded);
    void setBackgroundHidden (bool hidden);
    void setSurfaceStyle (SurfaceStyle style);
    void setMobileBacking (bool enabled);
    void setMobileBackingLightOnly (bool lightOnly);
    void setMobileBackingForced (bool forced);
    void setBasePastelOffset (float offset);
    void setThemeTintFill (bool enabled, float startAlpha = 0.8f, float endAlpha = 0.3f);

    float getCornerRadius() const noexcept { return cornerRadius; }
    juce::Colour getBackgroundColour() const noexcept { return backgroundColour; }
    juce::Colour getBorderColour() const noexcept { return borderColour; }
    float getBorderThickness() const noexcept { return borderThickness; }
    bool getRoundedCorners() const noexcept { return roundedCorners; }
    bool isBackgroundHidden() const noexcept { return backgroundHidden; }
    SurfaceStyle getSurfaceStyle() const noexcept { return surfaceStyle; }
    bool getMobileBacking() const noexcept { return mobileBacking; }
    bool getMobileBackingLightOnly() const noexcept { return mobileBackingLightOnly; }
    bool getMobileBackingForced() const noexcept { return mobileBackingForced; }
    float getBasePastelOffset() const noexcept { return basePastelOffset; }
    float getStackedPastelOffset() const noexcept { return stackedPastelOffset; }
    bool getThemeTintFill() const noexcept { return themeTintFill; }
    float getThemeTintStartAlpha() const noexcept { return themeTintStartAlpha; }
    float getThemeTintEndAlpha() const noexcept { return themeTintEndAlpha; }

    // The radius a paint uses: the requested one, limited to half the width and half the height.
    float getEffectiveRadius() const noexcept;

    // Whether the backing would be painted now, and whether this card lies on another visible card.
    bool shouldPaintBacking() const;
    bool isStackedOnCard() const;

    // The two backing colours, for a stacked card or one on its own.
    juce::Colour getBackingColour (int index, bool stacked) const;

    static bool isLightTheme();

    // The pastel shift of a backing colour: towards pastel for a positive amount, deeper for a negative one.
    static juce::Colour shiftTowardsPastel (juce::Colour colour, float amount, juce::uint8 alpha);

    // Shows something of its own: a fill or a border.
    bool showsSurface() const noexcept { return ! backgroundHidden || borderThickness > 0.0f; }

protected:
    // Draws a picture of the component, held at `scale` pixels per unit, at its origin; only the part the clip
    // holds is handed on.
    static void drawPicture (juce::Graphics&, const juce::Image& picture, float scale);

private:
    // What the body is drawn from; the image is redrawn whenever it differs.
    struct BodyRecipe
    {
        int width = 0, height = 0;
        float scale = 1.0f, radius = 0.0f, borderThickness = 0.0f;
        bool roundedCorners = true, backing = false, fill = false;
        juce::Colour backing1, backing2, fill1, fill2, border1, border2, border3, border4;

        bool operator== (const BodyRecipe&) const = default;
        bool showsAnything() const noexcept { return backing || fill || borderThickness > 0.0f; }
    };

    BodyRecipe makeBodyRecipe (float scale) const;
    void paintBody (juce::Graphics&, const BodyRecipe&) const;

    juce::ColourGradient makeGradient (juce::Colour first, juce::Colour second) const;
    juce::ColourGradient makeBorderGradient() const;
    bool styleGradient (bool light, juce::Colour& first, juce::Colour& second) const;

    float cornerRadius = 15.0f;
    juce::Colour backgroundColour = TemplateConstantsV2::RoundedPanel::DEFAULT_BACKGROUND;
    juce::Colour borderColour = TemplateConstantsV2::RoundedPanel::DEFAULT_BORDER;
    float borderThickness = 1.0f;
    bool roundedCorners = true;
    bool backgroundHidden = false;
    SurfaceStyle surfaceStyle = standard;
    bool mobileBacking = false;
    bool mobileBackingLightOnly = false;
    bool mobileBackingForced = false;
    float basePastelOffset = 0.0f;
    float stackedPastelOffset = 0.0f;
    bool themeTintFill = false;
    float themeTintStartAlpha = 0.8f;
    float themeTintEndAlpha = 0.3f;

    BodyRecipe bodyRecipe;
    juce::Image bodyImage;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RoundedPanelBase)
};
