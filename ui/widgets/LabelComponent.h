#pragma once

#include "ui/theme/ThemeRefreshable.h"
#include "ui/widgets/PreferredHeightComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The themed text label. It remembers which theme colour its colour came from, so a theme change recolours
// it, and measures the word-wrapped height of its text for layouts. Pairs of asterisks in the text mark
// bold runs for the measurement.
class LabelComponent : public juce::Component,
                       public PreferredHeightComponent,
                       public Theme::ThemeRefreshable
{
public:
    enum class TextColourRole : int
    {
        Custom = 0,
        Primary = 1,
        Secondary = 2,
        Hint = 3,
        Label = 4,
        AccentPink = 5
    };

    LabelComponent();
    explicit LabelComponent (const juce::String& text);

    void setText (const juce::String& text);
    juce::String getText() const { return label.getText(); }

    void setTextColour (juce::Colour colour);
    juce::Colour getTextColour() const noexcept { return textColour; }
    TextColourRole getColourRole() const noexcept { return colourRole; }
    float getRoleAlpha() const noexcept { return roleAlpha; }

    void setFont (const juce::Font& font);
    juce::Font getFont() const { return font; }
    void setUnderline (bool underlined);
    void setJustification (juce::Justification justification);

    juce::Colour getThemeTextColour() const;
    void ensureTextLayoutForWidth (int width) const;
    int getPreferredHeightForWidth (int width) const override;

    void refreshThemeColours() override;
    void resized() override;
    void paint (juce::Graphics&) override {}

    // For tests and layouts that want to see what was measured.
    const juce::TextLayout& getCachedLayout() const noexcept { return cachedLayout; }
    int getCachedWidth() const noexcept { return cachedWidth; }

private:
    void applyColourToLabel();

    juce::Label label;
    juce::Colour textColour;
    TextColourRole colourRole = TextColourRole::Primary;
    float roleAlpha = 1.0f;
    juce::Justification justification = juce::Justification::centred;
    juce::Font font { 12.0f, juce::Font::bold };
    bool underline = true;
    const float lineSpacingFactor = 1.45f;

    mutable juce::TextLayout cachedLayout;
    mutable juce::String cachedText;
    mutable int cachedWidth = -1;
    mutable bool layoutDirty = true;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LabelComponent)
};
