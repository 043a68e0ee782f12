#pragma once

#include "ui/theme/ThemeRefreshable.h"
#include "ui/visualisation/graphs/GraphFrameSink.h"
#include "ui/visualisation/spectrum/FFTComponent.h"
#include "ui/widgets/RoundedDropDownContainer.h"
#include "ui/widgets/RoundedPanelBase.h"
#include "ui/widgets/ToggleIconButtonComponent.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

// Where the spectrum is shown (a graph tile or its detached window): the spectrum view over the whole area,
// bound to its parameters, and a settings overlay opened by the gear at the top right with the transform
// size, window, averaging, attack and release drop-downs. A drop-down's handler applies the choice to the
// running analysis, so presets and automation reach the view through the attachments as well.
class SharedFftContainer : public juce::Component,
                           public GraphFrameSink,
                           public Theme::ThemeRefreshable
{
public:
    enum Setting { fftSizeSetting = 0, windowSetting, averagingSetting, attackSetting, releaseSetting, numSettings };

    explicit SharedFftContainer (juce::AudioProcessorValueTreeState& state);
    ~SharedFftContainer() override;

    void pushSample (float left, float right) override { spectrum.pushSample (left, right); }
    void setGraphActive (bool shouldBeActive) override { spectrum.setEnabled (shouldBeActive); }
    bool isGraphActive() const override { return spectrum.isGraphActive(); }
    void setSampleRate (double rate) override { spectrum.setSampleRate (rate); }

    void setSettingsOverlayVisible (bool shouldBeVisible);
    bool isSettingsOverlayVisible() const noexcept { return settingsOverlayVisible; }

    FFTComponent& getSpectrum() noexcept { return spectrum; }
    ToggleIconButtonComponent& getSettingsButton() noexcept { return *settingsButton; }
    ToggleIconButtonComponent& getCloseButton() noexcept { return *closeSettingsButton; }
    RoundedDropDownContainer& getDropDown (Setting s) noexcept { return *dropDowns[(size_t) s]; }
    juce::Label& getLabel (Setting s) noexcept { return *labels[(size_t) s]; }
    RoundedPanelBase& getBackdropCard (int i) noexcept { return *settingsBackdropCards[(size_t) i]; }

    void paint (juce::Graphics&) override {}
    void resized() override;
    void refreshThemeColours() override;

    // Time constant (s) of an averaging, attack or release item id, with the fallback for other ids.
    static float timeForItem (Setting s, int itemId);

private:
    void setupSettingsOverlay();
    void configureSettingsLabel (juce::Label&, const juce::String& text);
    void applySetting (Setting s);

    bool settingsOverlayVisible = false;
    juce::AudioProcessorValueTreeState& apvts;
    FFTComponent spectrum;
    std::unique_ptr<ToggleIconButtonComponent> settingsButton, closeSettingsButton;
    std::array<std::unique_ptr<RoundedPanelBase>, 3> settingsBackdropCards;
    std::array<std::unique_ptr<juce::Label>, numSettings> labels;
    std::array<std::unique_ptr<RoundedDropDownContainer>, numSettings> dropDowns;
    std::array<std::unique_ptr<juce::AudioProcessorValueTreeState::ComboBoxAttachment>, numSettings> attachments;

    JUCE_DECLARE_WEAK_REFERENCEABLE (SharedFftContainer)
};
