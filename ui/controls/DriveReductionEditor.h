#pragma once

#include "platform/pacing/MessageThreadCheck.h"
#include "ui/controls/DriveReductionCurveModel.h"
#include "ui/locale/LocaleListener.h"
#include "ui/parameters/EditGesture.h"
#include "ui/parameters/RelayedButtonAttachment.h"
#include "ui/theme/ThemeRefreshable.h"
#include "ui/widgets/AppDesLookAndFeel.h"
#include "platform/pacing/Tick.h"
#include "ui/widgets/HorizontalButton.h"
#include "ui/widgets/RoundedPanelBase.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <memory>

class IXENLimiterAudioProcessor;

// The card on which one limiter type's drive/reduction curve is seen and edited: a grid of drive
// (0..20 dB) against reduction (-1..+1), the interpolated curve through six draggable points, the type's
// analytic curve, an overlay while the analytic functions are in use, and the processor's live
// operating point. Four type buttons switch the card to another type's curve. The operating point is
// read every 33 ms on the window's display frames.
class DriveReductionEditor : public RoundedPanelBase,
                             public Theme::ThemeRefreshable,
                             private juce::Button::Listener,
                             private juce::AudioProcessorValueTreeState::Listener,
                             private LocaleListener
{
public:
    // The processor may be null; then no operating point is shown.
    DriveReductionEditor (juce::AudioProcessorValueTreeState& state, IXENLimiterAudioProcessor* processor, DriveReductionMode mode);
    ~DriveReductionEditor() override;

    void initializeCurveFromMode();
    float getInterpolatedReduction (float drive) const noexcept { return curve.getInterpolatedReduction (drive); }
    DriveReductionMode getMode() const noexcept { return curve.getMode(); }
    const DriveReductionCurveModel& getCurve() const noexcept { return curve; }

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void resized() override;
    void paintContent (juce::Graphics&) override;

    void localeChanged() override;
    void refreshThemeColours() override;

    // The graph's place: fixed left, top and height; the width follows the card, never below 340.
    static constexpr int graphLeft = 50;
    static constexpr int graphTop = 80;
    static constexpr int graphHeight = 180;
    static constexpr float pickRadius = 8.0f;
    static constexpr float dragSpeed = 0.75f;
    int graphWidth() const noexcept { return std::max (getWidth(), 410) - 70; }
    juce::Point<float> pointPosition (float drive, float reduction) const noexcept;

    // The point (0..5) a press at this position picks, or -1.
    int pickPoint (juce::Point<float> position) const noexcept;

    HorizontalButton& getMathToggle() noexcept { return *mathToggleButton; }
    HorizontalButton& getTypeButton (int index) noexcept { return *typeButtons[(size_t) index]; }
    int getSelectedPoint() const noexcept { return selectedPoint; }

    // Takes up what the parameter listener left for the message thread, as the poll does.
    void pollPendingWork() { poll(); }

    static constexpr int pollIntervalMs = 33;

private:
    void buttonClicked (juce::Button*) override;
    void parameterChanged (const juce::String& parameterId, float newValue) override;
    void poll();

    void paintGrid (juce::Graphics&, int g) const;
    void paintPointCurve (juce::Graphics&, int g) const;
    void paintMarkers (juce::Graphics&, int g) const;
    void paintAnalyticCurve (juce::Graphics&, int g) const;
    void paintOperatingPoint (juce::Graphics&, int g) const;
    float yFor (float reduction) const noexcept;
    juce::String entryText (const char* const* entry) const;

    juce::AudioProcessorValueTreeState& valueTreeState;
    IXENLimiterAudioProcessor* processor;
    float lastOperatingDrive = -1000.0f;
    float lastOperatingReduction = -1000.0f;
    bool lastOperatingPublished = false;
    AppDesLookAndFeel lookAndFeel;
    DriveReductionCurveModel curve;
    int selectedPoint = 0;
    juce::Point<int> dragStartPosition;
    float dragStartDrive = 0.0f;
    float dragStartReduction = 0.0f;
    std::atomic<bool> isDragging { false };
    std::atomic<bool> reloadPending { false };
    std::atomic<bool> repaintPending { false };
    EditGesture dragGesture;

    std::unique_ptr<juce::Label> titleLabel;
    std::unique_ptr<juce::Label> yAxisTitle;
    std::unique_ptr<juce::Label> xAxisTitle;
    std::unique_ptr<HorizontalButton> mathToggleButton;
    std::array<std::unique_ptr<HorizontalButton>, 4> typeButtons;
    std::unique_ptr<RelayedButtonAttachment> mathAttachment;
    Tick pollTicker { *this, [this] { poll(); } };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DriveReductionEditor)
};
