#pragma once

#include "ui/theme/ThemeRefreshable.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

// A pill button with a small disc in its right end: a power switch of its own, or a chevron that opens a
// menu. A press on the disc flips the disc's state and reports it; a press anywhere else is an ordinary
// press of the pill, whose label shrinks to fit.
class HorizontalButtonWToggle : public juce::Button,
                                public Theme::ThemeRefreshable
{
public:
    enum NestedKind : int
    {
        Power = 0,
        Chevron = 1
    };

    explicit HorizontalButtonWToggle (const juce::String& name);
    ~HorizontalButtonWToggle() override;

    std::function<void (bool)> onNestedToggle;
    std::function<void (bool)> onNestedChevron;

    void setStateTexts (const juce::String& offText, const juce::String& onText);
    void setMainIconFromSvg (const juce::String& svgText);
    void setFontHeight (float height);
    void setNestedToggleEnabled (bool enabled);
    void setNestedToggleEnabled (bool enabled, NestedKind kind);
    void setNestedToggleState (bool on);

    bool getNestedToggleState() const noexcept { return nestedOn; }
    bool isNestedToggleEnabled() const noexcept { return nestedEnabled; }
    bool isNestedHovered() const noexcept { return nestedHovered; }
    juce::Rectangle<float> getNestedSquare() const noexcept { return nestedSquare; }
    bool isInsideNested (juce::Point<float> position) const noexcept;

    // The narrowest button that shows the label whole at the smallest fitted height, beside its disc when
    // the disc is shown.
    int widthToShowLabel (const juce::String& label) const;

    void refreshThemeColours() override;

    void mouseMove (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    bool hitTest (int x, int y) override;

protected:
    void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    void drawNestedButton (juce::Graphics&, bool highlighted);
    void applyStateText();
    bool pointerInsideNested() const;

    juce::String offText;
    juce::String onText;
    float fontHeight = 16.0f;
    NestedKind nestedKind = Power;
    bool nestedEnabled = false;
    bool nestedOn = false;
    bool nestedHovered = false;
    juce::Rectangle<float> nestedSquare;
    std::unique_ptr<juce::Drawable> powerGlyph, chevronGlyph;
    juce::String powerGlyphText, chevronGlyphText;
    std::unique_ptr<juce::Drawable> icon;
    juce::String iconText;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HorizontalButtonWToggle)
};
