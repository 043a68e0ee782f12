#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The one way a card is shown over a panel: added on top of the parent, centred at its design size kept 16 px
// inside the parent, brought to the front with the keyboard focus, and holding the panel behind it until it is
// answered (a dialog layer holds its panel itself).
namespace CardDoor
{
void show (juce::Component& parent, juce::Component& card, int designWidth, int designHeight);
} // namespace CardDoor
