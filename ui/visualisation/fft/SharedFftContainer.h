#pragma once

#include "ui/parameters/RelayedComboBoxAttachment.h"
#include "ui/visualisation/fft/FFTComponent.h"
#include "ui/visualisation/spectrum/SpectrumContainerBase.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

// Where the spectrum is shown (a graph tile or its detached window): the spectrum view over the whole area,
// bound to its parameters, and a settings overlay opened by the gear at the top right with the transform
// size, window, averaging, attack and release drop-downs. A drop-down's handler applies the choice to the
// running analysis, so presets and automation reach the view through the attachments as well.
class SharedFftContainer : public SpectrumContainerBase
{
public:
    enum Setting { fftSizeSetting = 0, windowSetting, averagingSetting, attackSetting, releaseSetting, numSettings };

    explicit SharedFftContainer (juce::AudioProcessorValueTreeState& state);
    ~SharedFftContainer() override;

    void pushSample (float left, float right) override { spectrum.pushSample (left, right); }
    void setGraphActive (bool shouldBeActive) override { spectrum.setEnabled (shouldBeActive); }
    bool isGraphActive() const override { return spectrum.isGraphActive(); }
    void setSampleRate (double rate) override { spectrum.setSampleRate (rate); }

    FFTComponent& getSpectrum() noexcept { return spectrum; }
    RoundedDropDownContainer& getDropDown (Setting s) noexcept { return *dropDowns[(size_t) s]; }
    juce::Label& getLabel (Setting s) noexcept { return *labels[(size_t) s]; }

    void resized() override;
    void refreshThemeColours() override;

    // Time constant (s) of an averaging, attack or release item id, with the fallback for other ids.
    static float timeForItem (Setting s, int itemId);

private:
    void setupSettingsOverlay();
    void applySetting (Setting s);

    juce::AudioProcessorValueTreeState& apvts;
    FFTComponent spectrum;
    std::array<std::unique_ptr<RelayedComboBoxAttachment>, numSettings> attachments;

    JUCE_DECLARE_WEAK_REFERENCEABLE (SharedFftContainer)
};
