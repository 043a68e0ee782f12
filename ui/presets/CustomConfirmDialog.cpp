/*
 * Asks a question on a card with a confirm and a cancel button and reports the choice as a bool.
 * show() builds the dialog, places it in a parent and hands ownership to the caller. Either button
 * leads to onResult(), which gives the callback to the closing step. Layout and text sizes switch
 * together on isNarrow().
 */
#include "ui/presets/CustomConfirmDialog.h"

#include "ui/dialogs/CardClose.h"
#include "ui/dialogs/CardDoor.h"
#include "ui/dialogs/DialogCard.h"

CustomConfirmDialog::CustomConfirmDialog (const juce::String& titleText, const juce::String& messageText, const juce::String& confirmText,
                                          const juce::String& cancelText)
    : title (titleText), message (messageText)
{
    addAndMakeVisible (confirmButton);
    confirmButton.setButtonText (confirmText);
    confirmButton.onClick = [this] { onResult (true); };
    confirmButton.setLookAndFeel (&getDialogLookAndFeel());

    addAndMakeVisible (cancelButton);
    cancelButton.setButtonText (cancelText);
    cancelButton.onClick = [this] { onResult (false); };
    cancelButton.setLookAndFeel (&getDialogLookAndFeel());

    // The component is not declared to fill its bounds, so what lies behind it is painted too.
    setOpaque (false);
    refreshThemeColours();
    setSize (450, 250);
}

CustomConfirmDialog::~CustomConfirmDialog()
{
    // The buttons let go of the shared look-and-feel before they are destroyed.
    confirmButton.setLookAndFeel (nullptr);
    cancelButton.setLookAndFeel (nullptr);
    onResultCallback = nullptr;
}

DialogPillButtonLookAndFeel& CustomConfirmDialog::getDialogLookAndFeel()
{
    // One instance serves every dialog and is built on first use.
    static DialogPillButtonLookAndFeel lookAndFeel;
    return lookAndFeel;
}

std::unique_ptr<CustomConfirmDialog> CustomConfirmDialog::show (juce::Component* parent, const juce::String& title, const juce::String& message,
                                                                std::function<void (bool)> callback, const juce::String& confirmText,
                                                                const juce::String& cancelText)
{
    auto dialog = std::make_unique<CustomConfirmDialog> (title, message, confirmText, cancelText);

    if (callback)
        dialog->onResultCallback = std::move (callback);

    // Without a parent the dialog is built but not shown here.
    if (parent != nullptr)
        CardDoor::show (*parent, *dialog, 450, 250);

    return dialog;
}

void CustomConfirmDialog::onResult (bool confirmed)
{
    // Taking the callback out means it can be called once at most: a second click finds it empty.
    // The explicit null is needed because a moved-from std::function has no guaranteed state.
    auto callback = std::move (onResultCallback);
    onResultCallback = nullptr;

    CardClose::withAnswer (*this, [callback = std::move (callback), confirmed]
    {
        if (callback)
            callback (confirmed);
    });
}

// The space between title and buttons. At 450 by 250 in the wide layout it starts at (30, 70) and
// is 390 wide and 174 - 70 = 104 high. On a very low card top is pulled up to bottom, so the
// height becomes 0, not negative.
juce::Rectangle<int> CustomConfirmDialog::messageArea() const
{
    const auto narrow = isNarrow();
    const auto h = getHeight();
    const auto side = narrow ? 16 : 30;
    const auto bottom = narrow ? h - 66 : h - 76;
    const auto top = std::min (narrow ? 50 : 70, bottom);
    return { side, top, std::max (getWidth() - 2 * side, 0), std::max (bottom - top, 0) };
}

int CustomConfirmDialog::messageLineLimit() const
{
    const auto lineHeight = (isNarrow() ? 13 : 16) + 4;
    // A height of 104 with 20 per line gives 5 lines; a lower area still allows 4, which
    // drawFittedText() may squeeze in.
    return std::max (4, messageArea().getHeight() / lineHeight);
}

void CustomConfirmDialog::paint (juce::Graphics& g)
{
    const auto narrow = isNarrow();
    DialogCard::paint (g, getWidth(), getHeight(), DialogCard::Shape::question);

    const auto ink = DialogCard::inkColour();
    const auto pad = narrow ? 12 : 20;
    g.setColour (ink);
    g.setFont (juce::Font (narrow ? 18.0f : 24.0f, juce::Font::bold));
    g.drawText (title, juce::Rectangle<int> (pad, pad, std::max (getWidth() - 2 * pad, 0), 40), juce::Justification::centredTop, true);

    // A list mark counts only after a line break. Lists are set from the left so that their marks
    // line up, other messages are centred.
    const auto isList = message.contains ("\n-") || message.contains (juce::CharPointer_UTF8 ("\n\xe2\x80\xa2"));
    g.setColour (ink.withAlpha ((juce::uint8) 0xCC));
    g.setFont (juce::Font (narrow ? 13.0f : 16.0f, juce::Font::plain));
    g.drawFittedText (message, messageArea(), isList ? juce::Justification::topLeft : juce::Justification::centredTop, messageLineLimit());
}

void CustomConfirmDialog::resized()
{
    const auto narrow = isNarrow();
    const auto margin = narrow ? 12 : 32;
    const auto gap = narrow ? 10 : 20;
    const auto content = std::max (getWidth() - 2 * margin, 0);
    const auto buttonWidth = (content - gap) / 2;
    // Centres the pair. For a width of 450 in the wide layout, content is 386 and each button 183:
    // cancel starts at 32, confirm at 235 and ends at 418, leaving 32 on both sides.
    const auto x = margin + content / 2 - (2 * buttonWidth + gap) / 2;
    const auto y = getHeight() - 60;
    cancelButton.setBounds (x, y, buttonWidth, 40);
    confirmButton.setBounds (x + buttonWidth + gap, y, buttonWidth, 40);
}

void CustomConfirmDialog::refreshThemeColours()
{
    // Recolours the look-and-feel all dialogs share, so the other open ones take the new colours
    // when they next paint.
    getDialogLookAndFeel().refreshThemeColours();
    DialogCard::applyButtonColours (confirmButton);
    DialogCard::applyButtonColours (cancelButton);
    repaint();
}
