/*
 * Shows the correlation of two channels as a dot on a vertical scale from +1 to -1. New frames
 * update running sums over a ring of products, and a timed update eases the shown value towards
 * their quotient.
 */
#include "ui/visualisation/stereo/PolarityLineDisplay.h"

#include "ui/constants/TemplateConstantsV2.h"
#include "ui/visualisation/stereo/StereoFieldDrawing.h"

namespace SharedMetering
{
void PolarityLineDisplay::addFrame (float left, float right) noexcept
{
    const auto pLR = left * right, pLL = left * left, pRR = right * right;
    const auto i = (size_t) historyIndex;
    // Swapping the oldest product for the new one keeps the sums current without a pass over the
    // ring, so sums and ring must change together.
    sumLR += (double) (pLR - lrHistory[i]);
    sumLL += (double) (pLL - llHistory[i]);
    sumRR += (double) (pRR - rrHistory[i]);
    lrHistory[i] = pLR;
    llHistory[i] = pLL;
    rrHistory[i] = pRR;
    historyIndex = (historyIndex + 1) % length;
    hasNewData = true;
}

float PolarityLineDisplay::targetCorrelation() const noexcept
{
    // Rounding can push a running sum slightly below zero, hence the limits; near silence the
    // result is 0 instead of a division by almost nothing.
    const auto d = std::sqrt (juce::jmax (sumLL, 0.0) * juce::jmax (sumRR, 0.0));
    const auto target = d > 1.0e-9 ? (float) (sumLR / d) : 0.0f;
    return juce::jlimit (-1.0f, 1.0f, target);
}

void PolarityLineDisplay::update (double nowMs) noexcept
{
    if (! hasNewData)
        return;
    const auto previous = lastUpdateMs;
    lastUpdateMs = nowMs;
    const auto before = correlation;
    const auto beforeArea = indicatorArea();
    correlation = StereoFieldDrawing::smoothTowards (correlation, targetCorrelation(), nowMs, previous, 260.0f, 232.0f, 0.5f);
    // Collects the old and new dot positions, so one repaint area covers both.
    if (correlation != before)
        movedArea = movedArea.getUnion (beforeArea).getUnion (indicatorArea());
    hasNewData = false;
}

void PolarityLineDisplay::paint (juce::Graphics& g)
{
    if (getParentComponent() == nullptr)
        return;
    using namespace TemplateConstantsV2::WindowMeter;
    const auto h = (float) getHeight();
    const auto yMid = 0.5f * h;
    g.setColour (POLARITY_GRID);
    g.drawLine (5.0f, 2.0f, 5.0f, h - 2.0f, 1.0f);
    for (auto y : { 2.0f, yMid, h - 2.0f })
        g.drawLine (2.0f, y, 8.0f, y, 1.0f);

    g.setColour (POLARITY_LABEL);
    g.setFont (juce::Font (12.0f));
    g.drawText ("+1", juce::Rectangle<float> (15.0f, -4.0f, 30.0f, 12.0f), juce::Justification::left, false);
    g.drawText ("0", juce::Rectangle<float> (15.0f, (float) (int) (yMid - 6.0f), 30.0f, 12.0f), juce::Justification::left, false);
    g.drawText ("-1", juce::Rectangle<float> (15.0f, (float) (int) (h - 8.0f), 30.0f, 12.0f), juce::Justification::left, false);

    g.setColour (POLARITY_INDICATOR);
    g.fillEllipse (indicator());
}

juce::Rectangle<float> PolarityLineDisplay::indicator() const
{
    const auto h = (float) getHeight();
    // At height 100, +1 puts the dot's centre at y 2 and -1 at 98, matching the end ticks.
    return { 1.0f, 0.5f * h - 0.5f * (h - 4.0f) * correlation - 4.0f, 8.0f, 8.0f };
}
} // namespace SharedMetering
