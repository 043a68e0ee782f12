#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The look of the manual's short alerts (the page could not be written or handed to the browser): the
// framework's alert box with its icon kept inside the box, at a size that fits the icon column beside the
// text, instead of a large sign cut off by the box's corner.
class ManualAlertLookAndFeel : public juce::LookAndFeel_V4
{
public:
    static constexpr int iconSize = 44;

    // Shows an alert with one OK button over the desktop, drawn in this look. Message thread.
    static void show (juce::MessageBoxIconType icon, const juce::String& title, const juce::String& message);

    void drawAlertBox (juce::Graphics&, juce::AlertWindow&, const juce::Rectangle<int>& textArea, juce::TextLayout&) override;

    // Where the icon goes in an alert of these bounds: inside the box, in the column left of the text.
    static juce::Rectangle<float> iconArea (juce::Rectangle<int> alertBounds);
};
