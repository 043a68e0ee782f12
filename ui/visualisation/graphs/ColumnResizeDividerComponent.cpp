/*
 * Turns a press, a drag and a release into three callbacks and paints the handle's line. The
 * `dragging` flag, set on press and cleared on release, gates the drag and release callbacks and
 * brightens the line, while `horizontal` selects the axis reported, the cursor and the line's
 * geometry.
 */
#include "ui/visualisation/graphs/ColumnResizeDividerComponent.h"

#include "ui/constants/TemplateConstantsV2.h"

ColumnResizeDividerComponent::ColumnResizeDividerComponent()
{
    setMouseCursor (juce::MouseCursor::LeftRightResizeCursor);
}

ColumnResizeDividerComponent::~ColumnResizeDividerComponent()
{
    clearCallbacks();
}

void ColumnResizeDividerComponent::clearCallbacks()
{
    onDragEnd = nullptr;
    onDrag = nullptr;
    onDragStart = nullptr;
}

void ColumnResizeDividerComponent::setHorizontal (bool isHorizontal)
{
    horizontal = isHorizontal;
    setMouseCursor (cursorForOrientation());
}

juce::MouseCursor ColumnResizeDividerComponent::cursorForOrientation() const
{
    return horizontal ? juce::MouseCursor::UpDownResizeCursor : juce::MouseCursor::LeftRightResizeCursor;
}

void ColumnResizeDividerComponent::mouseDown (const juce::MouseEvent&)
{
    dragging = true;
    if (onDragStart)
        onDragStart();
    repaint();
}

void ColumnResizeDividerComponent::mouseDrag (const juce::MouseEvent& e)
{
    if (! dragging || ! onDrag)
        return;
    // The offset counts from the press, not from the previous event, so an owner adds it to the
    // size held at drag start; summing successive offsets would overshoot.
    const auto offset = e.getOffsetFromDragStart();
    onDrag (horizontal ? offset.y : offset.x);
}

void ColumnResizeDividerComponent::mouseUp (const juce::MouseEvent&)
{
    if (! dragging)
        return;
    dragging = false;
    if (onDragEnd)
        onDragEnd();
    repaint();
}

void ColumnResizeDividerComponent::mouseExit (const juce::MouseEvent&)
{
    if (! dragging)
        setMouseCursor (cursorForOrientation());
}

juce::Rectangle<float> ColumnResizeDividerComponent::lineArea() const
{
    const auto w = (float) getWidth(), h = (float) getHeight();
    // Leaves 14 px at each end and centres a 2 px line: at height 8 it starts at 1 + 4 / 2 = 3,
    // with 3 px free on either side.
    if (horizontal)
        return { 14.0f, 1.0f + std::max (h - 4.0f, 0.0f) / 2.0f, std::max (w - 28.0f, 0.0f), 2.0f };
    return { 1.0f + std::max (w - 4.0f, 0.0f) / 2.0f, 14.0f, 2.0f, std::max (h - 28.0f, 0.0f) };
}

void ColumnResizeDividerComponent::paint (juce::Graphics& g)
{
    g.setColour (TemplateConstantsV2::Text::PRIMARY.withAlpha ((juce::uint8) (dragging ? 0x52 : 0x29)));
    g.fillRoundedRectangle (lineArea(), 1.0f);
}
