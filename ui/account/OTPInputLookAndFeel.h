#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The code field's look: the background from the field's colour, outlined by the dialog's three-stop
// diagonal gradient.
class OTPInputLookAndFeel : public juce::LookAndFeel_V4
{
public:
    void drawTextEditorOutline (juce::Graphics&, int width, int height, juce::TextEditor&) override;
    // Carets that blink only while their editor has the focus.
    juce::CaretComponent* createCaretComponent (juce::Component* keyFocusOwner) override;
};
