#pragma once

#include "standalone/CompactAudioSettingsPanel.h"
#include "ui/editor/StandaloneHost.h"
#include "ui/locale/LocaleListener.h"
#include "ui/theme/ThemeRefreshable.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <memory>

// The content of the audio settings drawer: the system output volume of the device the application plays
// through, then the compact audio settings panel. Without a device manager it is the compact panel alone.
class AudioSettingsDrawerPanel : public StandaloneHost::AudioSettingsContent,
                                 public Theme::ThemeRefreshable,
                                 private LocaleListener
{
public:
    // The output device's name and a slider bound to its system volume. While the drawer is open it
    // follows the system every 500 ms and on every device change. A device whose volume cannot be set
    // shows its real volume, a disabled slider and a note saying so.
    class DesktopOutputVolumeSection : public juce::Component,
                                       public Theme::ThemeRefreshable,
                                       private juce::Timer,
                                       private juce::ChangeListener
    {
    public:
        class VolumeSliderLookAndFeel : public juce::LookAndFeel_V4
        {
        public:
            void drawLinearSlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos, float minSliderPos,
                                   float maxSliderPos, juce::Slider::SliderStyle, juce::Slider&) override;
            juce::Slider::SliderLayout getSliderLayout (juce::Slider&) override;
        };

        DesktopOutputVolumeSection (juce::AudioProcessorValueTreeState& state, juce::AudioDeviceManager& deviceManager);
        ~DesktopOutputVolumeSection() override;

        void visibilityChanged() override;
        void parentHierarchyChanged() override;
        void paint (juce::Graphics&) override;
        void resized() override;
        void refreshThemeColours() override;

        void localeChanged();
        void syncFromSystemState();
        void refreshDeviceLabel();

        void setPollEnabled (bool enabled);
        bool isPolling() const noexcept { return isTimerRunning(); }

        juce::Slider& getVolumeSlider() noexcept { return *volumeSlider; }
        juce::Label& getDeviceLabel() noexcept { return deviceLabel; }
        juce::Label& getTitleLabel() noexcept { return titleLabel; }
        juce::Label& getNotSettableLabel() noexcept { return notSettableLabel; }
        bool isVolumeSettable() const noexcept { return volumeSettable; }
        bool isForcingSlider() const noexcept { return forceVolumeSlider; }
        bool isMutedShown() const noexcept { return muted; }

        // The section and its volume slider as walkthrough targets.
        void registerDemoTargets (TargetRegistry& registry);

    private:
        void changeListenerCallback (juce::ChangeBroadcaster*) override;
        void timerCallback() override;
        void applyTimerStartRule();
        void applySliderEnablement();

        juce::AudioProcessorValueTreeState& valueTreeState;
        juce::AudioDeviceManager& deviceManager;
        juce::Label titleLabel, deviceLabel, notSettableLabel;
        std::unique_ptr<juce::Slider> volumeSlider;
        std::unique_ptr<VolumeSliderLookAndFeel> sliderLookAndFeel;
        juce::String deviceLabelText;
        bool forceVolumeSlider = false, volumeSettable = false, suppressSliderCallback = false, muted = false;
        bool pollEnabled = false, deviceLabelIsFallback = false;

        JUCE_DECLARE_WEAK_REFERENCEABLE (DesktopOutputVolumeSection)
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DesktopOutputVolumeSection)
    };

    // The application's device manager and input mute; both absent leaves out the output volume, the
    // device selector and the mute toggle.
    explicit AudioSettingsDrawerPanel (juce::AudioProcessorValueTreeState& state, juce::AudioDeviceManager* deviceManager = nullptr,
                                       InputMuteSwitch* inputMute = nullptr);
    ~AudioSettingsDrawerPanel() override;

    void resized() override;
    void refreshThemeColours() override;
    void localeChanged() override;

    void prepareToShow() override;
    void prepareToHide() override;

    // The drawer (also under the audio settings dialog's name), its output volume section and its device
    // settings as walkthrough targets.
    void registerDemoTargets (TargetRegistry& registry);

    CompactAudioSettingsPanel& getCompactPanel() noexcept { return *compactPanel; }
    DesktopOutputVolumeSection* getOutputVolumeSection() noexcept { return outputVolumeSection.get(); }

private:
    juce::AudioProcessorValueTreeState& valueTreeState;
    std::unique_ptr<DesktopOutputVolumeSection> outputVolumeSection;
    std::unique_ptr<CompactAudioSettingsPanel> compactPanel;

    JUCE_DECLARE_WEAK_REFERENCEABLE (AudioSettingsDrawerPanel)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AudioSettingsDrawerPanel)
};
