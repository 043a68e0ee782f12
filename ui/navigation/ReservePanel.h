#pragma once

#include "platform/pacing/Tick.h"
#include "ui/locale/LocaleListener.h"
#include "ui/parameters/ParameterChangeRelay.h"
#include "ui/widgets/AppDesLookAndFeel.h"
#include "ui/widgets/HorizontalButton.h"
#include "ui/widgets/RotaryKnobContainer.h"
#include "ui/widgets/RoundedPanelBase.h"
#include "ui/widgets/ToggleButtonContainer.h"
#include "ui/widgets/ToggleIconButtonComponent.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <cstdint>
#include <functional>
#include <memory>

class IXENLimiterAudioProcessor;
struct SelfTestResult;
class ReserveSliderLnF;
class TestWaveformView;

// The limiter test-signal panel: runs the processor's self-test at a chosen carrier frequency and shows each
// channel's processed waveform around the pulse with its output peak. The test runs on the processor's own
// thread; the panel polls for its result and takes only the result of the test it started.
class ReservePanel : public RoundedPanelBase,
                     public juce::Slider::Listener,
                     private LocaleListener
{
public:
    ReservePanel (juce::AudioProcessorValueTreeState&, IXENLimiterAudioProcessor&);
    ~ReservePanel() override;

    std::function<void()> onCloseRequested;

    void resized() override;
    void sliderValueChanged (juce::Slider*) override;

    // Starts a test at the knob's frequency (a running one is adopted, not restarted).
    void startTest();
    // Sets the channel mode directly: 0 stereo, 1 left only, 2 right only (other values are clamped).
    void setStereoMode (int mode);
    void advanceStereoMode() { setStereoMode ((stereoMode + 1) % 3); }
    int getStereoMode() const noexcept { return stereoMode; }

    // The readout of one channel: "L: -12.3 dBFS"; levels not above -100 dB show -100.0.
    static juce::String formatPeak (const juce::String& shortName, float peakMagnitude, const juce::String& unit);

    std::uint64_t getAwaitedSequence() const noexcept { return awaitedSequence; }
    bool isAwaitingResult() const noexcept { return resultPoll.isRunning(); }

    HorizontalButton& getTestButton() noexcept { return *testButton; }
    HorizontalButton& getModeButton() noexcept { return *modeButton; }
    ToggleIconButtonComponent& getCloseButton() noexcept { return *closeButton; }
    RotaryKnobContainer& getCarrierKnob() noexcept { return *carrierKnob; }
    juce::Slider& getZoomSlider() noexcept { return zoomSlider; }
    juce::Slider& getPositionSlider() noexcept { return positionSlider; }
    const juce::Label& getLeftPeakLabel() const noexcept { return leftPeakLabel; }
    const juce::Label& getRightPeakLabel() const noexcept { return rightPeakLabel; }
    RoundedPanelBase& getLeftCard() noexcept { return leftCard; }
    RoundedPanelBase& getRightCard() noexcept { return rightCard; }
    TestWaveformView& getLeftView() noexcept { return *leftView; }
    TestWaveformView& getRightView() noexcept { return *rightView; }
    ToggleButtonContainer& getAutoViewToggle() noexcept { return *autoViewToggle; }

private:
    void applyLocale();
    void localeChanged() override;
    void parameterChanged (const juce::String& parameterId, float newValue);   // message thread
    void pollTestResult();
    void showResult (const SelfTestResult&);
    void applyModeText();
    juce::String text (const char* const* table);

    juce::AudioProcessorValueTreeState& state;
    IXENLimiterAudioProcessor& processor;

    juce::Label leftPeakLabel, rightPeakLabel;
    std::unique_ptr<ToggleIconButtonComponent> closeButton;
    std::unique_ptr<RotaryKnobContainer> carrierKnob;
    std::unique_ptr<HorizontalButton> testButton, modeButton;
    RoundedPanelBase leftCard, rightCard;
    std::unique_ptr<TestWaveformView> leftView, rightView;
    std::unique_ptr<ToggleButtonContainer> autoViewToggle;
    juce::Slider zoomSlider, positionSlider;
    float zoomFraction = 1.0f;
    std::unique_ptr<ReserveSliderLnF> miniSliderLookAndFeel;
    int stereoMode = 0;
    std::uint64_t awaitedSequence = 0;
    AppDesLookAndFeel panelLookAndFeel;
    std::unique_ptr<ParameterChangeRelay> parameterRelay;
    Tick resultPoll { *this, [this] { pollTestResult(); } };

    JUCE_DECLARE_WEAK_REFERENCEABLE (ReservePanel)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ReservePanel)
};
