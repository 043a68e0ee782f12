/*
 * Tracks the energy of each channel over a sliding window and shows their relation as a dot on a
 * horizontal line. Incoming frames only change the running sums. The container's tick calls
 * update, which eases the shown balance towards the target and notes the pixels touched, and the
 * container then repaints those.
 */
#include "ui/visualisation/stereo/StereoBalanceDisplay.h"

#include "ui/constants/TemplateConstantsV2.h"
#include "ui/visualisation/stereo/StereoFieldDrawing.h"

namespace SharedMetering
{
void StereoBalanceDisplay::addFrame (float left, float right) noexcept
{
    const auto pLL = left * left, pRR = right * right;
    const auto i = (size_t) historyIndex;
    // The value leaving the window is subtracted here, so the slot must be read before it is
    // overwritten below.
    sumLL += (double) (pLL - llHistory[i]);
    sumRR += (double) (pRR - rrHistory[i]);
    llHistory[i] = pLL;
    rrHistory[i] = pRR;
    historyIndex = (historyIndex + 1) % length;
    hasNewData = true;
}

float StereoBalanceDisplay::targetBalance() const noexcept
{
    // Rounding can leave a running sum slightly below zero, and its square root would be NaN.
    const auto sL = std::sqrt (juce::jmax (sumLL, 0.0)), sR = std::sqrt (juce::jmax (sumRR, 0.0));
    const auto s = sL + sR;
    // With 0.5 on the left and 1.0 on the right throughout, the roots are 8 and 16, giving 8 / 24
    // = 0.33. The threshold avoids dividing by zero in silence.
    const auto target = s > 1.0e-6 ? (float) ((sR - sL) / s) : 0.0f;
    return juce::jlimit (-1.0f, 1.0f, target);
}

void StereoBalanceDisplay::update (double nowMs) noexcept
{
    if (! hasNewData)
        return;
    const auto previous = lastUpdateMs;
    lastUpdateMs = nowMs;
    const auto before = balance;
    const auto beforeArea = indicatorArea();
    // The time constant falls from 210 ms for tiny differences to 18 ms once the difference
    // reaches 0.35.
    balance = StereoFieldDrawing::smoothTowards (balance, targetBalance(), nowMs, previous, 210.0f, 192.0f, 0.35f);
    // The old place is included so that the dot is erased there.
    if (balance != before)
        movedArea = movedArea.getUnion (beforeArea).getUnion (indicatorArea());
    hasNewData = false;
}

void StereoBalanceDisplay::paint (juce::Graphics& g)
{
    if (getParentComponent() == nullptr)
        return;
    using namespace TemplateConstantsV2::WindowMeter;
    const auto w = (float) getWidth(), h = (float) getHeight();
    const auto x0 = (w - 0.9f * w) / 2.0f, x1 = x0 + 0.9f * w, xMid = x0 + 0.45f * w, yMid = 0.5f * h;
    g.setColour (BALANCE_GRID);
    g.drawLine (x0, yMid, x1, yMid, 1.0f);
    g.drawLine (xMid, yMid - 5.0f, xMid, yMid + 5.0f, 1.0f);

    g.setColour (POLARITY_LABEL);
    g.setFont (juce::Font (12.0f));
    g.drawText ("L", juce::Rectangle<float> ((float) (int) x0, (float) (int) (yMid + 2.0f), 20.0f, 12.0f), juce::Justification::centredLeft, true);
    g.drawText ("R", juce::Rectangle<float> ((float) (int) (x1 - 20.0f), (float) (int) (yMid + 2.0f), 20.0f, 12.0f), juce::Justification::centredRight, true);

    if (std::abs (balance) > 0.001f)
    {
        g.setColour (BALANCE_INDICATOR);
        g.fillEllipse (indicator());
    }
}

juce::Rectangle<float> StereoBalanceDisplay::indicator() const
{
    const auto w = (float) getWidth();
    const auto xMid = (w - 0.9f * w) / 2.0f + 0.45f * w;
    // At width 200 the centre is 100 and the reach 90, so a balance of +1 puts the dot's centre at
    // 190, the line's right end.
    return { xMid + 0.45f * w * balance - 4.0f, 0.5f * (float) getHeight() - 4.0f, 8.0f, 8.0f };
}

juce::Rectangle<int> StereoBalanceDisplay::indicatorArea() const
{
    // The threshold must match the one in paint, or a drawn dot could be left out of the repainted
    // area.
    return std::abs (balance) > 0.001f ? indicator().expanded (1.0f).getSmallestIntegerContainer() : juce::Rectangle<int>();
}
} // namespace SharedMetering
