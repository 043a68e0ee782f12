/*
 * Scrolls the panel's content by moving the ranges of two juce::ScrollBar children, whose starts,
 * cut to whole pixels, are the offset the panel reads back. The wheel shifts a bar directly, while
 * a background drag and the hint change the scroll offset members first and then push the result
 * to the bars. setContentSize gives the bars their pixel limits, so it comes before any scrolling.
 * The hint is a three-phase state machine stepped by hintTick, and it shares scrollOffsetX with
 * the drag.
 */
#include "ui/controls/ControlScrollView.h"

ControlScrollView::ControlScrollView()
{
    setInterceptsMouseClicks (false, true);

    for (auto* bar : { &verticalScrollBar, &horizontalScrollBar })
    {
        // With auto-hide off a bar stays visible even when its range is empty.
        bar->setAutoHide (false);
        bar->addListener (this);
        addAndMakeVisible (*bar);
    }
}

ControlScrollView::~ControlScrollView()
{
    // The tick's callback calls stepHint on this object, so it is stopped before the members go.
    hintTick.stop();
}

void ControlScrollView::layOutBars (int viewWidth, int viewHeight)
{
    const auto h = getHeight();
    // An 800 by 600 view in a component 700 high gets a vertical bar 150 tall at (792, 550) and a
    // horizontal one 200 wide at (600, 675).
    verticalScrollBar.setBounds (viewWidth - 8, h - (int) (viewHeight * 0.25), 15, (int) (viewHeight * 0.25));
    horizontalScrollBar.setBounds (viewWidth - (int) (viewWidth * 0.25), h - 25, (int) (viewWidth * 0.25), 15);
    verticalScrollBar.setVisible (true);
    horizontalScrollBar.setVisible (true);
}

void ControlScrollView::setContentSize (int contentWidth, int contentHeight, int viewWidth, int viewHeight)
{
    // Read before the limits change, because setRangeLimits already clamps the current range to
    // the new ones.
    const auto offset = getOffset();

    // A short view scrolls past the content's end by 180 px; the horizontal bar by 50 px.
    if (viewHeight < 725 || contentHeight + 80 > viewHeight)
    {
        verticalScrollBar.setRangeLimits (0.0, (double) (contentHeight - viewHeight + 180));
        // The range size is a ratio, not a pixel length, so the start can travel almost to the
        // limit: content 900 in a view of 700 gives a limit of 380 and a size of 700 / 980, about
        // 0.71.
        verticalScrollBar.setCurrentRange (offset.y, (double) viewHeight / (double) (contentHeight + 80));
    }
    else
    {
        verticalScrollBar.setRangeLimits (0.0, 0.0);
        verticalScrollBar.setCurrentRange (0.0, 1.0);
    }

    if (contentWidth > viewWidth)
    {
        horizontalScrollBar.setRangeLimits (0.0, (double) (contentWidth - viewWidth + 50));
        horizontalScrollBar.setCurrentRange (offset.x, (double) viewWidth / (double) contentWidth);
    }
    else
    {
        horizontalScrollBar.setRangeLimits (0.0, 0.0);
        horizontalScrollBar.setCurrentRange (0.0, 1.0);
    }
}

juce::Point<int> ControlScrollView::getOffset() const
{
    return { horizontalScrollBar.isVisible() ? (int) horizontalScrollBar.getCurrentRangeStart() : 0,
             verticalScrollBar.isVisible() ? (int) verticalScrollBar.getCurrentRangeStart() : 0 };
}

int ControlScrollView::viewWidthBesideBar() const
{
    return getWidth() - (verticalScrollBar.isVisible() ? verticalScrollBar.getWidth() : 0);
}

//==============================================================================
void ControlScrollView::dragTo (juce::Point<int> position, int contentWidth, int contentHeight)
{
    // Last minus current, so dragging left or up raises the offset and the content follows the
    // pointer.
    const auto delta = lastDragPosition - position;
    scrollOffsetX += delta.x;
    scrollOffsetY += delta.y;

    const auto barHeight = horizontalScrollBar.isVisible() ? horizontalScrollBar.getHeight() : 0;
    const auto maxX = std::max (0, contentWidth - viewWidthBesideBar());
    const auto maxY = std::max (0, contentHeight - (getHeight() - barHeight));
    // A drag stops at the content's edge, without the extra room past the end that the bar limits
    // allow.
    scrollOffsetX = juce::jlimit (0.0, (double) maxX, scrollOffsetX);
    scrollOffsetY = juce::jlimit (0.0, (double) maxY, scrollOffsetY);

    horizontalScrollBar.setCurrentRangeStart (scrollOffsetX);
    verticalScrollBar.setCurrentRangeStart (scrollOffsetY);
    lastDragPosition = position;
}

void ControlScrollView::scrollBy (juce::ScrollBar& bar, float delta)
{
    const auto length = bar.getCurrentRangeSize();
    const auto maximum = bar.getMaximumRangeLimit();
    // A positive delta moves back towards the start, in proportion to the range: with a maximum of
    // 250 and a size of 0.8, a delta of 0.1 moves about 23.7 px.
    const auto start = bar.getCurrentRangeStart() - 0.95 * delta * (maximum - length);
    bar.setCurrentRangeStart (juce::jlimit (0.0, std::max (0.0, maximum - length), start));
}

bool ControlScrollView::scrollByWheel (const juce::MouseWheelDetails& wheel, bool sideways)
{
    if (sideways)
    {
        if (wheel.deltaX == 0.0f && wheel.deltaY == 0.0f)
            return false;

        // Some wheels report only deltaY while shift is held, so it stands in when there is no
        // deltaX.
        scrollBy (horizontalScrollBar, wheel.deltaX != 0.0f ? wheel.deltaX : wheel.deltaY);
        return true;
    }

    if (wheel.deltaY != 0.0f)
        scrollBy (verticalScrollBar, wheel.deltaY);
    else if (wheel.deltaX != 0.0f)
        scrollBy (horizontalScrollBar, wheel.deltaX);
    else
        return false;

    return true;
}

void ControlScrollView::scrollBarMoved (juce::ScrollBar*, double)
{
    // Moves made in code arrive here too, since the bar's setters notify their listeners
    // asynchronously by default.
    if (onBarMoved != nullptr)
        onBarMoved();
}

//==============================================================================
void ControlScrollView::startHint (int contentWidth)
{
    if (hintActive)
        return;

    const auto overflow = contentWidth - viewWidthBesideBar();

    if (overflow <= 0)
        return;

    hintStartOffset = scrollOffsetX;
    // Stops 20 px short of the overflow: content 1000 beside a free width of 850 overflows by 150
    // and slides to 130. An overflow below 20 px gives a target of 0.
    hintTargetOffset = overflow >= 20 ? overflow - 20 : 0;
    hintActive = true;
    hintPhase = 1;
    hintPhaseStartMs = CostPacer::messageThread().now();
    hintTick.start (hintTimerMs);
}

void ControlScrollView::stopHint()
{
    if (! hintActive)
        return;

    // The offset stays where the last step left it; the way back to hintStartOffset is taken only
    // by phase 3.
    hintActive = false;
    hintPhase = 0;
    hintTick.stop();
}

// Out with an ease-out cubic, a hold, then back along half a sine.
void ControlScrollView::stepHint()
{
    if (! hintActive)
    {
        hintTick.stop();
        return;
    }

    const auto now = CostPacer::messageThread().now();
    // Progress comes from the clock rather than from counting ticks, so late ticks make the motion
    // coarser but not slower.
    const auto elapsed = now - hintPhaseStartMs;

    switch (hintPhase)
    {
        case 1:
        {
            const auto t = juce::jlimit (0.0, 1.0, elapsed / hintOutMs);
            // Fast at first, then slowing: at t = 0.5 the view has covered 1 - 0.125 = 87.5 % of
            // the way.
            scrollOffsetX = hintStartOffset + (hintTargetOffset - hintStartOffset) * (1.0 - std::pow (1.0 - t, 3.0));

            if (t >= 1.0)
            {
                hintPhase = 2;
                hintPhaseStartMs = now;
            }
            break;
        }

        case 2:
            if (elapsed >= hintHoldMs)
            {
                hintPhase = 3;
                hintPhaseStartMs = now;
            }
            break;

        case 3:
        {
            const auto t = juce::jlimit (0.0, 1.0, elapsed / hintBackMs);
            scrollOffsetX = hintTargetOffset + (hintStartOffset - hintTargetOffset)
                                                   * (std::sin ((t - 0.5) * juce::MathConstants<double>::pi) + 1.0) / 2.0;

            if (t >= 1.0)
            {
                // Sets the exact start, free of rounding from the sine. The code below still runs
                // for this last step, so onHintStep sees the final position with the hint already
                // inactive.
                scrollOffsetX = hintStartOffset;
                hintActive = false;
                hintPhase = 0;
                hintTick.stop();
            }
            break;
        }

        default:
            hintTick.stop();
            return;
    }

    horizontalScrollBar.setCurrentRangeStart (scrollOffsetX);

    if (onHintStep != nullptr)
        onHintStep();
}
