/*
 * Each drag is computed from the position and value stored at the press, not from the previous
 * event, so mouseDown must run before mouseDrag.
 */
#include "ui/visualisation/spectrum/RelativeDragSlider.h"

void RelativeDragSlider::mouseDown (const juce::MouseEvent& e)
{
    dragStartPosition = e.position;
    dragStartValue = getValue();
}

double RelativeDragSlider::valueForDrag (float dx, bool fine) const
{
    const auto range = getRange();
    const auto span = range.getLength();
    const auto pixels = fine ? finePixelsForRange : pixelsForRange;
    // With a range of 0 to 360, 90 px adds 180, or 39.6 with Shift.
    return range.clipValue (dragStartValue + (double) dx / pixels * span);
}

void RelativeDragSlider::mouseDrag (const juce::MouseEvent& e)
{
    if (getRange().getLength() <= 0.0)
        return;
    setValue (valueForDrag (e.position.x - dragStartPosition.x, e.mods.isShiftDown()), juce::sendNotificationAsync);
}

void RelativeDragSlider::mouseDoubleClick (const juce::MouseEvent& e)
{
    if (isEnabled())
        juce::Slider::mouseDoubleClick (e);
}
