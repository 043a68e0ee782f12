#pragma once

#include "ui/locale/LocaleListener.h"
#include "ui/theme/ThemeRefreshable.h"
#include "ui/widgets/HorizontalButton.h"
#include "ui/widgets/HorizontalButtonWToggle.h"
#include "ui/widgets/RoundedPanelBase.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <memory>

// The card the bottom menu opens: entries for the diagnostics, account, general-settings and colour drawers,
// (standalone only) the audio-settings drawer, and the user manual. Each entry reports through a callback the
// editor sets; an entry whose callback is unset does nothing but close the menu.
class BottomMenuPopup : public RoundedPanelBase,
                        public Theme::ThemeRefreshable,
                        public juce::Button::Listener,
                        public LocaleListener
{
public:
    static constexpr int popupWidth = 240, standaloneHeight = 266, pluginHeight = 228;

    // A drawer the menu toggles: hidden when it is open, opened otherwise.
    struct DrawerToggle
    {
        std::function<bool()> isOpen;
        std::function<void()> open, hide;

        void toggle() const;
    };

    BottomMenuPopup (juce::AudioProcessorValueTreeState& state, bool withAudioSettings);
    ~BottomMenuPopup() override;

    std::function<void()> onClose;
    DrawerToggle diagnostics, account, settings, colour;
    std::function<void()> toggleAudioSettings;
    std::function<void()> openManual;

    void paint (juce::Graphics&) override;
    void resized() override;
    void refreshThemeColours() override;
    void localeChanged() override;
    void buttonClicked (juce::Button*) override;

    int getPopupHeight() const noexcept { return audioSettingsEntry != nullptr ? standaloneHeight : pluginHeight; }

    HorizontalButton& getCloseButton() noexcept { return *closeButton; }
    HorizontalButton& getDiagnosticsEntry() noexcept { return *diagnosticsEntry; }
    HorizontalButtonWToggle& getAccountEntry() noexcept { return *accountEntry; }
    HorizontalButtonWToggle& getSettingsEntry() noexcept { return *settingsEntry; }
    HorizontalButtonWToggle& getColourEntry() noexcept { return *colourEntry; }
    HorizontalButtonWToggle* getAudioSettingsEntry() noexcept { return audioSettingsEntry.get(); }
    HorizontalButtonWToggle& getManualEntry() noexcept { return *manualEntry; }

private:
    void applyLocale();
    juce::AudioProcessorValueTreeState& parameterTree;
    std::unique_ptr<RoundedPanelBase> backing, backingOverlay;
    std::unique_ptr<HorizontalButton> closeButton, diagnosticsEntry;
    std::unique_ptr<HorizontalButtonWToggle> accountEntry, settingsEntry, colourEntry, audioSettingsEntry, manualEntry;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BottomMenuPopup)
};
