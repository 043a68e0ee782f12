/*
 * A text editor that listens to itself and passes its text to one callback. The constructor
 * attaches the look and the listener, and the destructor takes both off again.
 */
#include "ui/account/OTPInputField.h"

#include "ui/constants/TemplateConstantsV2.h"

OTPInputField::OTPInputField (std::function<void (const juce::String&)> onChange)
    : changeCallback (std::move (onChange))
{
    namespace C = TemplateConstantsV2;
    look.setColour (juce::TextEditor::backgroundColourId, C::CorePalette::DARK_PURPLE_BLACK);
    look.setColour (juce::TextEditor::textColourId, C::Text::PRIMARY);
    look.setColour (juce::TextEditor::outlineColourId, C::Text::COMBOBOX_BACKGROUND);
    look.setColour (juce::TextEditor::focusedOutlineColourId, C::Text::COMBOBOX_BACKGROUND);
    setLookAndFeel (&look);
    addListener (this);
}

OTPInputField::~OTPInputField()
{
    removeListener (this);
    // The look is a member and is destroyed before the TextEditor base, which must not point to it
    // by then.
    setLookAndFeel (nullptr);
}

void OTPInputField::focusGained (FocusChangeType cause)
{
    juce::TextEditor::focusGained (cause);
    // The argument false moves the caret without selecting, so typing after a return to the field
    // appends to the digits.
    moveCaretToEnd (false);
}

void OTPInputField::textEditorTextChanged (juce::TextEditor&)
{
    if (changeCallback)
        changeCallback (getText());
}

void OTPInputField::textEditorReturnKeyPressed (juce::TextEditor&)
{
    if (changeCallback)
        changeCallback (getText());
}

void OTPInputField::textEditorEscapeKeyPressed (juce::TextEditor&)
{
    // The argument false suppresses the change message, so textEditorTextChanged() does not run
    // and the callback hears nothing.
    setText ({}, false);
}
