/*
 * Declares a card that holds no copy of the chosen mode: the parameter tree has it, and the
 * drop-down only displays it. Input comes from three sides, the drop-down, the parameter relay and
 * the locale and theme notifications, and each one refreshes the child widgets in place. Closing
 * is left to the owner through a callback.
 */
#pragma once

#include "ui/locale/LocaleListener.h"
#include "ui/parameters/ParameterChangeRelay.h"
#include "ui/theme/ThemeRefreshable.h"
#include "ui/widgets/FrostedGlassCard.h"
#include "ui/widgets/RoundedDropDownContainer.h"
#include "ui/walkthrough/TargetRegistry.h"
#include "ui/widgets/ToggleIconButtonComponent.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <memory>

// The preset browser's small settings card: how the drive stored in a factory preset is applied when such a
// preset loads, as a drop-down bound by hand to "factory_drive_mode", on a frosted backing.
class PresetSettingsComponent : public juce::Component,
                                public Theme::ThemeRefreshable,
                                public RoundedDropDownContainer::Listener,
                                private LocaleListener
{
public:
    explicit PresetSettingsComponent (juce::AudioProcessorValueTreeState& state);
    ~PresetSettingsComponent() override;

    // Called by the close button. The card neither hides nor deletes itself, so nothing happens
    // while this is empty.
    std::function<void()> onCloseRequested;

    void registerDemoTargets (TargetRegistry& registry);
    void refreshThemeColours() override;
    void applyThemeColours();
    // Replaces the drop-down's items too, and therefore selects the current mode again at the end.
    void updateLocalizedText();

    void dropdownChanged (RoundedDropDownContainer* source, int selectedIndex) override;
    void localeChanged() override;

    FrostedGlassCard& getFrostedCard() noexcept { return frostedCard; }
    // The constructor creates the drop-down and nothing resets it, so the reference holds for the
    // card's lifetime.
    RoundedDropDownContainer& getModeDropdown() noexcept { return *modeDropdown; }
    ToggleIconButtonComponent& getCloseButton() noexcept { return *closeButton; }
    const juce::Label& getTitleLabel() const noexcept { return titleLabel; }
    const juce::Label& getFieldLabel() const noexcept { return fieldLabel; }
    const juce::Label& getDescriptionLabel() const noexcept { return descriptionLabel; }

    // The index of "factory_drive_mode" clamped to 0..2; 1 when the parameter is missing.
    static int factoryDriveModeIndex (juce::AudioProcessorValueTreeState& state);

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    void selectModeFromParameter();

    // Held by reference: the tree has to outlive the card.
    juce::AudioProcessorValueTreeState& state;
    FrostedGlassCard frostedCard;
    std::unique_ptr<ToggleIconButtonComponent> closeButton;
    juce::Label titleLabel;
    juce::Label fieldLabel;
    std::unique_ptr<RoundedDropDownContainer> modeDropdown;
    juce::Label descriptionLabel;
    // Declared last, so it is created after the widgets its callback updates.
    std::unique_ptr<ParameterChangeRelay> parameterRelay;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetSettingsComponent)
};
