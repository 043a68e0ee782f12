#pragma once

#include "platform/pacing/Tick.h"
#include "ui/widgets/RoundedPanelBase.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>

// One card of the loudness panel: a title over four rows (momentary, short-term, integrated loudness and
// loudness range), each with its name, its value to one decimal and its unit. It reads four getters and
// refreshes at most every 100 ms, from its own 33 ms tick until its owner first asks, and from then on when
// its owner asks: a card its owner refreshes needs no tick of its own.
class LoudnessQuadValueSection : public RoundedPanelBase
{
public:
    using Getter = std::function<float()>;

    LoudnessQuadValueSection (const juce::String& title, Getter momentary, Getter shortTerm, Getter integrated, Getter range);
    ~LoudnessQuadValueSection() override;

    void resized() override;

    void setTitle (const juce::String& newTitle) { title = newTitle; }
    void refreshLocalizedText();
    // The owner's refresh.
    void updateValueDisplay();
    bool isTicking() const noexcept { return ticker.isRunning(); }
    // The millisecond clock of the throttle (the system's by default; tests step their own).
    void setClock (std::function<juce::uint32()> newClock) { clock = std::move (newClock); }
    void applyThemeColours();

    // "---" at -99 and below and for values that are not numbers, else the value to one decimal.
    static juce::String valueText (float value);

    const juce::Label& getValueLabel (int row) const noexcept { return valueLabels[(size_t) row]; }
    const juce::Label& getNameLabel (int row) const noexcept { return nameLabels[(size_t) row]; }
    const juce::Label& getUnitLabel (int row) const noexcept { return unitLabels[(size_t) row]; }
    const juce::Label& getTitleLabel() const noexcept { return titleLabel; }
    juce::Label& getHoverArea (int row) noexcept { return hoverAreas[(size_t) row]; }

    static constexpr const char* nameKeys[4] = { "loudnessmeter_momentary", "loudnessmeter_short_term", "loudnessmeter_integrated", "loudnessmeter_lra" };
    static constexpr const char* unitKeys[4] = { "loudnessmeter_lufs", "loudnessmeter_lufs", "loudnessmeter_lufs", "loudnessmeter_lu" };
    static constexpr const char* rowTooltips[4] = { "Momentary loudness measured over 400ms window",
                                                    "Short-term loudness measured over 3 second window",
                                                    "Integrated loudness (gated) since last reset",
                                                    "Loudness Range - dynamic range of the program" };

private:
    void refresh();
    void applyValueText (juce::Label& label, juce::String& cachedText, float value);

    juce::String title;
    std::array<Getter, 4> getters;
    std::array<float, 4> values { -100.0f, -100.0f, -100.0f, 0.0f };
    std::function<juce::uint32()> clock { juce::Time::getMillisecondCounter };
    juce::uint32 lastUpdateMs = 0;
    std::array<juce::String, 4> valueTexts;
    const juce::Font titleFont { 16.0f, juce::Font::plain }, nameFont { 13.0f, juce::Font::bold },
        valueFont { 18.0f, juce::Font::bold }, unitFont { 10.0f, juce::Font::plain };
    juce::Label titleLabel;
    std::array<juce::Label, 4> nameLabels, unitLabels, valueLabels;
    std::array<juce::Label, 4> hoverAreas;
    Tick ticker { *this, [this] { refresh(); } };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LoudnessQuadValueSection)
};
