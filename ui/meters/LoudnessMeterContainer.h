#pragma once

#include "platform/pacing/Tick.h"
#include "processor/services/DeferredWorkGate.h"
#include "ui/locale/LocaleListener.h"
#include "ui/meters/LoudnessQuadValueSection.h"
#include "ui/meters/MeterSectionWithSlider.h"
#include "ui/parameters/RelayedButtonAttachment.h"
#include "ui/widgets/RoundedPanelBase.h"
#include "ui/widgets/ToggleButtonContainer.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <memory>

class IXENLimiterAudioProcessor;

// The loudness panel of the graph tile and the loudness window: INPUT and OUTPUT loudness cards, each
// followed by its true-peak meter, a DELTA card, and a column with the enable toggle and the reset
// button. Every 16 ms while visible (a tick: a late one is skipped, never queued) it copies the
// processor's twelve published readings, replaces non-numbers, and glides each shown value to its reading
// over six ticks. The true peaks are the highest published since the panel's previous read, and a higher
// one shows at once; they glide only downwards.
class LoudnessMeterContainer : public RoundedPanelBase,
                               private LocaleListener,
                               private juce::AudioProcessorValueTreeState::Listener
{
public:
    // Momentary, short-term, integrated, range, true peak left, true peak right.
    using Figures = std::array<float, 6>;
    static constexpr Figures startFigures { -60.0f, -60.0f, -60.0f, 0.0f, -100.0f, -100.0f };

    LoudnessMeterContainer (const juce::String& name, IXENLimiterAudioProcessor& processor, juce::AudioProcessorValueTreeState& parameters);
    ~LoudnessMeterContainer() override;

    void visibilityChanged() override;
    void paint (juce::Graphics&) override {}
    void resized() override;

    bool isTicking() const noexcept { return ticker.isRunning(); }
    void stopTicking() { ticker.stop(); }

    // What the reset button does: asks the processor for a reset and returns the shown values to their start.
    void reset();

    // A reading that is not a number becomes the start value of its field.
    static float guardReading (int field, float reading) noexcept;

    const Figures& getInputDisplay() const noexcept { return inputDisplay; }
    const Figures& getOutputDisplay() const noexcept { return outputDisplay; }
    LoudnessQuadValueSection& getInputCard() noexcept { return *inputCard; }
    LoudnessQuadValueSection& getOutputCard() noexcept { return *outputCard; }
    LoudnessQuadValueSection& getDeltaCard() noexcept { return *deltaCard; }
    MeterSectionWithSlider& getInputTruePeak() noexcept { return *inputTruePeak; }
    MeterSectionWithSlider& getOutputTruePeak() noexcept { return *outputTruePeak; }
    ToggleButtonContainer& getResetButton() noexcept { return *resetButton; }
    ToggleButtonContainer& getEnableToggle() noexcept { return *enableToggle; }

    static constexpr const char* refreshIconPath = "M17.65 6.35C16.2 4.9 14.21 4 12 4c-4.42 0-7.99 3.58-7.99 8s3.57 8 7.99 8c3.73 0 6.84-2.55 7.73-6h-2.08c-.82 2.33-3.04 4-5.65 4-3.31 0-6-2.69-6-6s2.69-6 6-6c1.66 0 3.14.69 4.22 1.78L13 11h7V4l-2.35 2.35z";

private:
    // The 16 ms work of the tick.
    void readLoudness();
    void applyLocale();
    void localeChanged() override;
    void parameterChanged (const juce::String&, float) override {}
    void applyLocalisedTexts();
    void refreshCards (bool includeDelta);
    void resetDisplays();
    MeterSectionBase::Getters truePeakGetters (const Figures& figures) const;
    LoudnessQuadValueSection::Getter figureGetter (const Figures& figures, int field) const;
    LoudnessQuadValueSection::Getter deltaGetter (int field) const;
    float takeReading (int index) noexcept;

    const juce::String name;
    IXENLimiterAudioProcessor& processor;
    juce::AudioProcessorValueTreeState& parameters;
    Figures inputDisplay = startFigures, outputDisplay = startFigures;
    std::array<juce::SmoothedValue<float>, 6> inputRamps, outputRamps;
    const int truePeakReader;
    const std::shared_ptr<DeferredWorkGate> instanceGate;

    std::unique_ptr<LoudnessQuadValueSection> inputCard;
    std::unique_ptr<MeterSectionWithSlider> inputTruePeak;
    std::unique_ptr<LoudnessQuadValueSection> outputCard;
    std::unique_ptr<MeterSectionWithSlider> outputTruePeak;
    std::unique_ptr<LoudnessQuadValueSection> deltaCard;
    std::unique_ptr<ToggleButtonContainer> resetButton;
    std::unique_ptr<ToggleButtonContainer> enableToggle;
    std::unique_ptr<RelayedButtonAttachment> enableAttachment;
    Tick ticker { *this, [this] { readLoudness(); } };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LoudnessMeterContainer)
};
