#include "ui/account/TransparentTextEditor.h"

#include "ui/constants/TemplateConstantsV2.h"
#include "ui/widgets/FocusOnlyCaret.h"

namespace
{
namespace C = TemplateConstantsV2;

bool isClipboardKey (const juce::KeyPress& key)
{
    const auto mods = key.getModifiers();
    const auto code = key.getKeyCode();
    if (mods.isCommandDown() && (code == 'c' || code == 'C' || code == 'x' || code == 'X' || code == juce::KeyPress::insertKey))
        return true;
    return mods.isShiftDown() && code == juce::KeyPress::deleteKey;
}
} // namespace

//==============================================================================
TransparentTextEditor::PillShapedTextEditorLookAndFeel::PillShapedTextEditorLookAndFeel()
{
    setColour (juce::TextEditor::backgroundColourId, C::DialogOverlay::PILL_FIELD_BG.withAlpha ((juce::uint8) 0x66));
    setColour (juce::TextEditor::outlineColourId, C::DialogOverlay::PILL_FIELD_OUTLINE);
    setColour (juce::TextEditor::focusedOutlineColourId, C::Text::PRIMARY);
    setColour (juce::CaretComponent::caretColourId, C::Text::PRIMARY);
    setColour (juce::PopupMenu::backgroundColourId, juce::Colour (0x00000000u));
}

void TransparentTextEditor::PillShapedTextEditorLookAndFeel::fillTextEditorBackground (juce::Graphics& g, int width, int height, juce::TextEditor& editor)
{
    g.setColour (editor.findColour (juce::TextEditor::backgroundColourId));
    g.fillRoundedRectangle (0.0f, 0.0f, (float) width, (float) height, (float) height * 0.5f);
}

void TransparentTextEditor::PillShapedTextEditorLookAndFeel::drawTextEditorOutline (juce::Graphics& g, int width, int height, juce::TextEditor& editor)
{
    const auto focused = editor.hasKeyboardFocus (true) && ! editor.isReadOnly() && editor.isEnabled();
    g.setColour (editor.findColour (focused ? juce::TextEditor::focusedOutlineColourId : juce::TextEditor::outlineColourId));
    g.drawRoundedRectangle (0.5f, 0.5f, (float) juce::jmax (0, width - 1), (float) juce::jmax (0, height - 1), (float) height * 0.5f, 1.5f);
}

void TransparentTextEditor::PillShapedTextEditorLookAndFeel::drawPopupMenuBackground (juce::Graphics& g, int width, int height)
{
    g.setColour (C::CorePalette::NEAR_BLACK);
    g.fillRoundedRectangle (0.0f, 0.0f, (float) width, (float) height, 8.0f);
    g.setColour (C::Text::PRIMARY.withAlpha ((juce::uint8) 0x59));
    g.drawRoundedRectangle (0.5f, 0.5f, (float) juce::jmax (0, width - 1), (float) juce::jmax (0, height - 1), 8.0f, 1.0f);
}

void TransparentTextEditor::PillShapedTextEditorLookAndFeel::drawPopupMenuBackgroundWithOptions (juce::Graphics& g, int width, int height, const juce::PopupMenu::Options&)
{
    drawPopupMenuBackground (g, width, height);
}

// The field paints its own caret bar; the framework's blinks only while the field has the focus.
juce::CaretComponent* TransparentTextEditor::PillShapedTextEditorLookAndFeel::createCaretComponent (juce::Component* keyFocusOwner)
{
    return new FocusOnlyCaret (keyFocusOwner);
}

//==============================================================================
TransparentTextEditor::TransparentTextEditor (const juce::String& editorName, juce::juce_wchar passwordChar)
    : juce::TextEditor (editorName, passwordChar),
      textColour (C::Text::PRIMARY),
      placeholderColour (C::Text::HINT),
      secret (passwordChar != 0)
{
    setColour (juce::TextEditor::textColourId, C::Text::COMBOBOX_BACKGROUND);
    setMultiLine (false);
    setReturnKeyStartsNewLine (false);
    setReadOnly (false);
    setScrollbarsShown (false);
    setCaretVisible (true);
    setPopupMenuEnabled (true);
    setOpaque (false);
    applyFieldColours();
    setFont (juce::Font (14.0f, juce::Font::plain));
    setIndents (10, 8);
    setLookAndFeel (&pillLookAndFeel);
}

TransparentTextEditor::~TransparentTextEditor()
{
    setLookAndFeel (nullptr);
    clearCompletely();
}

void TransparentTextEditor::setPlaceholder (const juce::String& text, juce::Colour colour)
{
    placeholderText = text;
    placeholderColour = colour;
    setTextToShowWhenEmpty (text, colour);
}

void TransparentTextEditor::applyFieldColours()
{
    textColour = C::Text::PRIMARY;
    repaint();
    setColour (juce::TextEditor::backgroundColourId, C::Auth::PILL_EDITOR_BG.withAlpha ((juce::uint8) 0x66));
    setColour (juce::TextEditor::outlineColourId, C::Auth::PILL_EDITOR_OUTLINE);
    setColour (juce::TextEditor::focusedOutlineColourId, C::Auth::PILL_EDITOR_FOCUSED);
    setColour (juce::CaretComponent::caretColourId, C::Text::PRIMARY);
    setColour (juce::TextEditor::textColourId, C::Text::COMBOBOX_BACKGROUND);
}

void TransparentTextEditor::clearCompletely()
{
    // clear() also empties the undo history, which holds every typed character, even when the text is
    // already empty; a password must not outlive the field's text there.
    setText ({}, false);
    clear();
}

bool TransparentTextEditor::hasCaretFocus() const
{
    return hasKeyboardFocus (true) && ! isReadOnly() && isEnabled();
}

juce::Rectangle<int> TransparentTextEditor::getTextArea() const
{
    const auto border = getBorder();
    const auto left = juce::jmin (getLeftIndent(), getWidth() - border.getRight());
    const auto width = juce::jmax (0, getWidth() - border.getRight() - getLeftIndent());
    const auto height = juce::jmax (0, getHeight() - 2 * getTopIndent());
    return { left, getTopIndent(), width, height };
}

juce::String TransparentTextEditor::getDisplayedText() const
{
    const auto text = getText();
    const auto mask = getPasswordCharacter();
    if (mask == 0)
        return text;
    return juce::String::repeatedString (juce::String::charToString (mask), text.length());
}

void TransparentTextEditor::paint (juce::Graphics& g)
{
    getLookAndFeel().fillTextEditorBackground (g, getWidth(), getHeight(), *this);
    getLookAndFeel().drawTextEditorOutline (g, getWidth(), getHeight(), *this);
}

void TransparentTextEditor::paintOverChildren (juce::Graphics& g)
{
    if (hasCaretFocus())
    {
        const auto caretArea = getCaretRectangleForCharIndex (getCaretPosition());
        g.setColour (findColour (juce::CaretComponent::caretColourId));
        g.fillRect (caretArea.getX(), caretArea.getY(), 2, caretArea.getHeight());
    }

    const auto area = getTextArea();
    g.setFont (getFont());

    if (getTotalNumChars() > 0)
    {
        const auto origin = getCaretRectangleForCharIndex (0);
        const auto scroll = juce::jmax (0, getLeftIndent() + getBorder().getLeft() - origin.getX());
        juce::Graphics::ScopedSaveState saved (g);
        g.reduceClipRegion (area);
        g.setColour (textColour);
        g.drawText (getDisplayedText(), juce::Rectangle<int> (area.getX() - scroll, area.getY(), juce::jmax (0, area.getWidth() + scroll), area.getHeight()),
                    juce::Justification::centredLeft, false);
    }
    else if (placeholderText.isNotEmpty())
    {
        g.setColour (placeholderColour);
        g.drawText (placeholderText, area, juce::Justification::centredLeft, true);
    }
}

bool TransparentTextEditor::keyPressed (const juce::KeyPress& key)
{
    if (secret && isClipboardKey (key))
        return true;
    // Escape belongs to the page the field is on (it closes the page where the page may be closed).
    if (key.isKeyCode (juce::KeyPress::escapeKey))
    {
        juce::TextEditor::keyPressed (key);
        return false;
    }
    return juce::TextEditor::keyPressed (key);
}

void TransparentTextEditor::addPopupMenuItems (juce::PopupMenu& menu, const juce::MouseEvent* event)
{
    if (! secret)
    {
        juce::TextEditor::addPopupMenuItems (menu, event);
        return;
    }

    const auto writable = ! isReadOnly();
    menu.addItem (juce::StandardApplicationCommandIDs::paste, TRANS ("Paste"), writable);
    menu.addItem (juce::StandardApplicationCommandIDs::del, TRANS ("Delete"), writable && ! getHighlightedRegion().isEmpty());
    menu.addSeparator();
    menu.addItem (juce::StandardApplicationCommandIDs::selectAll, TRANS ("Select All"));
}

void TransparentTextEditor::performPopupMenuAction (int menuItemID)
{
    if (secret && (menuItemID == juce::StandardApplicationCommandIDs::copy || menuItemID == juce::StandardApplicationCommandIDs::cut))
        return;
    juce::TextEditor::performPopupMenuAction (menuItemID);
}
