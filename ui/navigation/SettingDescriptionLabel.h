#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The fold-out explanation of one settings row; a label kind of its own so the drawer can find and measure it.
class SettingDescriptionLabel : public juce::Label
{
public:
    SettingDescriptionLabel() = default;
};
