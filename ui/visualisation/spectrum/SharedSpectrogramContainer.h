#pragma once

#include "platform/pacing/Tick.h"
#include "ui/locale/LocaleListener.h"
#include "ui/parameters/RelayedComboBoxAttachment.h"
#include "ui/parameters/RelayedSliderAttachment.h"
#include "ui/visualisation/spectrum/MiniSliderLnF.h"
#include "ui/visualisation/spectrum/SpectrogramComponent.h"
#include "ui/visualisation/spectrum/SpectrogramViewControlRow.h"
#include "ui/visualisation/spectrum/SpectrumContainerBase.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

// Where the spectrogram is shown (a graph tile or its detached window): the spectrogram over the whole area,
// following its parameters; a settings overlay (gear at the top right) with eleven drop-downs; and a panel of
// five view controls (yaw, pitch, roll, depth, perspective) at the right edge that fades in while the pointer
// is over the container.
class SharedSpectrogramContainer : public SpectrumContainerBase,
                                   private LocaleListener
{
public:
    using RelativeDragSlider = ::RelativeDragSlider;
    using MiniSliderLnF = ::MiniSliderLnF;
    using SpectrogramViewControlRow = ::SpectrogramViewControlRow;

    // The translucent card the five view-control rows sit on.
    class ViewControlPanel : public juce::Component
    {
    public:
        void paint (juce::Graphics&) override;
    };

    enum Setting
    {
        fftSizeSetting = 0, windowSetting, averagingSetting, releaseSetting, historySetting, slicesSetting,
        fadeSetting, intensitySetting, dbFloorSetting, projectionSetting, placementSetting, numSettings
    };
    enum Control { yawControl = 0, pitchControl, rollControl, depthControl, perspectiveControl, numControls };

    explicit SharedSpectrogramContainer (juce::AudioProcessorValueTreeState& state);
    ~SharedSpectrogramContainer() override;

    void pushSample (float left, float right) override { spectrogram.pushSample (left, right); }
    void setGraphActive (bool shouldBeActive) override { spectrogram.setEnabled (shouldBeActive); }
    bool isGraphActive() const override { return spectrogram.isGraphActive(); }
    void setSampleRate (double rate) override { spectrogram.setSampleRate (rate); }

    juce::StringArray getWindowItems() const;

    // One step of the view controls' fade; hover is whether the pointer is over the container.
    void updateViewControlOverlayFade();
    void stepViewControlFade (bool pointerOver);
    float getViewControlFade() const noexcept { return viewControlFade; }
    bool areViewControlsInteractive() const noexcept { return viewControlsInteractive; }
    bool areViewControlsAvailable() const noexcept { return viewControlsAvailable; }

    SpectrogramComponent& getSpectrogram() noexcept { return spectrogram; }
    ViewControlPanel& getViewControlPanel() noexcept { return *viewControlPanel; }
    juce::Rectangle<int> getViewControlPanelBounds() const noexcept { return viewControlPanelBounds; }
    SpectrogramViewControlRow& getRow (Control c) noexcept { return *rows[(size_t) c]; }
    RoundedDropDownContainer& getDropDown (Setting s) noexcept { return *dropDowns[(size_t) s]; }
    juce::Label& getLabel (Setting s) noexcept { return *labels[(size_t) s]; }

    // Values of the drop-down handlers for an item id (with each table's fallback).
    static int historyRowsForItem (int itemId);
    static int slicesForItem (int itemId);
    static float fadeForItem (int itemId);
    static float intensityForItem (int itemId);
    static float dbFloorForItem (int itemId);
    static float averagingTimeForItem (int itemId);
    static float releaseTimeForItem (int itemId);

    void localeChanged() override;
    void refreshThemeColours() override;
    void applyThemeColours();
    void visibilityChanged() override;
    void resized() override;

private:
    void applyLocale();
    void setupSettingsOverlay();
    void configureViewControlSlider (SpectrogramViewControlRow&, const juce::String& text, double minimum, double maximum,
                                     double step, double defaultValue, int decimals);
    void selectFromParameter (Setting s);
    void applySetting (Setting s);
    void applyFftSize();
    void layoutViewControls();
    void layoutOverlay();

    juce::AudioProcessorValueTreeState& apvts;
    bool viewControlsEnabled = true, viewControlsAvailable = true;
    float viewControlFade = 0.0f;
    bool viewControlsInteractive = false;
    SpectrogramComponent spectrogram;
    MiniSliderLnF miniSliderLnF;
    std::unique_ptr<ViewControlPanel> viewControlPanel;
    std::array<std::unique_ptr<SpectrogramViewControlRow>, numControls> rows;
    juce::Rectangle<int> viewControlPanelBounds;
    std::array<std::unique_ptr<RelayedComboBoxAttachment>, numSettings> comboAttachments;
    std::unique_ptr<RelayedComboBoxAttachment> floorSelectorAttachment;
    std::array<std::unique_ptr<RelayedSliderAttachment>, numControls> sliderAttachments;
    // Every 55 ms while the container shows: the view controls fade in or out.
    Tick fadeTick { *this, [this] { updateViewControlOverlayFade(); } };

    JUCE_DECLARE_WEAK_REFERENCEABLE (SharedSpectrogramContainer)
};
