/*
 * Keeps a ring of column peaks in decibels and ranks the highest of two time windows afresh on
 * each paint, so no ranking is stored that could go stale. A mutex covers the ring, its write
 * index and its count; view state, labels and the toggle area lie outside it. Painting measures
 * the texts, chooses between full table, compact table and tab, and records where the toggle
 * landed. Hit testing and clicks rely on that record, so nothing is clickable before the first
 * paint.
 */
#include "ui/visualisation/waveform/WaveformPeakTableComponent.h"
#include "platform/pacing/MessageThreadCall.h"

#include "ui/constants/TemplateConstantsV2.h"
#include "ui/locale/LocaleCase.h"
#include "ui/locale/LocaleManager.h"
#include "ui/locale/LocaleStrings.h"

#include <algorithm>
#include <cmath>

namespace
{
namespace C = TemplateConstantsV2;

juce::Colour scaledAlpha (juce::Colour c, float factor)
{
    return c.withAlpha ((juce::uint8) std::min (255, (int) std::lround (c.getAlpha() * factor)));
}

// Rounds to the nearest whole column: 1 s at 46.875 columns per second is 47, 4.98 s is 233.
int columnsFor (double seconds, double cps) { return (int) std::nearbyint (seconds * cps); }

// The value takes its rank among the three highest so far; an equal value does not displace an earlier one.
void rankAmongTopThree (std::array<float, 3>& r, float v) noexcept
{
    // Strict comparisons let a tie fall to the next rank: { -3, -6, -9 } given another -3 becomes
    // { -3, -3, -6 }.
    if (v > r[0])
        r = { v, r[0], r[1] };
    else if (v > r[1])
        r = { r[0], v, r[1] };
    else if (v > r[2])
        r[2] = v;
}
} // namespace

// The ring is allocated at full size here, so pushing a column never reallocates it.
WaveformPeakTableComponent::WaveformPeakTableComponent() : columnPeaks ((size_t) capacity, noValue)
{
    setInterceptsMouseClicks (true, false);
    LocaleManager::getInstance().addLocaleListener (this);
}

WaveformPeakTableComponent::~WaveformPeakTableComponent() { LocaleManager::getInstance().removeLocaleListener (this); }

void WaveformPeakTableComponent::localeChanged()
{
    MessageThreadCall::run (*this, [] (WaveformPeakTableComponent& self) { self.applyLocale(); });
}

void WaveformPeakTableComponent::applyLocale()
{
    refreshLabels();
    repaintTable();
}

std::array<float, 3> WaveformPeakTableComponent::topThree (const float* columns, int n) noexcept
{
    // With fewer than three columns the spare ranks keep noValue, which formatRank turns into "-".
    std::array<float, 3> r { noValue, noValue, noValue };
    for (int i = 0; i < n; ++i)
        rankAmongTopThree (r, columns[i]);
    return r;
}

juce::String WaveformPeakTableComponent::formatRank (float peakDb)
{
    if (peakDb <= noValue)
        return "-";
    // Decibels to linear amplitude with three decimals: 0 dB gives "1.000", -6 dB gives "0.501".
    return juce::String (std::pow (10.0, (double) peakDb / 20.0), 3);
}

void WaveformPeakTableComponent::pushColumn (float peakDb)
{
    const std::lock_guard<std::mutex> lock (tableMutex);
    columnPeaks[(size_t) writeIndex] = peakDb;
    // The index names the slot to be written next, so the newest column sits just before it; once
    // the ring is full, each push overwrites the oldest.
    writeIndex = (writeIndex + 1) % capacity;
    ++count;
}

void WaveformPeakTableComponent::setViewState (double visible, bool isPaused, double offset)
{
    visibleSeconds = visible;
    paused = isPaused;
    scrollOffsetSeconds = offset;
}

void WaveformPeakTableComponent::setColumnRate (double cps)
{
    // A zero or negative rate is ignored and the previous one stays in force.
    if (cps > 0.0)
        columnsPerSecond = cps;
}

void WaveformPeakTableComponent::reset()
{
    {
        const std::lock_guard<std::mutex> lock (tableMutex);
        writeIndex = 0;
        // The old peaks stay in the ring; a zero count is what makes computeRanks read none of
        // them.
        count = 0;
    }
    collapsed = false;
    toggleArea = {};
    repaintTable();
}

void WaveformPeakTableComponent::setValueTreeState (juce::AudioProcessorValueTreeState* state)
{
    // The pointer is kept and read again at every label refresh, so the state must outlive its use
    // here or be replaced by null.
    valueTreeState = state;
    refreshLabels();
}

void WaveformPeakTableComponent::refreshLabels()
{
    if (valueTreeState == nullptr)
    {
        peaksTitle = "Peaks";
        shortTermTitle = "Short term Peaks";
        shortTermCompactTitle = "Short";
        longTermTitle = "Long term Peaks";
        longTermCompactTitle = "Long";
        return;
    }
    auto& s = *valueTreeState;
    peaksTitle = LocaleStrings::getLocalizedText (LocaleStrings::waveformcontainer_peaks, s);
    shortTermTitle = LocaleStrings::getLocalizedText (LocaleStrings::waveformcontainer_short_term_peaks, s);
    shortTermCompactTitle = LocaleStrings::getLocalizedText (LocaleStrings::waveformcontainer_short_term_peaks_compact, s);
    longTermTitle = LocaleStrings::getLocalizedText (LocaleStrings::waveformcontainer_long_term_peaks, s);
    longTermCompactTitle = LocaleStrings::getLocalizedText (LocaleStrings::waveformcontainer_long_term_peaks_compact, s);
}

WaveformPeakTableComponent::Ranks WaveformPeakTableComponent::computeRanks() const
{
    const auto cps = columnsPerSecond > 0.0 ? columnsPerSecond : 46.875;
    const auto vis = std::clamp (visibleSeconds, 0.5, 60.0);
    // The scroll offset counts only while paused; a running view ends at the newest column.
    const auto offset = paused ? std::max (0.0, scrollOffsetSeconds) : 0.0;

    const std::lock_guard<std::mutex> lock (tableMutex);
    const auto window = [&] (int n, int back)
    {
        n = std::min ({ n, count, capacity });
        std::array<float, 3> r { noValue, noValue, noValue };
        const auto start = writeIndex - back - n;
        // The start can be negative, and C++ remainders keep that sign, hence the added capacity:
        // with writeIndex 2 and n 5 the start is -3, which maps to slot 239997.
        for (int i = 0; i < n; ++i)
            rankAmongTopThree (r, columnPeaks[(size_t) (((start + i) % capacity + capacity) % capacity)]);
        return r;
    };
    // The one-second window ignores scrolling, while the visible one ends earlier by the offset: 2
    // s at 46.875 is 94 columns back. Both are read under the same lock, so the two rows describe
    // the same ring.
    return { window (columnsFor (1.0, cps), 0), window (columnsFor (vis, cps), columnsFor (offset, cps)) };
}

void WaveformPeakTableComponent::paintPanel (juce::Graphics& g, juce::Rectangle<float> panel) const
{
    // Half the shorter side caps the radius, so the 22 pixel wide tab gets 11 and the 42 pixel
    // high table 15.
    const auto radius = std::min (15.0f, std::min (panel.getWidth(), panel.getHeight()) * 0.5f);
    g.setGradientFill (juce::ColourGradient (scaledAlpha (C::RoundedPanel::BG_GRADIENT_1, 0.48f), panel.getTopLeft(),
                                             scaledAlpha (C::RoundedPanel::BG_GRADIENT_2, 0.48f), panel.getBottomRight(), false));
    g.fillRoundedRectangle (panel, radius);

    juce::ColourGradient border (scaledAlpha (C::RoundedPanel::BORDER_GRADIENT_1, 0.72f), panel.getTopLeft(),
                                 scaledAlpha (C::RoundedPanel::BORDER_GRADIENT_4, 0.72f), panel.getBottomRight(), false);
    border.addColour (0.08, scaledAlpha (C::RoundedPanel::BORDER_GRADIENT_2, 0.72f));
    border.addColour (0.87, scaledAlpha (C::RoundedPanel::BORDER_GRADIENT_3, 0.72f));
    g.setGradientFill (border);
    const auto outline = juce::Rectangle<float> (panel.getX() + 0.5f, panel.getY() + 0.5f,
                                                 std::max (0.0f, panel.getWidth() - 1.0f), std::max (0.0f, panel.getHeight() - 1.0f));
    g.drawRoundedRectangle (outline, radius, 1.4f);
}

void WaveformPeakTableComponent::paintRow (juce::Graphics& g, juce::Rectangle<int> row, const juce::String& title, int titleColumn,
                                           const std::array<float, 3>& ranks, const juce::Font& tFont, const juce::Font& vFont) const
{
    const auto x = row.getX(), y = row.getY(), rw = row.getWidth();
    const auto tw = std::min (titleColumn, rw);
    // Integer division leaves a remainder, which the last column absorbs: 110 pixels split into
    // 36, 36 and 38.
    const auto c = (rw - tw) / 3;
    g.setColour (C::Text::PRIMARY.withAlpha ((juce::uint8) 0xE6));
    g.setFont (tFont);
    g.drawText (title, x + 3, y, std::max (tw - 6, 0), 16, juce::Justification::centredLeft, true);

    g.setColour (C::Text::PRIMARY.withAlpha ((juce::uint8) 0x3D));
    for (const auto hx : { x + tw, x + tw + c, x + tw + 2 * c })
        g.fillRect (hx, y + 1, 1, 14);

    g.setColour (C::Text::PRIMARY);
    g.setFont (vFont);
    g.drawText (formatRank (ranks[0]), x + tw + 6, y, std::max (0, c - 12), 16, juce::Justification::centred, true);
    g.drawText (formatRank (ranks[1]), x + tw + c + 6, y, std::max (0, c - 12), 16, juce::Justification::centred, true);
    g.drawText (formatRank (ranks[2]), x + tw + 2 * c + 6, y, std::max (0, rw - tw - 2 * c - 12), 16, juce::Justification::centred, true);
}

void WaveformPeakTableComponent::paint (juce::Graphics& g)
{
    const auto ranks = computeRanks();
    const auto available = getWidth() >= 76 ? getWidth() - 75 : 0;

    const auto widest = [] (const juce::Font& f, std::initializer_list<juce::String> texts)
    {
        int w = 0;
        for (const auto& t : texts)
            w = std::max (w, (int) std::ceil (f.getStringWidthFloat (t)));
        return w;
    };
    const auto values = { formatRank (ranks.shortTerm[0]), formatRank (ranks.shortTerm[1]), formatRank (ranks.shortTerm[2]),
                          formatRank (ranks.longTerm[0]), formatRank (ranks.longTerm[1]), formatRank (ranks.longTerm[2]) };

    bool compact = false;
    auto t = widest (titleFont, { shortTermTitle, longTermTitle });
    auto v = widest (valueFont, values);
    // The row is w - 24 wide and its title takes t + 8, leaving 6 * v + 39, so each value column
    // gets 2 * v + 13. The compact sum below leaves only v + 17. Changing the row insets means
    // changing these constants too.
    auto w = t + 6 * v + 71;
    if (w > available)
    {
        compact = true;
        t = widest (compactTitleFont, { shortTermCompactTitle, longTermCompactTitle });
        v = widest (compactValueFont, values);
        w = t + 3 * v + 83;
    }

    // A table whose values cannot show whole folds to its tab.
    const auto& tFont = compact ? compactTitleFont : titleFont;
    if (collapsed || w < 112 || w > available)
    {
        paintPanel (g, { 65.0f, 40.0f, 22.0f, 42.0f });
        g.saveState();
        // The pivot is the centre of both the tab and the 42 by 22 text box, so the quarter turn
        // lays the box exactly over the 22 by 42 tab.
        g.addTransform (juce::AffineTransform::rotation (-juce::MathConstants<float>::halfPi, 76.0f, 61.0f));
        g.setColour (C::Text::PRIMARY.withAlpha ((juce::uint8) 0xE6));
        g.setFont (compactTitleFont);
        g.drawText (LocaleCase::toUpper (peaksTitle), 55, 50, 42, 22, juce::Justification::centred, true);
        g.restoreState();
        toggleArea = { 65, 40, 22, 42 };
        return;
    }

    paintPanel (g, { 65.0f, 40.0f, (float) w, 42.0f });
    const auto& vFont = compact ? compactValueFont : valueFont;
    paintRow (g, { 70, 44, w - 24, 16 }, compact ? shortTermCompactTitle : shortTermTitle, t + 8, ranks.shortTerm, tFont, vFont);
    paintRow (g, { 70, 62, w - 24, 16 }, compact ? longTermCompactTitle : longTermTitle, t + 8, ranks.longTerm, tFont, vFont);

    g.setColour (C::Text::PRIMARY.withAlpha ((juce::uint8) 0x3D));
    // The rows start at 70 and are w - 24 wide, so w + 46 is where they end and the toggle strip
    // begins.
    g.fillRect (w + 46, 44, 1, 34);
    g.setColour (C::Text::PRIMARY.withAlpha ((juce::uint8) 0xD9));
    g.setFont (tFont);
    g.drawText ("<", w + 46, 44, 14, 34, juce::Justification::centred, false);
    toggleArea = { w + 46, 44, 14, 34 };
}

// Points outside the toggle are refused, so the table itself does not take clicks meant for the
// plot.
bool WaveformPeakTableComponent::hitTest (int x, int y) { return toggleArea.contains (x, y); }

void WaveformPeakTableComponent::mouseDown (const juce::MouseEvent& e)
{
    if (toggleArea.contains (e.getPosition()))
    {
        collapsed = ! collapsed;
        // The repainted strip spans the widest table allowed, so it covers both the old shape and
        // the new one.
        repaintTable();
    }
}
