#pragma once

#include "ui/account/OTPInputLookAndFeel.h"

#include <functional>

// The six-digit code field of the two-factor dialog. Every change (and Return) is reported with the
// field's text; Escape empties the field without a report.
class OTPInputField : public juce::TextEditor,
                      private juce::TextEditor::Listener
{
public:
    explicit OTPInputField (std::function<void (const juce::String&)> onChange);
    ~OTPInputField() override;

    void focusGained (FocusChangeType) override;

private:
    void textEditorTextChanged (juce::TextEditor&) override;
    void textEditorReturnKeyPressed (juce::TextEditor&) override;
    void textEditorEscapeKeyPressed (juce::TextEditor&) override;

    std::function<void (const juce::String&)> changeCallback;
    OTPInputLookAndFeel look;
};
