#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The single-line field of the account dialogs: a translucent pill over which the editor paints its own
// text, password characters, placeholder and caret bar; the framework's own text is made invisible.
// A field built with a password character is secret for its whole life: showing its text (the show
// toggle takes the password character away) never lets its text reach the clipboard.
class TransparentTextEditor : public juce::TextEditor
{
public:
    class PillShapedTextEditorLookAndFeel : public juce::LookAndFeel_V4
    {
    public:
        PillShapedTextEditorLookAndFeel();

        void fillTextEditorBackground (juce::Graphics&, int width, int height, juce::TextEditor&) override;
        void drawTextEditorOutline (juce::Graphics&, int width, int height, juce::TextEditor&) override;
        void drawPopupMenuBackground (juce::Graphics&, int width, int height) override;
        void drawPopupMenuBackgroundWithOptions (juce::Graphics&, int width, int height, const juce::PopupMenu::Options&) override;
        juce::CaretComponent* createCaretComponent (juce::Component* keyFocusOwner) override;
    };

    TransparentTextEditor (const juce::String& componentName, juce::juce_wchar passwordCharacter);
    ~TransparentTextEditor() override;

    void setPlaceholder (const juce::String& text, juce::Colour colour);
    void applyFieldColours();

    // Empties the field completely: text, undo history and selection.
    void clearCompletely();

    bool isSecret() const noexcept { return secret; }
    juce::String getPlaceholderText() const { return placeholderText; }
    juce::Colour getTextColour() const noexcept { return textColour; }

    // The text area the editor draws into, and the string it draws there.
    juce::Rectangle<int> getTextArea() const;
    juce::String getDisplayedText() const;

    void paint (juce::Graphics&) override;
    void paintOverChildren (juce::Graphics&) override;
    bool keyPressed (const juce::KeyPress&) override;
    void addPopupMenuItems (juce::PopupMenu&, const juce::MouseEvent*) override;
    void performPopupMenuAction (int menuItemID) override;

private:
    bool hasCaretFocus() const;

    juce::Colour textColour;
    juce::String placeholderText;
    juce::Colour placeholderColour;
    PillShapedTextEditorLookAndFeel pillLookAndFeel;
    const bool secret;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TransparentTextEditor)
};
