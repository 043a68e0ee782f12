#pragma once

#include "ui/backgrounds/DynamicBackgroundContainer.h"
#include "ui/bars/InputMuteSwitch.h"
#include "ui/locale/LocaleListener.h"
#include "ui/theme/ThemeRefreshable.h"
#include "ui/widgets/RoundedPanelBase.h"
#include "ui/walkthrough/TargetRegistry.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_audio_utils/juce_audio_utils.h>

#include <functional>
#include <memory>

// The lower part of the audio settings drawer: a title, a round close button, the "Mute Audio Input"
// toggle kept in step with the application's input mute, and the framework's device selector, themed, in
// a viewport without visible scroll bars. Without the application's device manager and input mute there is
// no selector and no toggle.
class CompactAudioSettingsPanel : public RoundedPanelBase,
                                  public Theme::ThemeRefreshable,
                                  public LocaleListener,
                                  public InputMuteSwitch::MuteInputListener
{
public:
    class CompactAudioLookAndFeel : public juce::LookAndFeel_V4
    {
    public:
        void drawPopupMenuItem (juce::Graphics&, const juce::Rectangle<int>& area, bool isSeparator, bool isActive,
                                bool isHighlighted, bool isTicked, bool hasSubMenu, const juce::String& text,
                                const juce::String& shortcutKeyText, const juce::Drawable* icon, const juce::Colour* textColour) override;
        juce::Font getPopupMenuFont() override;
        void drawComboBox (juce::Graphics&, int width, int height, bool isButtonDown, int buttonX, int buttonY,
                           int buttonW, int buttonH, juce::ComboBox&) override;
        juce::Font getComboBoxFont (juce::ComboBox&) override;
        juce::Font getLabelFont (juce::Label&) override;
        void drawGroupComponentOutline (juce::Graphics&, int width, int height, const juce::String& text,
                                        const juce::Justification&, juce::GroupComponent&) override;
        // A choice's list is as wide as its box: a device's long name (the sound system's own description
        // of a plug-in device) is drawn narrower to fit, never past the window's edge.
        juce::PopupMenu::Options getOptionsForComboBoxPopupMenu (juce::ComboBox&, juce::Label&) override;
        void getIdealPopupMenuItemSize (const juce::String& text, bool isSeparator, int standardMenuItemHeight,
                                        int& idealWidth, int& idealHeight) override;
        juce::Label* createComboBoxTextBox (juce::ComboBox&) override;
        void refreshThemeColours();

    private:
        int popupWidth = 0;
    };

    class CircleButtonLookAndFeel : public juce::LookAndFeel_V4
    {
    public:
        void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&, bool highlighted, bool down) override;
        void drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool) override {}
    };

    explicit CompactAudioSettingsPanel (juce::AudioProcessorValueTreeState& state, juce::AudioDeviceManager* deviceManager = nullptr,
                                        InputMuteSwitch* inputMute = nullptr);
    ~CompactAudioSettingsPanel() override;

    void paint (juce::Graphics&) override;
    void paintOverChildren (juce::Graphics&) override;
    void resized() override;
    void localeChanged() override;
    void refreshThemeColours() override;
    void muteInputStateChanged (bool muted) override;

    void setEmbedded (bool shouldBeEmbedded);
    bool isEmbedded() const noexcept { return embedded; }

    // The walkthrough identifiers the owner gives the panel; an empty one is not registered.
    struct DemoTargetIds
    {
        juce::String panel, closeButton, viewport, deviceSelector, muteInput, outputDevice, inputDevice, sampleRate, bufferSize;
    };

    // Registers the panel, its close button, viewport, device selector and mute toggle, and the device
    // selector's four choices, each found by its label; those are registered again whenever the panel is
    // laid out, because the selector rebuilds its controls when the device changes, for as long as the
    // registry lives.
    void registerDemoTargets (TargetRegistry& registry, const DemoTargetIds& ids);

    static void applyLookAndFeelRecursively (juce::Component* component, juce::LookAndFeel* lookAndFeel);
    static void applyAudioSelectorThemeRecursively (juce::Component* component);

    juce::AudioDeviceSelectorComponent* getDeviceSelector() const noexcept { return deviceSelector.get(); }
    juce::ToggleButton& getMuteInputToggle() noexcept { return muteInputToggle; }
    juce::TextButton& getCloseButton() noexcept { return closeButton; }
    juce::Label& getTitleLabel() noexcept { return titleLabel; }
    juce::Viewport& getViewport() noexcept { return viewport; }
    DynamicBackgroundContainer* getBackground() const noexcept { return background.get(); }

    std::function<void()> onCloseRequested;

private:
    void applyCardOptions();
    void registerDeviceControlTargets();

    juce::AudioProcessorValueTreeState& state;
    InputMuteSwitch* const inputMute;
    std::unique_ptr<DynamicBackgroundContainer> background;
    juce::Label titleLabel;
    juce::TextButton closeButton;
    juce::Viewport viewport;
    std::unique_ptr<juce::AudioDeviceSelectorComponent> deviceSelector;
    juce::ToggleButton muteInputToggle;
    bool embedded = false;
    bool hasDeviceControls = false;
    juce::WeakReference<TargetRegistry> demoRegistry;
    DemoTargetIds demoIds;
    CircleButtonLookAndFeel circleButtonLookAndFeel;
    CompactAudioLookAndFeel compactLookAndFeel;

    JUCE_DECLARE_WEAK_REFERENCEABLE (CompactAudioSettingsPanel)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CompactAudioSettingsPanel)
};
