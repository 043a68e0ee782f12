#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The pill look of the manual window's search field and language drop-down.
class ManualDialogLookAndFeel : public juce::LookAndFeel_V4
{
public:
    ManualDialogLookAndFeel();

    // Writes the colour table from the current colour slots.
    void refreshThemeColours();

    void fillTextEditorBackground (juce::Graphics&, int width, int height, juce::TextEditor&) override;
    void drawTextEditorOutline (juce::Graphics&, int width, int height, juce::TextEditor&) override;
    void drawComboBox (juce::Graphics&, int width, int height, bool isButtonDown, int buttonX, int buttonY,
                       int buttonW, int buttonH, juce::ComboBox&) override;

    // The shared pill: inset 0.7 px, corner radius height / 2; empty below 1.4 px.
    static juce::Path pillPath (int width, int height);
    static juce::Path arrowPath (int width, int height);
};
