#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The thin purple-to-pink bar that separates the multiband column's settings from the button below them.
class MultiColumnDividerComponent : public juce::Component
{
public:
    MultiColumnDividerComponent() { setInterceptsMouseClicks (false, false); }
    void paint (juce::Graphics&) override;
};
