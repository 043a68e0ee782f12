#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The look of the bottom bar's language menu: the category menu's dark rounded card and bold font, with the
// framework's own items drawn in the bar's four menu colours.
class BottomBarLanguageMenuLookAndFeel : public juce::LookAndFeel_V4
{
public:
    ~BottomBarLanguageMenuLookAndFeel() override = default;

    void drawPopupMenuBackground (juce::Graphics&, int width, int height) override;
    void drawPopupMenuBackgroundWithOptions (juce::Graphics&, int width, int height, const juce::PopupMenu::Options&) override;
    juce::Font getPopupMenuFont() override;
};
