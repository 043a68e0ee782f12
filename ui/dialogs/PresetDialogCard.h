#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The card look shared by the notice, resave, delete and save dialogs: background, gradient border, the
// glow over it, and the title and message in the contrast colour of the background.
namespace PresetDialogCard
{
juce::Colour contrastOf (juce::Colour fill);
juce::Colour inkColour();
juce::Colour buttonTextColour();

// glowHeightFraction: how much of the height the glow covers (the save dialog's glow stops at 0.6).
void paintBackground (juce::Graphics&, int width, int height, float glowHeightFraction = 1.0f);
void paintTitle (juce::Graphics&, int width, const juce::String& title);
void paintMessage (juce::Graphics&, int width, const juce::String& message);
void applyButtonColours (juce::Button& button);

// CardDoor::show, by the name the preset dialogs know.
void showIn (juce::Component& parent, juce::Component& dialog, int designWidth, int designHeight);
} // namespace PresetDialogCard
