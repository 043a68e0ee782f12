#pragma once

#include "ui/theme/ThemeRefreshable.h"
#include "platform/pacing/Tick.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

// The icon button of the whole interface: one tinted SVG icon on one of seven drawn backgrounds, with hover
// and press overlays and, on request, a pulsing ripple. A click flips its toggle state unless the owner
// makes it momentary. The ripple steps on the window's display frames, one step per 16 ms, and is
// repainted every third step.
class ToggleIconButtonComponent : public juce::Button,
                                  public Theme::ThemeRefreshable
{
public:
    enum DesignStyle : int
    {
        Standard = 0,
        Glass = 1,
        Card = 2,
        WhiteCircle = 3,
        Accent = 4,
        Dark = 5,
        Bare = 6
    };

    ToggleIconButtonComponent();
    ~ToggleIconButtonComponent() override;

    void setIconFromSvg (const juce::String& svgText);
    void setDesignStyle (DesignStyle style);

    // The drawers' and panels' close button: a white circle with the given icon that does not toggle.
    void setUpAsCloseButton (const juce::String& svgText);
    void setIconInset (float inset);
    void setRippleEnabled (bool enabled);

    DesignStyle getDesignStyle() const noexcept { return designStyle; }
    bool hasIcon() const noexcept { return icon != nullptr; }
    const juce::Drawable* getIcon() const noexcept { return icon.get(); }
    bool isRippleEnabled() const noexcept { return rippleEnabled; }
    float getRipplePhase() const noexcept { return ripplePhase; }
    int getRipplePause() const noexcept { return ripplePause; }

    // The ripple's opacity at a phase: full for the first quarter, then fading to nothing.
    static float rippleAlpha (float phase) noexcept;

    void refreshThemeColours() override;

    bool isRippleTicking() const noexcept { return rippleTicker != nullptr && rippleTicker->isRunning(); }

    static constexpr int ripplePeriodMs = 16;
    static constexpr int rippleStepsPerRepaint = 3;

protected:
    void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    void rippleStep();
    bool showsRipple() const noexcept;
    float rippleRadius() const noexcept;
    void drawIcon (juce::Graphics&, juce::Colour colour) const;
    void drawRipple (juce::Graphics&) const;
    DesignStyle effectiveStyle() const noexcept;
    void paintGlassBase (juce::Graphics&, bool hovered) const;
    void paintStandardBase (juce::Graphics&, bool hovered) const;
    void paintBase (juce::Graphics&, bool hovered) const;
    void paintBaseUnderRipple (juce::Graphics&, bool hovered);

    // What the layers under the ripple were drawn for.
    struct RippleBaseKey
    {
        int width = 0, height = 0;
        bool hovered = false;
        juce::uint32 generation = 0;
        juce::Colour icon, primary, darkFill;
        bool operator== (const RippleBaseKey&) const = default;
    };

    DesignStyle designStyle = Standard;
    std::unique_ptr<juce::Drawable> icon;
    mutable std::unique_ptr<juce::Drawable> tintedIcon;
    mutable juce::Colour tintedColour, tintedPrimary, tintedIconColour;
    juce::String iconText;
    float iconInset = 5.0f;
    bool rippleEnabled = false;
    float ripplePhase = 0.0f;
    int ripplePause = 0;
    int rippleStepsUnpainted = 0;
    float paintedRippleRadius = 0.0f;
    std::unique_ptr<Tick> rippleTicker;
    juce::uint32 lookGeneration = 0;
    juce::Image rippleBase;
    RippleBaseKey rippleBaseKey;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ToggleIconButtonComponent)
};
