#pragma once

#include "ui/locale/LocaleListener.h"
#include "ui/theme/ThemeRefreshable.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <mutex>
#include <vector>

// The three highest output column peaks of the last second and of the visible window, as linear
// amplitudes, in a two-row table at the plot's top-left corner; collapsible into a narrow tab.
class WaveformPeakTableComponent : public juce::Component,
                                   public Theme::ThemeRefreshable,
                                   public LocaleListener
{
public:
    static constexpr int capacity = 240000;
    static constexpr float noValue = -1000.0f;

    WaveformPeakTableComponent();
    ~WaveformPeakTableComponent() override;

    // The three highest values, oldest first visits; equal values do not displace earlier ones.
    static std::array<float, 3> topThree (const float* columns, int n) noexcept;
    // "0.891" for -1 dB; "-" for a rank that has no column.
    static juce::String formatRank (float peakDb);

    void pushColumn (float peakDb);
    void setViewState (double visibleSeconds, bool paused, double scrollOffsetSeconds);
    void setColumnRate (double columnsPerSecond);
    void reset();
    void setValueTreeState (juce::AudioProcessorValueTreeState* state);
    void refreshLabels();

    struct Ranks
    {
        std::array<float, 3> shortTerm, longTerm;
    };
    Ranks computeRanks() const;

    // The strip the table or its collapsed tab can cover; the rest of the component is the plot's.
    juce::Rectangle<int> tableArea() const noexcept { return { 65, 40, std::max (22, getWidth() - 75), 42 }; }
    void repaintTable() { repaint (tableArea()); }

    bool isCollapsed() const noexcept { return collapsed; }
    juce::Rectangle<int> getToggleArea() const noexcept { return toggleArea; }

    void paint (juce::Graphics&) override;
    bool hitTest (int x, int y) override;
    void mouseDown (const juce::MouseEvent&) override;
    void refreshThemeColours() override { repaintTable(); }
    void localeChanged() override;

private:
    void applyLocale();
    void paintPanel (juce::Graphics&, juce::Rectangle<float> panel) const;
    void paintRow (juce::Graphics&, juce::Rectangle<int> row, const juce::String& title, int titleColumn,
                   const std::array<float, 3>& ranks, const juce::Font& titleFont, const juce::Font& valueFont) const;

    juce::Font titleFont { 12.0f, juce::Font::bold }, compactTitleFont { 11.0f, juce::Font::bold };
    juce::Font valueFont { 12.0f, juce::Font::plain }, compactValueFont { 11.0f, juce::Font::plain };

    mutable std::mutex tableMutex;
    std::vector<float> columnPeaks;
    int writeIndex = 0, count = 0;

    juce::AudioProcessorValueTreeState* valueTreeState = nullptr;
    juce::String peaksTitle { "Peaks" }, shortTermTitle { "Short term Peaks" }, shortTermCompactTitle { "Short" };
    juce::String longTermTitle { "Long term Peaks" }, longTermCompactTitle { "Long" };

    double visibleSeconds = 4.98;
    bool paused = false;
    double scrollOffsetSeconds = 0.0;
    double columnsPerSecond = 46.875;
    bool collapsed = false;
    juce::Rectangle<int> toggleArea;
};
