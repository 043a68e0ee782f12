/*
 * Picks labels greedily: indices are sorted by priority, then each box is accepted only if it
 * clears those already accepted, and the answer is written back in axis order. `textBox` measures
 * the fitted box such a test needs.
 */
#include "ui/visualisation/graphs/AxisLabelThinning.h"

#include <algorithm>
#include <numeric>

std::vector<bool> AxisLabelThinning::choose (const std::vector<Label>& labels, float minimumGap)
{
    const auto n = labels.size();
    std::vector<size_t> order (n);
    std::iota (order.begin(), order.end(), size_t { 0 });
    const auto isEnd = [n] (size_t i) { return i == 0 || i + 1 == n; };
    std::stable_sort (order.begin(), order.end(), [&] (size_t a, size_t b)
    {
        if (isEnd (a) != isEnd (b))
            return isEnd (a);
        // Both ends compare equal here, so the stable sort keeps the first ahead of the last;
        // where the two collide, the last is dropped.
        return ! isEnd (a) && labels[a].rank < labels[b].rank;
    });

    std::vector<bool> kept (n, false);
    std::vector<juce::Rectangle<float>> taken;
    for (const auto i : order)
    {
        const auto box = labels[i].box;
        if (box.isEmpty())
            continue;
        // Each box grows by half the gap, so two labels 1.5 px apart collide at the default gap of
        // 2.
        const auto padded = box.expanded (minimumGap * 0.5f);
        if (std::any_of (taken.begin(), taken.end(), [&padded] (const auto& r) { return r.intersects (padded); }))
            continue;
        kept[i] = true;
        taken.push_back (box.expanded (minimumGap * 0.5f));
    }
    return kept;
}

juce::Rectangle<float> AxisLabelThinning::textBox (const juce::Font& font, const juce::String& text,
                                                   juce::Rectangle<float> cell, juce::Justification justification)
{
    const auto w = std::min (font.getStringWidthFloat (text), cell.getWidth());
    const auto h = std::min (font.getHeight(), cell.getHeight());
    return justification.appliedToRectangle (juce::Rectangle<float> (w, h), cell);
}
