#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

// A non-interactive, word-wrapped text with a line pitch of its own, measured for layouts through
// getPreferredHeightForWidth.
class StyledText : public juce::Component
{
public:
    struct Run
    {
        juce::String text;
        juce::Font font;
        juce::Colour colour;
    };

    StyledText();
    ~StyledText() override;

    void setText (const juce::String& newText);
    void setFont (const juce::Font& newFont);
    void setTextColour (juce::Colour newColour);
    void setJustification (juce::Justification newJustification);

    juce::String getText() const { return text; }
    juce::Font getFont() const { return font; }
    juce::Colour getTextColour() const noexcept { return textColour; }

    juce::AttributedString buildAttributedString() const;

    // The same, with line breaks where a text without spaces must wrap at the width.
    juce::AttributedString buildAttributedString (int width) const;
    int getPreferredHeightForWidth (int width) const;

    void paint (juce::Graphics&) override;

private:
    juce::String text;
    juce::Font font { 16.0f, juce::Font::plain };
    juce::Colour textColour;
    juce::Justification justification = juce::Justification::topLeft;
    float lineHeight = 1.45f;
    std::vector<Run> runs;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StyledText)
};
