#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <initializer_list>

// The card look and the small steps shared by the account dialogs.
namespace AccountDialogCard
{
// The small dialogs' card: the dialog background inside a 2 px gradient border, corners of 12 px.
void paintCard (juce::Graphics&, int width, int height);

// The larger cards (sign-up, terms, sync-mode notes): the background lit by a radial glow from the centre.
void paintGlowCard (juce::Graphics&, int width, int height);

// The text colours of the pill buttons on a card.
void applyButtonColours (std::initializer_list<juce::Button*> buttons);

// The height that the text takes wrapped by word at the width.
int measuredTextHeight (const juce::String& text, const juce::Font& font, int width);

// Two buttons side by side, centred in the row, together at most maxRowWidth wide with the gap between them.
void placeButtonPair (juce::Component& left, juce::Component& right, int rowX, int rowY, int rowWidth, int maxRowWidth,
                      int gap, int height);

} // namespace AccountDialogCard
