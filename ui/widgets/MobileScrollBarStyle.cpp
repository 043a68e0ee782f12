/*
 * Turns off both scroll bars of a viewport, in the viewport's own settings and again on each bar,
 * while leaving vertical scrolling on.
 */
#include "ui/widgets/MobileScrollBarStyle.h"

void MobileScrollBarStyle::applyToViewport (juce::Viewport& viewport)
{
    // The third argument allows vertical scrolling without a bar; the fourth denies it sideways.
    viewport.setScrollBarsShown (false, false, true, false);
    viewport.setScrollBarThickness (0);

    for (auto* bar : { &viewport.getVerticalScrollBar(), &viewport.getHorizontalScrollBar() })
    {
        bar->setAutoHide (true);
        bar->setVisible (false);
        bar->setInterceptsMouseClicks (false, false);
        bar->setColour (juce::ScrollBar::thumbColourId, juce::Colours::transparentBlack);
        bar->setColour (juce::ScrollBar::trackColourId, juce::Colours::transparentBlack);
        bar->setColour (juce::ScrollBar::backgroundColourId, juce::Colours::transparentBlack);
        bar->repaint();
    }
}
