#pragma once

#include <juce_graphics/juce_graphics.h>

namespace Theme
{
// One derived colour: the seed family it follows and its colour under the default seeds.
// Families: 0 background base, 1 panel tint, 2 primary accent, 3 secondary accent; any other index acts as 0.
struct ThemeRecipe
{
    int seedIndex = 0;
    juce::Colour defaultColour;
};
} // namespace Theme
