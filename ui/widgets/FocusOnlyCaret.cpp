#include "ui/widgets/FocusOnlyCaret.h"

FocusOnlyCaret::FocusOnlyCaret (juce::Component* keyFocusOwner) : juce::CaretComponent (keyFocusOwner), owner (keyFocusOwner)
{
}

bool FocusOnlyCaret::ownerHasFocus() const
{
    return owner == nullptr || owner->hasKeyboardFocus (false);
}

bool FocusOnlyCaret::shouldShow() const
{
    return ownerHasFocus() && (owner == nullptr || ! owner->isCurrentlyBlockedByAnotherModalComponent());
}

// The framework's own version starts its blink timer here; this one only while the editor is focused. The
// editor moves its caret when it gains or loses the focus.
void FocusOnlyCaret::setCaretPosition (const juce::Rectangle<int>& characterArea)
{
    setVisible (shouldShow());
    setBounds (characterArea.withWidth (2));

    if (ownerHasFocus())
        blinker.start (blinkPeriodMs);
    else
        blinker.stop();
}

void FocusOnlyCaret::blink()
{
    if (! ownerHasFocus())
    {
        setVisible (false);
        blinker.stop();
        return;
    }

    setVisible (shouldShow() && ! isVisible());
}
