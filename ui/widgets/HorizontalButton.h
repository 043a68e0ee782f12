#pragma once

#include "platform/pacing/Tick.h"
#include "ui/theme/ThemeRefreshable.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

// The standard text button: a pill with a bold label and an optional icon before it. It is a toggle button
// whose on state fills the pill pink; it may show its on state as a bar under the pill instead, and can
// pulse to draw attention. The label follows the state only when the state is set through this class.
class HorizontalButton : public juce::Button,
                         public Theme::ThemeRefreshable
{
public:
    explicit HorizontalButton (const juce::String& name);
    ~HorizontalButton() override;

    void setStateTexts (const juce::String& offText, const juce::String& onText);
    void updateButtonText();

    // Hides the framework's version so that the label follows the state.
    void setToggleState (bool on, juce::NotificationType notification);
    void setSelected (bool on);

    void setMainIconFromSvg (const juce::String& svgText);
    bool hasIcon() const noexcept { return icon != nullptr; }

    void setFontHeight (float height);
    float getFontHeight() const noexcept { return fontHeight; }
    void setSubtleStyle (bool subtle);
    void setAccentTextStyle (bool accentText);
    void setUnderlineIndicator (bool underline);
    void setPulsing (bool shouldPulse);
    bool isPulsing() const noexcept { return pulsing; }
    float getPulsePhase() const noexcept { return pulsePhase; }
    int getPulsePause() const noexcept { return pulsePause; }

    // The narrowest button whose label shows whole, at the smallest face the label may take. A label that
    // does not fit the pill at its set height is drawn at the largest smaller one that fits.
    int widthToShowLabel() const;
    // What the label keeps clear of the pill's ends, both together.
    static constexpr float labelMargin = 10.0f;

    // The rectangle the pill occupies, and the bar that marks the on state under it.
    juce::Rectangle<float> getPillArea() const;
    juce::Rectangle<float> getUnderlineBarArea() const;

    // The label colour for the current state and style flags.
    juce::Colour getLabelColour() const;

    void refreshThemeColours() override;

    static constexpr int pulsePeriodMs = 16;

protected:
    void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    void paintPill (juce::Graphics&, juce::Rectangle<float> area, bool highlighted, bool down);
    void applyStateText();
    void stepPulse();

    juce::String offText;
    juce::String onText;
    float fontHeight = 14.0f;
    bool subtleStyle = false;
    bool accentTextStyle = false;
    bool underlineIndicator = false;
    std::unique_ptr<juce::Drawable> icon;
    juce::String iconText;
    bool pulsing = false;
    float pulsePhase = 0.0f;
    int pulsePause = 0;
    // Made for the first pulse: most buttons never pulse.
    std::unique_ptr<Tick> pulseTicker;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HorizontalButton)
};
