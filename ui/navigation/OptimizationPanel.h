#pragma once

#include "ui/locale/LocaleListener.h"
#include "ui/widgets/AppDesLookAndFeel.h"
#include "platform/pacing/Tick.h"
#include "ui/widgets/HorizontalButton.h"
#include "ui/widgets/RoundedPanelBase.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <cstdint>

class IXENLimiterAudioProcessor;
class TargetRegistry;

// The performance figures of the running processor: load, block time, latency, event counts and one
// status line naming the worst current condition. Refreshed every 100 ms on its window's display frames,
// while it shows.
class OptimizationPanel : public RoundedPanelBase,
                          public LocaleListener
{
public:
    enum Row : int { cpuLoad = 0, peakCpu, averageCpu, blockTime, bufferUse, latency, dropouts, spikes, overruns, meterDrops, numRows };

    // What the status line is made from; one refresh's reading of the processor.
    struct StatusInputs
    {
        bool silenceLatched = false;
        uint64_t latchedBlock = 0;
        float latchedInputPeak = 0.0f, latchedOutputPeak = 0.0f, inputPeak = 0.0f, outputPeak = 0.0f;
        uint32_t millisSinceLastBlock = 0;
        uint64_t consecutiveSilentBlocks = 0, totalSilentBlocks = 0, blocksProcessed = 0;
        uint32_t dropouts = 0, spikes = 0, overruns = 0;
        bool highLoad = false;
        bool deviceOpen = true;   // false while no host or device has prepared the processor
        juce::String glitchText { "Audio Status: GLITCH DETECTED" }, issuesText { "Audio Status: ISSUES DETECTED" };
        juce::String noDeviceText { "Audio Status: NO DEVICE OPEN" };
    };

    struct StatusLine
    {
        juce::String text;
        juce::Colour colour;   // before the contrast adjustment
    };

    OptimizationPanel (juce::AudioProcessorValueTreeState&, IXENLimiterAudioProcessor&);
    ~OptimizationPanel() override;

    void updateMetricsDisplay();
    void localeChanged() override;
    void resized() override;
    void paintContent (juce::Graphics&) override;

    // The two reset actions, as their buttons run them.
    void resetGlitchCounters();
    void resetCpuCounters();

    // Walkthrough targets: the panel and its two reset buttons.
    void registerDemoTargets (TargetRegistry& registry);

    static StatusLine describeStatus (const StatusInputs&);
    static juce::String formatLatency (double sampleRate, int reported, int target, const std::array<int, 4>& parts);
    static juce::Colour cpuLoadColour (double percent);
    static juce::Colour peakCpuColour (double percent);
    static juce::Colour averageCpuColour (double percent);
    static juce::Colour countColour (uint64_t count);
    static juce::Colour getContrastingMetricColour (juce::Colour);

    const juce::Label& getNameLabel (Row row) const { return nameLabels[(size_t) row]; }
    const juce::Label& getValueLabel (Row row) const { return valueLabels[(size_t) row]; }
    const juce::Label& getStatusLabel() const noexcept { return statusLabel; }
    HorizontalButton& getGlitchResetButton() noexcept { return glitchResetButton; }
    HorizontalButton& getCpuResetButton() noexcept { return cpuResetButton; }
    Tick& getUpdateTicker() noexcept { return updateTicker; }

    static constexpr int updatePeriodMs = 100;

private:
    void applyLocale();
    void updateIfShowing();

    void setValue (Row row, const juce::String& text, juce::Colour colour);
    void layOutNarrow();
    void layOutWide();

    juce::AudioProcessorValueTreeState& state;
    IXENLimiterAudioProcessor& processor;
    AppDesLookAndFeel lookAndFeel;
    std::array<juce::Label, numRows> nameLabels, valueLabels;
    juce::Label statusLabel;
    HorizontalButton glitchResetButton { "resetGlitch" }, cpuResetButton { "resetCpu" };
    Tick updateTicker { *this, [this] { updateIfShowing(); } };

    JUCE_DECLARE_WEAK_REFERENCEABLE (OptimizationPanel)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OptimizationPanel)
};
