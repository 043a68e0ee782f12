#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A horizontal slider changed by dragging sideways anywhere on it, measured from the press point (180 px
// span the whole range, 818 px while Shift is held); a press alone never moves it, a double-click restores
// the double-click return value.
class RelativeDragSlider : public juce::Slider
{
public:
    static constexpr double pixelsForRange = 180.0;
    static constexpr double finePixelsForRange = 180.0 / 0.22;

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;

    // The value a drag of dx pixels from the press gives.
    double valueForDrag (float dx, bool fine) const;

private:
    juce::Point<float> dragStartPosition;
    double dragStartValue = 0.0;
};
