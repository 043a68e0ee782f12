#pragma once

#include "platform/pacing/Tick.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// The scrolling of the control panel's columns: two short bars in the bottom right corner, a drag on the
// background, the mouse wheel (sideways with shift) and the hint that slides the view out to the right
// and back once when new columns overflow it. The view lies over the whole panel and takes no clicks of
// its own; the panel places its content at minus `getOffset()`. Message thread only.
class ControlScrollView : public juce::Component,
                          private juce::ScrollBar::Listener
{
public:
    ControlScrollView();
    ~ControlScrollView() override;

    // Called when a bar moves (by a drag on it, the wheel or a drag on the background).
    std::function<void()> onBarMoved;
    // Called on every step of the hint, after the horizontal bar has followed it.
    std::function<void()> onHintStep;

    // Places the bars for a view of the given size (the panel's size less its margins and header) and
    // fits their ranges to the content, with room to scroll past its end.
    void layOutBars (int viewWidth, int viewHeight);
    void setContentSize (int contentWidth, int contentHeight, int viewWidth, int viewHeight);

    // How far the content is scrolled, as the bars show it.
    juce::Point<int> getOffset() const;

    void beginDrag (juce::Point<int> position) { lastDragPosition = position; }
    // Scrolls against the drag, within content of the given size.
    void dragTo (juce::Point<int> position, int contentWidth, int contentHeight);
    // Returns false when the wheel moved nothing, so the caller may pass it on.
    bool scrollByWheel (const juce::MouseWheelDetails&, bool sideways);

    // Starts the hint when content of this width overflows the view and no hint runs.
    void startHint (int contentWidth);
    void stopHint();

    juce::ScrollBar& getHorizontalScrollBar() noexcept { return horizontalScrollBar; }
    juce::ScrollBar& getVerticalScrollBar() noexcept { return verticalScrollBar; }
    double getScrollOffsetX() const noexcept { return scrollOffsetX; }
    double getScrollOffsetY() const noexcept { return scrollOffsetY; }
    bool isHintActive() const noexcept { return hintActive; }
    int getHintPhase() const noexcept { return hintPhase; }
    double getHintTargetOffset() const noexcept { return hintTargetOffset; }

    static constexpr int hintOutMs = 500;
    static constexpr int hintHoldMs = 800;
    static constexpr int hintBackMs = 600;
    static constexpr int hintTimerMs = 16;

private:
    int viewWidthBesideBar() const;
    static void scrollBy (juce::ScrollBar&, float delta);
    void scrollBarMoved (juce::ScrollBar*, double) override;
    void stepHint();

    juce::ScrollBar verticalScrollBar { true };
    juce::ScrollBar horizontalScrollBar { false };

    double scrollOffsetX = 0.0;
    double scrollOffsetY = 0.0;
    juce::Point<int> lastDragPosition;

    bool hintActive = false;
    int hintPhase = 0;
    double hintStartOffset = 0.0;
    double hintTargetOffset = 0.0;
    double hintPhaseStartMs = 0.0;
    Tick hintTick { *this, [this] { stepHint(); } };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ControlScrollView)
};
