#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// A thin draggable handle that reports how far the mouse moved since the press; its owner turns the
// distance into a size.
class ColumnResizeDividerComponent : public juce::Component
{
public:
    ColumnResizeDividerComponent();
    ~ColumnResizeDividerComponent() override;

    std::function<void()> onDragStart;
    std::function<void (int)> onDrag;
    std::function<void()> onDragEnd;

    // true: a horizontal line dragged up and down; false: a vertical line dragged left and right.
    void setHorizontal (bool isHorizontal);
    bool isHorizontal() const noexcept { return horizontal; }
    bool isDragging() const noexcept { return dragging; }
    void clearCallbacks();

    // The painted line for a size, in local coordinates.
    juce::Rectangle<float> lineArea() const;

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;

private:
    juce::MouseCursor cursorForOrientation() const;

    bool horizontal = false;
    bool dragging = false;
};
