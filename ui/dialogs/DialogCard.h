#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <initializer_list>

// The one look of the program's dialog cards: the dialog background, a 2 px diagonal gradient border and, on
// most, a radial glow, in the few shapes the cards take; with the text colours and small steps they share.
namespace DialogCard
{
enum class Shape
{
    notice,     // square corners filled; the border 2 px in, corner 10; the glow from 0.3 of the height over all
    noticeTop,  // the notice with its glow over the upper 0.6 of the height only (the save form)
    question,   // fill and border 1 px in, corner 12; the glow in the corner-10 rectangle 2 px in, over them
    plain,      // fill and border 1 px in, corner 12; no glow
    glowing     // fill and glow over the whole card at corner 12, under the border 1 px in
};

void paint (juce::Graphics&, int width, int height, Shape);

// The dialog text colour rule: light text on a dark fill, dark text on a light one.
juce::Colour contrastOf (juce::Colour fill);
juce::Colour inkColour();          // on the dialog background
juce::Colour buttonTextColour();   // on the pill buttons' fill

// The notice's title and message, in the ink colour.
void paintTitle (juce::Graphics&, int width, const juce::String& title);
void paintMessage (juce::Graphics&, int width, const juce::String& message);

// Both text colours of a pill button by the text colour rule.
void applyButtonColours (juce::Button& button);

// The primary text colour, the pink accent when on: the account cards' pill buttons.
void applyPrimaryButtonColours (std::initializer_list<juce::Button*> buttons);

// The height that the text takes wrapped by word at the width.
int measuredTextHeight (const juce::String& text, const juce::Font& font, int width);

// Two buttons side by side, centred in the row, together at most maxRowWidth wide with the gap between them.
void placeButtonPair (juce::Component& left, juce::Component& right, int rowX, int rowY, int rowWidth, int maxRowWidth,
                      int gap, int height);
} // namespace DialogCard
