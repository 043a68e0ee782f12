#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Holds the panel behind a card while the card is shown on it: a clear sheet over the whole parent, just behind
// the card, takes every click beside the card, so nothing behind it can be used until the card is answered. The
// sheet leaves with the card (closed, taken off its parent or destroyed) and follows the parent's size. Card and
// sheet are kept on top of the parent's other children, which it may bring to the front meanwhile.
namespace CardHold
{
// The card is on its parent already; a card without one is left as it is.
void behind (juce::Component& card);
} // namespace CardHold
